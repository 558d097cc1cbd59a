#include <windows.h>

#include <algorithm>
#include <bit>

#include "plataforma/nucleos.hpp"

namespace vuro {

unsigned nucleos_dados() {
  const unsigned todos = std::max<DWORD>(1, ::GetActiveProcessorCount(ALL_PROCESSOR_GROUPS));
  DWORD_PTR do_processo = 0, do_sistema = 0;
  unsigned n = todos;
  if (::GetProcessAffinityMask(::GetCurrentProcess(), &do_processo, &do_sistema) &&
      do_processo != 0) {
    n = static_cast<unsigned>(std::popcount(static_cast<unsigned long long>(do_processo)));
  }
  // A job that caps the process's processor time gives its rate in hundredths of a percent of
  // every processor of the machine.
  JOBOBJECT_CPU_RATE_CONTROL_INFORMATION taxa{};
  constexpr DWORD TETO = JOB_OBJECT_CPU_RATE_CONTROL_ENABLE | JOB_OBJECT_CPU_RATE_CONTROL_HARD_CAP;
  if (::QueryInformationJobObject(nullptr, JobObjectCpuRateControlInformation, &taxa, sizeof taxa,
                                  nullptr) &&
      (taxa.ControlFlags & TETO) == TETO && taxa.CpuRate > 0) {
    const unsigned long long centesimos = static_cast<unsigned long long>(taxa.CpuRate) * todos;
    n = std::min<unsigned>(n, static_cast<unsigned>((centesimos + 9999) / 10000));
  }
  return std::max(1u, n);
}

}  // namespace vuro
