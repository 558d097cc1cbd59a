// gerar_posicoes <path> <n> [seed]: writes a generated positions file for command-line runs.
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "gerador.hpp"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s <path> <n> [seed]\n", argv[0]);
    return 2;
  }
  // Text that is not a number gives 0, which writes the header line alone.
  const std::size_t n = std::strtoull(argv[2], nullptr, 10);
  const std::uint64_t semente = argc > 3 ? std::strtoull(argv[3], nullptr, 10) : 42;
  const std::string texto = vuro::gerar_posicoes_csv(n, semente);
  std::ofstream saida(argv[1], std::ios::binary | std::ios::trunc);
  saida.write(texto.data(), static_cast<std::streamsize>(texto.size()));
  saida.close();
  // Checked after close, so a file that could not be opened or flushed also reports failure.
  if (!saida) {
    std::fprintf(stderr, "could not write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
