#include "plataforma/terminais.hpp"

#include <fstream>

#include "plataforma/ambiente.hpp"

namespace vuro {

std::vector<JanelaAberta> listar_janelas_abertas() {
  std::vector<JanelaAberta> janelas;
  auto arquivo = variavel_de_ambiente("VURO_JANELAS_ABERTAS");
  if (!arquivo || arquivo->empty()) return janelas;
  std::ifstream entrada(*arquivo, std::ios::binary);
  std::string linha;
  while (std::getline(entrada, linha)) {
    if (!linha.empty() && linha.back() == '\r') linha.pop_back();
    auto tab = linha.find('\t');
    if (tab == std::string::npos || tab == 0 || tab + 1 == linha.size()) continue;
    janelas.push_back({std::filesystem::path(linha.substr(0, tab)), linha.substr(tab + 1)});
  }
  return janelas;
}

}  // namespace vuro
