#include "main/busca.hpp"

namespace vuro {

std::atomic<bool> BUSCA_CANCELADA{false};

}  // namespace vuro
