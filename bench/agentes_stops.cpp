// agentes_stops [positions] [moves]: what a trailing stop costs the MetaTrader agent, in the
// agents' harness (the Expert Advisor turned into C++ against the scripted terminal, as the tests
// run it). A hedging account with that many positions closed before the agent starts (two deals
// each) and a stop memory that saw them all open; then one position whose stop moves that many
// times, one second apart (against as many seconds without a move, whose timer does what it
// always does: a full rewrite every 60 s), and, apart, that full rewrite's cost. Each script
// runs three times; the shortest run counts. Built against the agents' sources the harness is
// configured with (VURO_AGENTES_FONTES), so an older agent is measured with the same script.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "execucao.hpp"
#include "roteiro.hpp"

namespace {

namespace fs = std::filesystem;
using Relogio = std::chrono::steady_clock;
using vuro::agentes::Roteiro;

constexpr long PRIMEIRA = 100000;
constexpr long CONTA = 9990;
constexpr long MOVIDA = 900000;

std::string cabecalho(long posicoes) {
  std::string s =
      "modos hedging\nfuso servidor 120 local 0\nrelogio 2025-09-01 00:00:00\n"
      "conta 9990 corretora \"Omega\" servidor \"Omega-Demo\" titular \"Ivo\" moeda USD "
      "saldo 100000\n"
      "ativo EURUSD digitos 5 tick 0.00001 valor_tick 1 lote 100000\n";
  s += "serie " + std::to_string(posicoes) + " " + std::to_string(PRIMEIRA) +
       " EURUSD preco 1.10000 intervalo 300\n";
  // The memory of an agent that saw every one of them open.
  s += "estraga stops.csv \"";
  for (long i = 0; i < posicoes; ++i) {
    if (i > 0) s += '|';
    s += std::to_string(PRIMEIRA + i);
    s += ";1.09000000;1.09500000;1756684800;0.00000000;1;0;1.10000000;100000.00;0;";
    s += std::to_string(CONTA);
  }
  return s + "\"\nliga\nabre 900000 EURUSD compra 1.00 1.10000 sl 1.09000\npassa 1\n";
}

Roteiro escrito(const fs::path& pasta, const std::string& nome, const std::string& texto) {
  fs::path arquivo = pasta / (nome + ".txt");
  std::ofstream(arquivo) << texto;
  return vuro::agentes::ler_roteiro(arquivo);
}

// The shortest of three runs, in seconds.
double tempo(const Roteiro& r, const fs::path& pasta) {
  double melhor = 1e300;
  for (int vez = 0; vez < 3; ++vez) {
    fs::remove_all(pasta / "execucao");
    auto inicio = Relogio::now();
    vuro::agentes::executar_expert_advisor(r, "hedging", pasta / "execucao");
    melhor = std::min(melhor, std::chrono::duration<double>(Relogio::now() - inicio).count());
  }
  return melhor;
}

}  // namespace

int main(int argc, char** argv) {
  const long posicoes = argc > 1 ? std::stol(argv[1]) : 25000;
  const long movimentos = argc > 2 ? std::stol(argv[2]) : 200;
  const long regravacoes = 5;
  fs::path pasta = fs::temp_directory_path() / ("agentes_stops-" + std::to_string(getpid()));
  fs::create_directories(pasta);

  const std::string base = cabecalho(posicoes);
  // The same seconds with the stop moved every second (up and down by a point) and still.
  std::string stops = base, quieto = base;
  for (long i = 0; i < movimentos; ++i) {
    stops += "stop " + std::to_string(MOVIDA) + (i % 2 ? " 1.09000" : " 1.09001") + "\npassa 1\n";
    quieto += "passa 1\n";
  }
  std::string timer = base;
  for (long i = 0; i < regravacoes; ++i) timer += "passa 60\n";

  const double t_base = tempo(escrito(pasta, "base", base), pasta);
  const double t_stops = tempo(escrito(pasta, "stops", stops), pasta);
  const double t_quieto = tempo(escrito(pasta, "quieto", quieto), pasta);
  const double t_timer = tempo(escrito(pasta, "timer", timer), pasta);
  fs::remove_all(pasta);

  std::printf("history: %ld positions (%ld deals), a stop memory of as many\n", posicoes,
              2 * posicoes);
  std::printf("the agent started on it, one position opened: %.3f s\n", t_base);
  std::printf("then %ld s with the stop moved every second: %.3f s; with no move: %.3f s\n",
              movimentos, t_stops, t_quieto);
  std::printf("the moves' own cost: %.4f s each\n",
              (t_stops - t_quieto) / static_cast<double>(movimentos));
  std::printf("one full rewrite on the timer: %.3f s\n", (t_timer - t_base) / regravacoes);
  return 0;
}
