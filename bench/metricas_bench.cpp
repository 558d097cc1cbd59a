// Time of calcular_metricas over generated accounts, and peak memory of reading a positions
// file and computing its statistics.
//
//   metricas_bench [n...]        best of 5 calcular_metricas over n generated operations
//                                (default 100000 and 1000000)
//   metricas_bench arquivo PATH  reads PATH (e.g. written by gerar_posicoes), computes once and
//                                prints the times and the process's peak resident memory
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "gerador.hpp"
#include "metricas/metricas.hpp"
#include "operacao.hpp"
#include "periodos.hpp"

namespace {

// Returns wall time since t0 in seconds, measured on the monotonic clock so that clock adjustments
// do not distort a round.
double segundos_desde(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// ru_maxrss is the highest resident size the process has reached so far and never goes down.
// Reading it once after parsing and again at the end separates the parse's peak from the peak of
// the whole run.
long pico_mb() {
  rusage uso{};
  getrusage(RUSAGE_SELF, &uso);
  return uso.ru_maxrss / 1024;  // Linux reports KiB
}

// Seed 42 makes every run time the same n operations. Only calcular_metricas is inside the timed
// region, and the fastest of five rounds is kept. Returns 1 when the metrics counted a different
// number of operations than n, and main adds that to the exit status.
int tempo(std::size_t n) {
  const std::vector<vuro::Operacao> ops = vuro::gerar_operacoes(n, 42);
  const std::vector<const vuro::Operacao*> refs = vuro::referencias(ops);
  // Starting at 1e9 s means the first round always replaces it.
  double melhor = 1e9;
  std::uint64_t contadas = 0;
  for (int rodada = 0; rodada < 5; ++rodada) {
    const auto t0 = std::chrono::steady_clock::now();
    const vuro::Metricas m = vuro::calcular_metricas(refs, 100000);
    melhor = std::min(melhor, segundos_desde(t0));
    contadas = m.n;
  }
  // For example, 0.25 s over 1000000 operations prints 250 ns. The max with 1 keeps an n of 0 from
  // dividing by zero.
  std::printf("calcular_metricas: %zu operations, best of 5 %.3f s (%.0f ns per operation)\n",
              ops.size(), melhor, melhor * 1e9 / static_cast<double>(std::max<std::size_t>(n, 1)));
  return contadas == n ? 0 : 1;
}

int memoria(const char* caminho) {
  std::string texto;
  {
    // The block closes the file before the clock starts. The whole text stays in memory and counts
    // toward both peaks.
    std::ifstream arquivo(caminho, std::ios::binary);
    if (!arquivo) {
      std::fprintf(stderr, "cannot open %s\n", caminho);
      return 2;
    }
    texto.assign(std::istreambuf_iterator<char>(arquivo), std::istreambuf_iterator<char>());
  }
  const auto t0 = std::chrono::steady_clock::now();
  const std::vector<vuro::Operacao> ops = vuro::ler_posicoes_csv(texto);
  const double leitura = segundos_desde(t0);
  // Taken before calcular_metricas runs, so this peak covers only the file text and the parsed
  // operations.
  const long pico_leitura = pico_mb();
  const auto t1 = std::chrono::steady_clock::now();
  const vuro::Metricas m = vuro::calcular_metricas(vuro::referencias(ops), 100000);
  const double calculo = segundos_desde(t1);
  std::size_t linhas = 0;
  // Adds up the operations listed under every day of dias_detalhe.
  for (const auto& [dia, d] : m.dias_detalhe) linhas += d.operacoes.size();
  std::printf(
      "%s: %.1f MB text, %zu operations, %zu days, %zu day rows; read %.3f s, "
      "calcular_metricas %.3f s; peak resident memory %ld MB after reading, %ld MB in all\n",
      caminho, static_cast<double>(texto.size()) / 1e6, ops.size(), m.dias.size(), linhas, leitura,
      calculo, pico_leitura, pico_mb());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // The file mode applies only to exactly two arguments with "arquivo" first. Anything else treats
  // every argument as a size, and strtoull turns non-numeric text into 0.
  if (argc == 3 && std::strcmp(argv[1], "arquivo") == 0) return memoria(argv[2]);
  std::vector<std::size_t> tamanhos;
  for (int i = 1; i < argc; ++i) tamanhos.push_back(std::strtoull(argv[i], nullptr, 10));
  if (tamanhos.empty()) tamanhos = {100000, 1000000};
  int falhas = 0;
  for (std::size_t n : tamanhos) falhas += tempo(n);
  return falhas;
}
