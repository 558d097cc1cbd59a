// Time of the milestone rules over the whole manual history of a generated account.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "gerador.hpp"
#include "marcos/marco.hpp"

int main(int argc, char** argv) {
  const std::size_t n = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 1000000;
  const std::vector<vuro::Operacao> ops = vuro::gerar_operacoes(n, 42);
  std::vector<const vuro::Operacao*> refs;
  refs.reserve(ops.size());
  for (const vuro::Operacao& op : ops) refs.push_back(&op);
  // Newest first, so the sort inside has real work to do.
  std::reverse(refs.begin(), refs.end());

  double melhor = 1e9;
  std::size_t marcos = 0;
  for (int rodada = 0; rodada < 5; ++rodada) {
    const auto t0 = std::chrono::steady_clock::now();
    marcos = vuro::gerar_marcos(refs, "US$").size();
    const auto t1 = std::chrono::steady_clock::now();
    melhor = std::min(melhor, std::chrono::duration<double>(t1 - t0).count());
  }
  std::printf("gerar_marcos: %zu operations, %zu milestones, best of 5 %.3f s\n", refs.size(),
              marcos, melhor);
  return 0;
}
