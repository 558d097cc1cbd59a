// gerar_pasta_mt5 [--magic-por-operacao] <folder> <n> [days] [seed] [last day YYYY-MM-DD]: a
// MetaTrader data folder with the monitor's files, for command-line runs and the page
// benchmarks; by default the history starts on 2023-01-02. With --magic-por-operacao every
// operation has a robot of its own. Prints the day after the last operation.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "datas.hpp"
#include "gerador.hpp"

int main(int argc, char** argv) {
  vuro::MagicsGerados magics = vuro::MagicsGerados::poucos;
  std::vector<char*> args;
  for (int i = 0; i < argc; ++i) {
    if (std::string_view(argv[i]) == "--magic-por-operacao")
      magics = vuro::MagicsGerados::um_por_operacao;
    else
      args.push_back(argv[i]);
  }
  const std::size_t nargs = args.size();
  if (nargs < 3) {
    std::fprintf(stderr, "usage: %s [--magic-por-operacao] <folder> <n> [days] [seed] [last day]\n",
                 argv[0]);
    return 2;
  }
  const std::size_t n = std::strtoull(args[2], nullptr, 10);
  const std::int64_t dias = nargs > 3 ? std::strtoll(args[3], nullptr, 10) : 730;
  const std::uint64_t semente = nargs > 4 ? std::strtoull(args[4], nullptr, 10) : 42;
  std::int64_t primeiro = vuro::PRIMEIRO_DIA_GERADO;
  if (nargs > 5) {
    const auto ultimo = vuro::ler_data_hora(
        std::string(args[5]).replace(4, 1, ".").replace(7, 1, ".") + " 00:00:00");
    if (!ultimo) {
      std::fprintf(stderr, "last day must read YYYY-MM-DD\n");
      return 2;
    }
    primeiro = vuro::dias_desde_1970(*ultimo) - dias;
  }
  if (!vuro::gerar_pasta_mt5(args[1], n, semente, dias, primeiro, magics)) {
    std::fprintf(stderr, "could not write %s\n", args[1]);
    return 1;
  }
  std::printf("%s\n", vuro::dia_seguinte_ao_gerado(dias, primeiro).c_str());
  return 0;
}
