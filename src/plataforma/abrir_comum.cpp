// What the two platforms' openers share.
#include <charconv>
#include <string>

#include "plataforma/abrir.hpp"
#include "plataforma/ambiente.hpp"

namespace vuro {

std::chrono::milliseconds espera_do_abridor() {
  const std::optional<std::string> texto = variavel_de_ambiente("VURO_ESPERA_ABRIDOR");
  if (!texto) return ESPERA_DO_ABRIDOR;
  unsigned segundos = 0;
  const char* fim = texto->data() + texto->size();
  auto [onde, erro] = std::from_chars(texto->data(), fim, segundos);
  if (erro != std::errc() || onde != fim || segundos == 0) return ESPERA_DO_ABRIDOR;
  return std::chrono::seconds(segundos);
}

}  // namespace vuro
