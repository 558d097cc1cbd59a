#include <windows.h>

#include "plataforma/prioridade.hpp"

namespace vuro {

void trabalhar_em_segundo_plano() {
  thread_local const bool feito = [] {
    ::SetThreadPriority(::GetCurrentThread(), THREAD_PRIORITY_BELOW_NORMAL);
    return true;
  }();
  (void)feito;
}

}  // namespace vuro
