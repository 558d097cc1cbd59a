#include "plataforma/memoria.hpp"

#include <malloc.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>

namespace vuro {

namespace {

// Huge pages for the heap, which grows 64 MiB at a time, never through separate mappings, and
// gives memory back only past 256 MiB free. One heap for every thread: each thread's own heap
// would take huge pages of its own (tens of megabytes per worker for a few small blocks).
constexpr const char* AJUSTES =
    "glibc.malloc.hugetlb=1:glibc.malloc.top_pad=67108864:glibc.malloc.mmap_max=0:"
    "glibc.malloc.trim_threshold=268435456:glibc.malloc.arena_max=1";

// Set beside them for the restart: the settings in the environment are this program's own, and
// the user had none.
constexpr const char* MARCA = "VURO_AJUSTES_DE_MEMORIA";

// An address space the user bounded (ulimit -v) has no room for a heap that grows 64 MiB at a
// time and keeps what was freed: there the allocator's own ways go further (and with them the
// program starts at all under a bound of a hundred megabytes).
bool espaco_limitado() {
  rlimit limite{};
  return getrlimit(RLIMIT_AS, &limite) == 0 && limite.rlim_cur != RLIM_INFINITY;
}

}  // namespace

void ajustar_memoria(char** argv) {
  const char* ajustes = getenv("GLIBC_TUNABLES");
  if (getenv(MARCA) != nullptr) {
    // Restarted: the allocator has read the settings, and the programs this one starts (the
    // browser, Wine, MetaEditor) get the environment the user started it with.
    if (ajustes != nullptr && std::strcmp(ajustes, AJUSTES) == 0) unsetenv("GLIBC_TUNABLES");
  } else if (ajustes == nullptr && !espaco_limitado() && argv != nullptr && argv[0] != nullptr &&
             setenv(MARCA, "1", 1) == 0 && setenv("GLIBC_TUNABLES", AJUSTES, 1) == 0) {
    // Whoever set the allocator's settings (a test, a profiler) keeps them, as its children do.
    execv("/proc/self/exe", argv);
    // Not restarted: the settings that can still change now.
    unsetenv("GLIBC_TUNABLES");
  }
  unsetenv(MARCA);
  // One heap for every thread in any case: each thread's own reserves 64 MiB of address space.
  mallopt(M_ARENA_MAX, 1);
  if (espaco_limitado()) return;
  mallopt(M_MMAP_MAX, 0);
  mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
  mallopt(M_TOP_PAD, 64 * 1024 * 1024);
}

void devolver_memoria_livre() {
  malloc_trim(0);
}

void preparar_paginas(void* inicio, std::size_t bytes) {
  // A fault from the program's own code takes only the lock of its part of the memory map.
  const auto pagina = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  const auto de = reinterpret_cast<std::uintptr_t>(inicio), ate = de + bytes;
  for (std::uintptr_t a = de; a < ate; a = (a / pagina + 1) * pagina)
    __atomic_fetch_add(static_cast<char*>(inicio) + (a - de), 0, __ATOMIC_RELAXED);
}

}  // namespace vuro
