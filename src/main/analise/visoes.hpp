#pragma once
// The two views that complete an analysis: the account dashboard and the robot view.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "dicas/dica.hpp"
#include "main/analise/analise.hpp"
#include "metricas/metricas.hpp"
#include "painel/contexto.hpp"
#include "painel/observacoes.hpp"
#include "sessoes.hpp"

namespace vuro {

struct EntradaVisao {
  const ContextoPainel& ctx;
  const Metricas& periodo_m;
  const std::vector<Dica>& dicas;
  const VereditoPeriodo& veredito;
  std::span<const Operacao* const> todas;
  std::span<const Operacao* const> periodo;
  double saldo;
  const std::string& moeda;
  const FusoConta& fuso;
  bool do_monitor;
  std::uint64_t n_robo;
  bool com_relatorio;
  const std::string& nota;
};

void completar_visao_conta(const EntradaVisao& e, ResultadoAnalise& r);
void completar_visao_robos(const EntradaVisao& e, ResultadoAnalise& r);

// Display name of a robot from its period operations' comments.
std::string nome_do_robo(std::span<const Operacao* const> operacoes, std::int64_t magic);

}  // namespace vuro
