#include "main/analise/memoria.hpp"

namespace vuro {

// The weekly history, praise and milestone files are not kept yet: no notes.
std::vector<Dica> notas_da_memoria(const EntradaMemoria&) { return {}; }
CartoesDeMarcos cartoes_de_marcos(const EntradaMemoria&) { return {}; }

}  // namespace vuro
