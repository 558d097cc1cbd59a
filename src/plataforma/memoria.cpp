#include "plataforma/memoria.hpp"

#include <malloc.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace vuro {

namespace {

// Huge pages for the heap, which grows 64 MiB at a time, never through separate mappings, and
// gives memory back only past 256 MiB free. One heap for every thread: each thread's own heap
// would take huge pages of its own (tens of megabytes per worker for a few small blocks).
constexpr const char* AJUSTES =
    "glibc.malloc.hugetlb=1:glibc.malloc.top_pad=67108864:glibc.malloc.mmap_max=0:"
    "glibc.malloc.trim_threshold=268435456:glibc.malloc.arena_max=1";

}  // namespace

void ajustar_memoria(char** argv) {
  // Whoever set the allocator's settings (a test, a profiler) keeps them.
  if (argv != nullptr && argv[0] != nullptr && getenv("GLIBC_TUNABLES") == nullptr &&
      setenv("GLIBC_TUNABLES", AJUSTES, 1) == 0) {
    execv("/proc/self/exe", argv);
    // Not restarted: the settings that can still change now.
    unsetenv("GLIBC_TUNABLES");
  }
  mallopt(M_ARENA_MAX, 1);
  mallopt(M_MMAP_MAX, 0);
  mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
  mallopt(M_TOP_PAD, 64 * 1024 * 1024);
}

void devolver_memoria_livre() {
  malloc_trim(0);
}

void preparar_paginas(void* inicio, std::size_t bytes) {
  // The advice takes whole pages: one only partly inside the block comes on first touch.
  const auto pagina = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  const auto de = (reinterpret_cast<std::uintptr_t>(inicio) + pagina - 1) / pagina * pagina;
  const auto ate = (reinterpret_cast<std::uintptr_t>(inicio) + bytes) / pagina * pagina;
  // An older kernel refuses the advice: the pages then come on first touch, as always.
  if (ate > de) madvise(reinterpret_cast<void*>(de), ate - de, MADV_POPULATE_WRITE);
}

}  // namespace vuro
