#pragma once
#include <atomic>

namespace vuro {

// Stop flag of the whole-computer search: `parar_busca` sets it, a search clears it when it
// starts and tests it before each folder. The program's only state shared between threads.
extern std::atomic<bool> BUSCA_CANCELADA;

}  // namespace vuro
