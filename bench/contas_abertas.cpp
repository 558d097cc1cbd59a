// contas_abertas <today YYYY-MM-DD> <MetaTrader folder>...: the accounts a window keeps open at
// once. Each folder is read and analysed whole in both views, as the window shows it, and kept
// open; after each, the process's resident memory now and at its peak. Folders come from
// `gerar_pasta_mt5` (three of a million operations are the open accounts' bound).
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "main/analise/analise.hpp"
#include "main/analise/conta_preparada.hpp"
#include "plataforma/memoria.hpp"

namespace {

// A line of /proc/self/status in megabytes ("VmRSS", "VmHWM").
long linha_em_mb(const char* nome) {
  long kb = 0;
  if (FILE* f = std::fopen("/proc/self/status", "r")) {
    char linha[256];
    const std::size_t n = std::strlen(nome);
    while (std::fgets(linha, sizeof linha, f))
      if (std::strncmp(linha, nome, n) == 0 && linha[n] == ':') kb = std::atol(linha + n + 1);
    std::fclose(f);
  }
  return kb / 1024;
}

}  // namespace

int main(int argc, char** argv) {
  vuro::ajustar_memoria(argv);
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s <today YYYY-MM-DD> <folder>...\n", argv[0]);
    return 2;
  }
  const vuro::Relogio relogio{0, argv[1]};
  const auto app = std::filesystem::temp_directory_path() / "vuro-contas-abertas";
  std::filesystem::create_directories(app);
  setenv("APPDATA", app.c_str(), 1);
  for (int i = 2; i < argc; ++i) {
    auto aberta = vuro::conta_aberta("pasta", argv[i]);
    if (auto* erro = std::get_if<std::string>(&aberta)) {
      std::fprintf(stderr, "%s: %s\n", argv[i], erro->c_str());
      return 1;
    }
    const auto& conta = *std::get<std::shared_ptr<const vuro::ContaPreparada>>(aberta);
    for (const char* filtro : {"conta", "robos"})
      vuro::montar_analise(conta, filtro, 0, "", "",
                           vuro::OpcoesAnalise{false, vuro::VisoesDosDias::sob_demanda}, relogio);
    std::printf("%d conta(s) abertas, %zu operações na última: residente %ld MB, pico %ld MB\n",
                i - 1, conta.conta().operacoes.size(), linha_em_mb("VmRSS"), linha_em_mb("VmHWM"));
  }
  std::filesystem::remove_all(app);
  return 0;
}
