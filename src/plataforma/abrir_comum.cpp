// What the two platforms' openers share.
#include <charconv>
#include <filesystem>
#include <string>

#include "plataforma/abrir.hpp"
#include "plataforma/ambiente.hpp"

namespace vuro {

// The variable must be whole seconds and nothing else: "45" gives 45 s, while "45s" (parsing stops
// before the s), "-3", a number too large for unsigned, or "0" all give ESPERA_DO_ABRIDOR.
std::chrono::milliseconds espera_do_abridor() {
  const std::optional<std::string> texto = variavel_de_ambiente("VURO_ESPERA_ABRIDOR");
  if (!texto) return ESPERA_DO_ABRIDOR;
  unsigned segundos = 0;
  const char* fim = texto->data() + texto->size();
  auto [onde, erro] = std::from_chars(texto->data(), fim, segundos);
  if (erro != std::errc() || onde != fim || segundos == 0) return ESPERA_DO_ABRIDOR;
  return std::chrono::seconds(segundos);
}

std::string wine_do_abridor() {
  std::string wine = variavel_de_ambiente("VURO_WINE").value_or("");
  if (wine.empty()) wine = "wine";
  // A name with a folder in it, such as "/opt/w/wine" or "./wine", is used as given and not
  // searched for.
  if (std::filesystem::path(wine).has_parent_path()) return wine;
  // As the system looks for a bare name: the first PATH folder that holds it.
  const std::string caminhos = variavel_de_ambiente("PATH").value_or("");
  std::size_t inicio = 0;
  // The `<=` lets the item after the last separator be read, and `fim > inicio` skips empty items:
  // "/a::/b" tries "/a" and then "/b".
  while (inicio <= caminhos.size()) {
    std::size_t fim = caminhos.find(SEPARADOR_DE_LISTA, inicio);
    if (fim == std::string::npos) fim = caminhos.size();
    if (fim > inicio) {
      const std::filesystem::path candidato =
          std::filesystem::path(caminhos.substr(inicio, fim - inicio)) / wine;
      std::error_code erro;
      if (std::filesystem::is_regular_file(candidato, erro)) return candidato.string();
    }
    inicio = fim + 1;
  }
  // No PATH folder held it, so the bare name is left for the system to find.
  return wine;
}

}  // namespace vuro
