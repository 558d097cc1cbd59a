// Writes the example accounts' pages and fragments into a folder, for a person or the browser
// test to open: gerar_paginas <folder>.
#include <filesystem>
#include <fstream>
#include <iostream>

#include "contas_exemplo.hpp"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "uso: gerar_paginas <pasta>\n";
    return 2;
  }
  const std::filesystem::path pasta = argv[1];
  std::error_code erro;
  std::filesystem::create_directories(pasta, erro);
  if (erro) {
    std::cerr << "não consegui criar " << pasta << ": " << erro.message() << "\n";
    return 1;
  }
  for (const auto& arquivo : vuro::teste::paginas_de_exemplo()) {
    std::ofstream saida(pasta / arquivo.nome, std::ios::binary | std::ios::trunc);
    saida << arquivo.html;
    if (!saida.flush()) {
      std::cerr << "não consegui escrever " << (pasta / arquivo.nome) << "\n";
      return 1;
    }
  }
  return 0;
}
