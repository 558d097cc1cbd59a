// Time of the account page and the robot page over a generated account's whole history: the
// statistics are computed before, only the writing of the pages is timed.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

#include "gerador.hpp"
#include "metricas/metricas.hpp"
#include "painel/pagina_conta.hpp"
#include "painel/pagina_robo.hpp"

namespace {

// Calls f three times and keeps the shortest time. bytes ends as the size of the last page
// written, which main prints in MB.
template <class F>
double melhor_de_3(F&& f, std::size_t& bytes) {
  double melhor = 1e9;
  for (int rodada = 0; rodada < 3; ++rodada) {
    const auto t0 = std::chrono::steady_clock::now();
    bytes = f().size();
    const auto t1 = std::chrono::steady_clock::now();
    melhor = std::min(melhor, std::chrono::duration<double>(t1 - t0).count());
  }
  return melhor;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace vuro;
  const std::size_t n = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 1000000;
  const std::vector<Operacao> ops = gerar_operacoes(n, 42);
  // todas holds every operation; robos and por_robo hold only those with a nonzero magic, grouped
  // by magic. All are pointers into ops, which lives until main returns.
  std::vector<const Operacao*> todas, robos;
  std::map<std::int64_t, std::vector<const Operacao*>> por_robo;
  for (const Operacao& op : ops) {
    todas.push_back(&op);
    if (op.magic != 0) robos.push_back(&op), por_robo[op.magic].push_back(&op);
  }
  // The statistics are computed here, outside melhor_de_3, so only page writing is timed.
  const Metricas m = calcular_metricas(todas, 10000);
  ContextoPainel ctx;
  ctx.moeda = "US$";
  ctx.hoje = "2025-03-10";
  ctx.fuso = {180, 120, true, true};

  std::size_t bytes = 0;
  double t =
      melhor_de_3([&] { return pagina_minha_conta(ctx, m, {}, "<b>x</b>", "verde"); }, bytes);
  std::printf("pagina_minha_conta: %zu operations, %zu days, %.1f MB, best of 3 %.3f s\n", n,
              m.dias_detalhe.size(), static_cast<double>(bytes) / 1e6, t);

  // Each robot gets a block whose period and history metrics are the same, computed over that
  // robot's operations alone.
  std::vector<BlocoRobo> blocos;
  for (const auto& [magic, lista] : por_robo) {
    BlocoRobo b;
    b.metricas_periodo = calcular_metricas(lista, 10000);
    b.metricas_historico = b.metricas_periodo;
    b.nome = "Robô";
    b.magic = magic;
    blocos.push_back(std::move(b));
  }
  // Metrics over all robot operations together, passed as both of the page's totals.
  const Metricas mr = calcular_metricas(robos, 10000);
  t = melhor_de_3([&] { return pagina_modo_robo(ctx, blocos, mr, mr); }, bytes);
  std::printf("pagina_modo_robo: %zu robot operations, %zu robots, %.1f MB, best of 3 %.3f s\n",
              robos.size(), blocos.size(), static_cast<double>(bytes) / 1e6, t);
  return 0;
}
