/* Preloaded into a test program (LD_PRELOAD), stands in for the system refusing threads:
 * VURO_FALHAR_THREAD=K       the K-th pthread_create fails with EAGAIN, the others start;
 * VURO_FALHAR_THREADS_DESDE=K the K-th and every later one fail, as under a process limit,
 *                             until the program calls vuro_liberar_threads();
 * VURO_FALHAR_FORK=1          every fork fails with EAGAIN, as when the user's processes fill
 *                             their limit, until the same call.
 * vuro_threads_pedidas() answers how many threads were asked for. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <pthread.h>
#include <stdatomic.h>
#include <stdlib.h>
#include <unistd.h>

typedef int (*Criar)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
typedef pid_t (*Bifurcar)(void);

static Criar criar;
static Bifurcar bifurcar;
static atomic_long pedidas;
static atomic_int liberadas;

__attribute__((constructor)) static void achar_o_do_sistema(void) {
  criar = (Criar)dlsym(RTLD_NEXT, "pthread_create");
  bifurcar = (Bifurcar)dlsym(RTLD_NEXT, "fork");
}

static long numero(const char* variavel) {
  const char* texto = getenv(variavel);
  return texto ? strtol(texto, NULL, 10) : 0;
}

int pthread_create(pthread_t* thread, const pthread_attr_t* atributos, void* (*funcao)(void*),
                   void* argumento) {
  const long esta = atomic_fetch_add(&pedidas, 1) + 1;
  const long so_uma = numero("VURO_FALHAR_THREAD");
  const long desde = numero("VURO_FALHAR_THREADS_DESDE");
  if (esta == so_uma || (desde > 0 && esta >= desde && !atomic_load(&liberadas))) return EAGAIN;
  return criar(thread, atributos, funcao, argumento);
}

pid_t fork(void) {
  if (numero("VURO_FALHAR_FORK") > 0 && !atomic_load(&liberadas)) {
    errno = EAGAIN;
    return -1;
  }
  return bifurcar();
}

void vuro_liberar_threads(void) {
  atomic_store(&liberadas, 1);
}

long vuro_threads_pedidas(void) {
  return atomic_load(&pedidas);
}
