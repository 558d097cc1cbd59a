#include "plataforma/memoria.hpp"

namespace vuro {

// The Windows heap keeps freed large blocks for reuse on its own: nothing to set, and no start
// again.
void ajustar_memoria(char**) {}

}  // namespace vuro
