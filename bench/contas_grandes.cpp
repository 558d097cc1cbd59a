// contas_grandes <MetaTrader folder> <today YYYY-MM-DD>: what a trader waits for on a large
// account, measured inside the program: the account read from disk (cold), the analysis of the
// whole history and of 30 days in both views (each cold, then again with the account open), and
// one day's content. Prints each figure with the answer's size and the process's peak memory.
// The folder comes from `gerar_pasta_mt5`.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "main/analise/analise.hpp"
#include "main/analise/conta_preparada.hpp"
#include "plataforma/memoria.hpp"

namespace {

using Relogio = std::chrono::steady_clock;

double segundos_desde(Relogio::time_point inicio) {
  return std::chrono::duration<double>(Relogio::now() - inicio).count();
}

long pico_mb() {
  rusage uso{};
  getrusage(RUSAGE_SELF, &uso);
  return uso.ru_maxrss / 1024;
}

}  // namespace

int main(int argc, char** argv) {
  vuro::ajustar_memoria(argv);
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s <folder> <today YYYY-MM-DD> [cold|warm]\n", argv[0]);
    return 2;
  }
  const std::string pasta = argv[1];
  const vuro::Relogio relogio{0, argv[2]};
  // The memory files go to a folder of our own.
  const auto app = std::filesystem::temp_directory_path() / "vuro-contas-grandes";
  std::filesystem::create_directories(app);
  setenv("APPDATA", app.c_str(), 1);

  struct Caso {
    const char* filtro;
    std::int64_t dias;
  };
  const Caso casos[] = {{"conta", 0}, {"conta", 30}, {"robos", 0}, {"robos", 30}};
  for (const bool fria : {true, false}) {
    for (const Caso& c : casos) {
      if (fria) vuro::esquecer_contas_abertas();
      const auto inicio = Relogio::now();
      auto aberta = vuro::conta_aberta("pasta", pasta);
      if (auto* erro = std::get_if<std::string>(&aberta)) {
        std::fprintf(stderr, "%s\n", erro->c_str());
        return 1;
      }
      const auto& conta = *std::get<std::shared_ptr<const vuro::ContaPreparada>>(aberta);
      const double leitura = segundos_desde(inicio);
      vuro::ResultadoAnalise r = vuro::montar_analise(
          conta, c.filtro, c.dias, "", "",
          vuro::OpcoesAnalise{false, vuro::VisoesDosDias::sob_demanda}, relogio);
      const std::string resposta = vuro::serializar_resultado_analise(std::move(r)).dump();
      const double total = segundos_desde(inicio);
      std::printf("%-5s %-6s dias %-3lld  %.3f s (leitura %.3f s)  resposta %.2f MB  pico %ld MB\n",
                  fria ? "fria" : "morna", c.filtro, static_cast<long long>(c.dias), total, leitura,
                  static_cast<double>(resposta.size()) / 1e6, pico_mb());
    }
  }
  // A day in the middle of the history, then the busiest day, of each view.
  auto aberta = vuro::conta_aberta("pasta", pasta);
  const auto& conta = *std::get<std::shared_ptr<const vuro::ContaPreparada>>(aberta);
  const auto& indice = conta.indice();
  std::size_t cheio = 0;
  for (std::size_t d = 0; d < indice.dias.size(); ++d)
    if (indice.inicio[d + 1] - indice.inicio[d] > indice.inicio[cheio + 1] - indice.inicio[cheio])
      cheio = d;
  for (const char* filtro : {"conta", "robos"}) {
    for (const std::size_t d : {indice.dias.size() / 2, cheio}) {
      const auto inicio = Relogio::now();
      vuro::ConteudoDoDia dia =
          vuro::conteudo_do_dia(conta, filtro, 0, "", "", indice.dias[d], relogio);
      const std::string resposta = vuro::serializar_conteudo_do_dia(std::move(dia)).dump();
      std::printf("dia   %-6s %s  %.1f ms  %u operações  resposta %.1f KB\n", filtro,
                  indice.dias[d].c_str(), segundos_desde(inicio) * 1e3,
                  indice.inicio[d + 1] - indice.inicio[d],
                  static_cast<double>(resposta.size()) / 1e3);
    }
  }
  std::filesystem::remove_all(app);
  return 0;
}
