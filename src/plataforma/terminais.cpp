#include "plataforma/terminais.hpp"

namespace vuro {

std::vector<JanelaAberta> listar_janelas_abertas() {
  return janelas_dos_testes().value_or(std::vector<JanelaAberta>{});
}

}  // namespace vuro
