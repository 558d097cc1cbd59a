#include "plataforma/memoria.hpp"

namespace vuro {

// The Windows heap keeps freed large blocks for reuse on its own: nothing to set, and no start
// again.
void ajustar_memoria(char**) {}

// Pages of a fresh block come on first touch, as the heap gives them.
void preparar_paginas(void*, std::size_t) {}

// The Windows heap gives large free blocks back by itself.
void devolver_memoria_livre() {}

}  // namespace vuro
