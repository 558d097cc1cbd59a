// leitura_grandes [operations]: the positions reader on a generated file (one million
// operations by default), on one core and on every core the program uses, with the program's
// own memory settings, and on every core with the times moved to the computer's clock (a
// server 5 h ahead; then by a monitor's history of ten distances, a change of summer time every
// few months; then that and each moment found in UTC by a computer's zone with summer time).
// Prints the best of five rounds of each in MB/s.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "distancias.hpp"
#include "fuso_do_computador.hpp"
#include "gerador.hpp"
#include "main/analise/leitura_paralela.hpp"
#include "main/paralelo.hpp"
#include "operacao.hpp"
#include "plataforma/memoria.hpp"

namespace {

double melhor_de_cinco(const std::function<std::size_t()>& ler, std::size_t& lidas) {
  double melhor = 1e9;
  for (int rodada = 0; rodada < 5; ++rodada) {
    const auto t0 = std::chrono::steady_clock::now();
    lidas = ler();
    melhor = std::min(melhor,
                      std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  }
  return melhor;
}

}  // namespace

int main(int argc, char** argv) {
  vuro::ajustar_memoria(argv);
  const std::size_t n = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 1000000;
  const std::string texto = vuro::gerar_posicoes_csv(n, 42);
  const double mb = static_cast<double>(texto.size()) / 1e6;
  std::size_t lidas = 0;
  const double um = melhor_de_cinco([&] { return vuro::ler_posicoes_csv(texto).size(); }, lidas);
  std::printf("um núcleo:     %zu operações, %.1f MB em %.3f s: %.0f MB/s (alvo ≥ 250)\n", lidas,
              mb, um, mb / um);
  const double todos =
      melhor_de_cinco([&] { return vuro::ler_posicoes_em_paralelo(texto).size(); }, lidas);
  std::printf("%zu núcleos:    %zu operações, %.1f MB em %.3f s: %.0f MB/s (alvo ≥ 600)\n",
              vuro::nucleos_de_calculo(), lidas, mb, todos, mb / todos);
  const double movidas =
      melhor_de_cinco([&] { return vuro::ler_posicoes_em_paralelo(texto, -300).size(); }, lidas);
  std::printf("%zu núcleos, horários movidos: %.3f s: %.0f MB/s (%+.0f ms)\n",
              vuro::nucleos_de_calculo(), movidas, mb / movidas, (movidas - todos) * 1000);
  // The generated history runs from 2023-01-02 over two years.
  const std::vector<vuro::DistanciaDesde> historico = vuro::ler_historico_de_distancias(
      "2023.02.01 10:00:00=300,2023.03.26 03:00:05=360,2023.06.01 00:00:05=300,"
      "2023.08.15 12:00:05=360,2023.10.29 03:00:05=300,2024.01.10 08:00:05=360,"
      "2024.03.31 03:00:05=300,2024.06.20 03:00:05=360,2024.09.01 03:00:05=300,"
      "2024.10.27 03:00:05=360");
  const vuro::MoverRelogio pelo_historico(historico);
  bool antes = false;
  const double com_historico = melhor_de_cinco(
      [&] { return vuro::ler_posicoes_em_paralelo(texto, pelo_historico, &antes).size(); }, lidas);
  std::printf(
      "%zu núcleos, movidos por um histórico de %zu distâncias: %.3f s: %.0f MB/s (%+.0f "
      "ms)\n",
      vuro::nucleos_de_calculo(), historico.size(), com_historico, mb / com_historico,
      (com_historico - todos) * 1000);
  // The same list, each moment then found in UTC by a computer's zone that changes to summer
  // time twice a year (New York's changes of those years, minutes since 1970 in UTC).
  const std::vector<vuro::FusoDesde> nova_york = {
      {0, -300},          {27'976'740, -240}, {28'319'400, -300}, {28'500'900, -240},
      {28'843'560, -300}, {29'025'060, -240}, {29'367'720, -300}};
  vuro::MoverRelogio em_utc(historico);
  em_utc.utc_pelo_fuso_do_computador(vuro::FusoDoComputador(nova_york));
  const double com_fuso = melhor_de_cinco(
      [&] { return vuro::ler_posicoes_em_paralelo(texto, em_utc, &antes).size(); }, lidas);
  std::printf(
      "%zu núcleos, pelo histórico e achados em UTC pelo fuso do computador: %.3f s: %.0f MB/s "
      "(%+.0f ms)\n",
      vuro::nucleos_de_calculo(), com_fuso, mb / com_fuso, (com_fuso - todos) * 1000);
  return lidas == n && antes ? 0 : 1;
}
