#include "plataforma/memoria.hpp"

namespace vuro {

// The Windows heap keeps freed large blocks for reuse on its own.
void ajustar_memoria() {}

}  // namespace vuro
