// The windows that tests describe, on both platforms.
#include <fstream>

#include "plataforma/ambiente.hpp"
#include "plataforma/caminho.hpp"
#include "plataforma/terminais.hpp"

namespace vuro {

// An unset variable gives nothing, so the caller enumerates the real windows; a set but empty one
// gives an empty list. Lines are program<TAB>title, with the CR dropped and lines missing either
// part skipped.
std::optional<std::vector<JanelaAberta>> janelas_dos_testes() {
  auto arquivo = variavel_de_ambiente("VURO_JANELAS_ABERTAS");
  if (!arquivo) return std::nullopt;
  std::vector<JanelaAberta> janelas;
  if (arquivo->empty()) return janelas;
  std::ifstream entrada(caminho_de_texto(*arquivo), std::ios::binary);
  std::string linha;
  while (std::getline(entrada, linha)) {
    if (!linha.empty() && linha.back() == '\r') linha.pop_back();
    auto tab = linha.find('\t');
    if (tab == std::string::npos || tab == 0 || tab + 1 == linha.size()) continue;
    janelas.push_back({caminho_de_texto(linha.substr(0, tab)), linha.substr(tab + 1)});
  }
  return janelas;
}

}  // namespace vuro
