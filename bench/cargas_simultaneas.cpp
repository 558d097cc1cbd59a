// cargas_simultaneas <MetaTrader folder> <calls>: that many analyses of one cold account started
// at once, as the page can start them (a period changed again before the answer, one account in
// several tabs). Prints the time until the last answer and the process's peak memory; run it
// once per count, since the peak is the process's. The folder comes from `gerar_pasta_mt5`.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <latch>
#include <string>
#include <thread>
#include <vector>

#include "main/analise/analise.hpp"
#include "plataforma/memoria.hpp"

int main(int argc, char** argv) {
  vuro::ajustar_memoria(argv);
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s <folder> <calls>\n", argv[0]);
    return 2;
  }
  const std::string pasta = argv[1];
  const int chamadas = std::max(1, std::atoi(argv[2]));
  // The memory files go to a folder of our own.
  const auto app = std::filesystem::temp_directory_path() / "vuro-cargas-simultaneas";
  std::filesystem::create_directories(app);
  setenv("APPDATA", app.c_str(), 1);

  std::latch largada(chamadas);
  std::vector<std::thread> threads;
  std::vector<std::size_t> tamanhos(static_cast<std::size_t>(chamadas));
  const auto inicio = std::chrono::steady_clock::now();
  for (int i = 0; i < chamadas; ++i) {
    threads.emplace_back([&, i] {
      largada.arrive_and_wait();
      vuro::ResultadoAnalise r = vuro::analisar_pasta(pasta, "conta", 0, "", "");
      tamanhos[static_cast<std::size_t>(i)] = r.ok ? r.html.size() : 0;
    });
  }
  for (auto& t : threads) t.join();
  const double segundos =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
  for (std::size_t t : tamanhos) {
    if (t == 0 || t != tamanhos.front()) {
      std::fprintf(stderr, "as respostas diferem ou falharam\n");
      return 1;
    }
  }
  rusage uso{};
  getrusage(RUSAGE_SELF, &uso);
  std::printf("%d chamadas: %.2f s, pico de memória %ld MB\n", chamadas, segundos,
              uso.ru_maxrss / 1024);
  return 0;
}
