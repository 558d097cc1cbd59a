#pragma once
// The robot page, "Modo robô": an HTML fragment the program's window puts in place of the
// account page when the origin filter is "robos". One block per magic number of the cut.
#include <cstdint>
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

// `blocos` in display order (the costliest robot first); `historico_robos` covers every robot
// operation of the account (calendar, day views), `periodo_robos` those of the cut.
// With the day views on demand, `metricas_historico` of the blocks is never read.
std::string pagina_modo_robo(const ContextoPainel& contexto, const std::vector<BlocoRobo>& blocos,
                             const Metricas& historico_robos, const Metricas& periodo_robos,
                             VisoesDosDias visoes = VisoesDosDias::na_pagina);

// The robots' block of one day of the journal: a card per robot that traded that day.
std::string robos_do_dia(std::string_view dia, const ContextoPainel& contexto,
                         const std::vector<BlocoRobo>& blocos);

}  // namespace vuro
