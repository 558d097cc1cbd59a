#include <windows.h>

#include "plataforma/prioridade.hpp"

namespace vuro {

void trabalhar_em_segundo_plano() {
  // Relative to the process's priority class, as the window's thread is.
  thread_local const bool feito = [] {
    HANDLE eu = ::GetCurrentThread();
    const int atual = ::GetThreadPriority(eu);
    if (atual == THREAD_PRIORITY_ERROR_RETURN || atual > THREAD_PRIORITY_BELOW_NORMAL)
      ::SetThreadPriority(eu, THREAD_PRIORITY_BELOW_NORMAL);
    return true;
  }();
  (void)feito;
}

}  // namespace vuro
