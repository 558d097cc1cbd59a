// gerar_pasta_mt5 <folder> <n> [days] [seed] [last day YYYY-MM-DD]: a MetaTrader data folder
// with the monitor's files, for command-line runs and the page benchmarks; by default the
// history starts on 2023-01-02. Prints the day after the last operation.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "datas.hpp"
#include "gerador.hpp"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s <folder> <n> [days] [seed] [last day]\n", argv[0]);
    return 2;
  }
  const std::size_t n = std::strtoull(argv[2], nullptr, 10);
  const std::int64_t dias = argc > 3 ? std::strtoll(argv[3], nullptr, 10) : 730;
  const std::uint64_t semente = argc > 4 ? std::strtoull(argv[4], nullptr, 10) : 42;
  std::int64_t primeiro = vuro::PRIMEIRO_DIA_GERADO;
  if (argc > 5) {
    const auto ultimo = vuro::ler_data_hora(
        std::string(argv[5]).replace(4, 1, ".").replace(7, 1, ".") + " 00:00:00");
    if (!ultimo) {
      std::fprintf(stderr, "last day must read YYYY-MM-DD\n");
      return 2;
    }
    primeiro = vuro::dias_desde_1970(*ultimo) - dias;
  }
  if (!vuro::gerar_pasta_mt5(argv[1], n, semente, dias, primeiro)) {
    std::fprintf(stderr, "could not write %s\n", argv[1]);
    return 1;
  }
  std::printf("%s\n", vuro::dia_seguinte_ao_gerado(dias, primeiro).c_str());
  return 0;
}
