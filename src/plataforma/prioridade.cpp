#include "plataforma/prioridade.hpp"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace vuro {

namespace {

// On Linux a thread's id given to getpriority and setpriority names that thread alone; the
// process's id names its first thread, the window's.
int gentileza(id_t thread) {
  errno = 0;
  const int valor = ::getpriority(PRIO_PROCESS, thread);
  return errno == 0 ? valor : 0;
}

}  // namespace

void trabalhar_em_segundo_plano() {
  // Ten steps below the window, whatever the user started the program at, and never back up
  // (a thread made by a lowered one starts lowered; raising is refused but to root, and a
  // thread lowered further by the user stays so).
  thread_local const bool feito = [] {
    const auto eu = static_cast<id_t>(::syscall(SYS_gettid));
    const int alvo = std::min(19, gentileza(static_cast<id_t>(::getpid())) + 10);
    if (gentileza(eu) < alvo) ::setpriority(PRIO_PROCESS, eu, alvo);
    return true;
  }();
  (void)feito;
}

}  // namespace vuro
