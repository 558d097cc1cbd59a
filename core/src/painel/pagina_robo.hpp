#pragma once
// The robot page, "Modo robô": an HTML fragment the program's window puts in place of the
// account page when the origin filter is "robos". One block per magic number of the cut.
#include <cstddef>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "dicas/dica.hpp"
#include "metricas/metricas.hpp"
#include "painel/contexto.hpp"
#include "painel/visao_dia.hpp"

namespace vuro {

struct BlocoRobo {
  Metricas metricas_periodo;    // the robot's operations in the cut
  Metricas metricas_historico;  // all of the account's operations with this magic number
  std::string nome;             // display name, plain text
  std::vector<Dica> dicas;      // most severe first
  std::string moeda;            // not read by the page
  std::int64_t magic = 0;
};

// Robots with a card and an observation of their own; beyond them (an account whose robots put
// a new magic number on every order) the page lists a robot only in its comparison table.
inline constexpr std::size_t MAX_ROBOS_DETALHADOS = 50;

// What a robot's row of the comparison table shows of its cut.
struct LinhaDoRobo {
  std::uint64_t n = 0;
  std::uint64_t ganhos = 0;
  double resultado = 0;
  double fator_lucro = 0;
  double expectativa = 0;
  double queda = 0;
  friend bool operator==(const LinhaDoRobo&, const LinhaDoRobo&) = default;
};
// From the statistics of the robot's cut (the comparable measures are enough).
LinhaDoRobo linha_do_robo(const Metricas& m);
// The row itself; `nome` plain text.
std::string linha_de_comparacao(const LinhaDoRobo& l, std::string_view nome, std::int64_t magic,
                                const ContextoPainel& contexto);

// The page's robots as a long list of them is written: every robot's row, the first robots'
// blocks (their cards and observations), the robots' first operations and each day's robots.
struct RobosDaPagina {
  std::size_t quantos = 0;
  std::vector<std::string> linhas;        // every robot's comparison row, in display order, by runs
  std::span<const BlocoRobo> detalhados;  // the first MAX_ROBOS_DETALHADOS, in display order
  std::vector<OperacaoDia> operacoes;     // `operacoes_dos_robos`
  BlocoDoDia robos_do_dia;                // the robots' block of a day view written in
};

// `historico_robos` covers every robot operation of the account (calendar, day views),
// `periodo_robos` those of the cut.
std::string pagina_modo_robo(const ContextoPainel& contexto, const RobosDaPagina& robos,
                             const Metricas& historico_robos, const Metricas& periodo_robos,
                             VisoesDosDias visoes);
// The same with every block's statistics in hand, `blocos` in display order (the costliest robot
// first). With the day views on demand, `metricas_historico` of the blocks is never read.
std::string pagina_modo_robo(const ContextoPainel& contexto, const std::vector<BlocoRobo>& blocos,
                             const Metricas& historico_robos, const Metricas& periodo_robos,
                             VisoesDosDias visoes = VisoesDosDias::na_pagina);

// The robots' rows of the cut, day by day in time order, at most MAX_LINHAS_LISTA: `dias`, each
// robot's day tables (`dias_detalhe` of its cut) in display order; only the days the list
// reaches are read.
std::vector<OperacaoDia> operacoes_dos_robos(std::span<const PorDia<DiaResumo>* const> dias);

// The robots' block of one day of the journal: a card per robot that traded that day.
std::string robos_do_dia(std::string_view dia, const ContextoPainel& contexto,
                         const std::vector<BlocoRobo>& blocos);

}  // namespace vuro
