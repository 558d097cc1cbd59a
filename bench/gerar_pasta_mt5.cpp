// gerar_pasta_mt5 <folder> <n> [days] [seed]: a MetaTrader data folder with the monitor's files,
// for command-line runs and the page benchmarks. Prints the day after the last operation.
#include <cstdio>
#include <cstdlib>

#include "gerador.hpp"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s <folder> <n> [days] [seed]\n", argv[0]);
    return 2;
  }
  const std::size_t n = std::strtoull(argv[2], nullptr, 10);
  const std::int64_t dias = argc > 3 ? std::strtoll(argv[3], nullptr, 10) : 730;
  const std::uint64_t semente = argc > 4 ? std::strtoull(argv[4], nullptr, 10) : 42;
  if (!vuro::gerar_pasta_mt5(argv[1], n, semente, dias)) {
    std::fprintf(stderr, "could not write %s\n", argv[1]);
    return 1;
  }
  std::printf("%s\n", vuro::dia_seguinte_ao_gerado(dias).c_str());
  return 0;
}
