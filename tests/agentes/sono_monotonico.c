// Loaded before libfaketime into the cTrader stand-in (LD_PRELOAD): a sleep on any clock but the
// wall clock goes straight to the kernel. The harness fakes only the wall clock (the monotonic
// clock stays real), but libfaketime moves every absolute deadline by the faked wall time, the
// monotonic ones too: Mono's own short sleeps (g_usleep, as its garbage collector's worker waits)
// then get a deadline before 1970, the kernel answers EINVAL, and Mono aborts -- and its crash
// report ends the process with code 0, in the middle of a script.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

int clock_nanosleep(clockid_t relogio, int modo, const struct timespec* pedido,
                    struct timespec* resta) {
  if (relogio == CLOCK_REALTIME) {
    // The faked wall clock: libfaketime turns its deadline into a real one.
    static int (*seguinte)(clockid_t, int, const struct timespec*, struct timespec*);
    if (seguinte == NULL) {
      seguinte = (int (*)(clockid_t, int, const struct timespec*, struct timespec*))dlsym(
          RTLD_NEXT, "clock_nanosleep");
    }
    if (seguinte == NULL) return ENOSYS;
    return seguinte(relogio, modo, pedido, resta);
  }
  // clock_nanosleep answers the error itself, where the system call sets errno.
  return syscall(SYS_clock_nanosleep, relogio, modo, pedido, resta) == 0 ? 0 : errno;
}
