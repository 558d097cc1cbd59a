#include "plataforma/prioridade.hpp"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace vuro {

void trabalhar_em_segundo_plano() {
  // On Linux a thread id given to setpriority names that thread alone.
  thread_local const bool feito = [] {
    setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 10);
    return true;
  }();
  (void)feito;
}

}  // namespace vuro
