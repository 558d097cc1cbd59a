#include "plataforma/memoria.hpp"

#include <malloc.h>

namespace vuro {

void ajustar_memoria() {
  mallopt(M_MMAP_MAX, 0);
  mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
}

}  // namespace vuro
