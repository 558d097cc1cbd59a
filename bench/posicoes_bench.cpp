// Throughput of the positions reader on a generated file of one million operations.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "gerador.hpp"
#include "operacao.hpp"

int main(int argc, char** argv) {
  const std::size_t n = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 1000000;
  // The text is generated once with a fixed seed before any timing, so only parsing is measured.
  const std::string texto = vuro::gerar_posicoes_csv(n, 42);
  const double mb = static_cast<double>(texto.size()) / 1e6;
  double melhor = 1e9;
  std::size_t lidas = 0;
  for (int rodada = 0; rodada < 5; ++rodada) {
    const auto t0 = std::chrono::steady_clock::now();
    const auto ops = vuro::ler_posicoes_csv(texto);
    const auto t1 = std::chrono::steady_clock::now();
    lidas = ops.size();
    melhor = std::min(melhor, std::chrono::duration<double>(t1 - t0).count());
  }
  // MB/s divides the text's decimal megabytes by the best round's time.
  std::printf("ler_posicoes_csv: %zu operations, %.1f MB, best of 5 %.3f s, %.0f MB/s\n", lidas, mb,
              melhor, mb / melhor);
  // Exits with 1 when the reader returned a different number of operations than were generated.
  return lidas == n ? 0 : 1;
}
