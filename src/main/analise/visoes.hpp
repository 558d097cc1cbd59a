#pragma once
// The two views that complete an analysis (the account dashboard and the robot view), and one
// day of each, written on its own when the window shows that day.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "dicas/dica.hpp"
#include "main/analise/analise.hpp"
#include "main/analise/conta_preparada.hpp"
#include "metricas/metricas.hpp"
#include "painel/contexto.hpp"
#include "painel/observacoes.hpp"
#include "sessoes.hpp"

namespace vuro {

struct EntradaVisao {
  const ContaPreparada& conta;
  const ContextoPainel& ctx;
  const Metricas& periodo_m;
  const std::vector<Dica>& dicas;
  const VereditoPeriodo& veredito;
  std::span<const Operacao* const> periodo;
  double saldo;  // the account's (`ContaPreparada::saldo`)
  // Right after the period's last day: what the period's figures are measured against.
  double saldo_do_periodo;
  const std::string& moeda;
  const FusoConta& fuso;
  bool do_monitor;
  std::uint64_t n_robo;
  bool com_relatorio;
  const std::string& nota;
  VisoesDosDias visoes;
  // The period's robot operations read for the statistics, when the caller has them.
  const OperacoesLidas* lidas_robos;
};

void completar_visao_conta(const EntradaVisao& e, ResultadoAnalise& r);
// Answers the robots as the page orders them.
RobosEmOrdem completar_visao_robos(const EntradaVisao& e, ResultadoAnalise& r);

// The robots' page lists only their first rows, day by day from the earliest: the day rows of
// `ops` are needed up to the day on which they fill the list (a day counted as at most the rows
// a day keeps). The operations of those days, in list order; nothing when they never fill the
// list before their last day.
std::optional<std::vector<const Operacao*>> dias_da_lista(std::span<const Operacao* const> ops,
                                                          const ContaPreparada& conta);

// Display name of a robot from its period operations' comments.
std::string nome_do_robo(std::span<const Operacao* const> operacoes, std::int64_t magic);

// One day (its place in the account's index) of an analysed view.
std::string visao_do_dia_da_visao(const ContaPreparada& conta, const EstadoDaVisao& estado,
                                  std::size_t dia);
std::string aba_do_dia_da_visao(const ContaPreparada& conta, const EstadoDaVisao& estado,
                                std::size_t dia);

}  // namespace vuro
