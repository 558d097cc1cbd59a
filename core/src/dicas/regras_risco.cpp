// Rules on risk, quality and costs.
#include <algorithm>
#include <cmath>

#include "dicas/regras.hpp"
#include "dicas/textos_risco.hpp"
#include "modelo.hpp"

namespace vuro::dicas {

namespace {

// Band phrase for the high-risk text. Prioridade and Atrapalha each get their own phrase, and
// every other grade takes the DeOlho phrase. regra_risco_alto only calls this with a grade of
// DeOlho or above.
std::string_view faixa_de_risco(Severidade grau) {
  switch (grau) {
    case Severidade::Prioridade:
      return FAIXA_DE_RISCO_PRIORIDADE;
    case Severidade::Atrapalha:
      return FAIXA_DE_RISCO_ATRAPALHA;
    default:
      return FAIXA_DE_RISCO_DE_OLHO;
  }
}

}  // namespace

// Bands on risco_pct are 8, 4 and 2 percent, with the operation count passed to grau_por_faixa. In
// the normal text the action's amount is 2 × risco_medio / risco_pct, the money that would be 2%
// of the balance: 50 at 5% gives 20. In the heavy-asset text, risco_medio × 50 is the balance at
// which that same risk would be 2%.
std::optional<Dica> regra_risco_alto(const Entrada& e) {
  const Metricas& m = e.m;
  if (!finitos({m.risco_pct, m.risco_medio, m.fracao_volume_minimo})) return std::nullopt;
  // Zero stands for an unknown balance. The negated comparison turns any value not above 0 into no
  // tip.
  if (!(m.risco_pct > 0)) return std::nullopt;
  Severidade grau = grau_por_faixa(m.risco_pct, 8, 4, 2, m.n);
  // Already at the smallest volume of the symbol: the asset is heavy for the account, and the
  // trader cannot size down, so this is worth watching and no more.
  const bool ativo_pesado = m.fracao_volume_minimo >= 0.7;
  // std::min can only lower the grade, so a heavy asset below the 2% edge still returns nothing at
  // the next check.
  if (ativo_pesado) grau = std::min(grau, Severidade::DeOlho);
  if (grau < Severidade::DeOlho) return std::nullopt;

  if (ativo_pesado)
    return montar_dica("risco-alto", grau, std::string(RISCO_PESADO_TITULO),
                       preencher(RISCO_PESADO_TEXTO, {e.dinheiro(m.risco_medio), m.risco_pct,
                                                      e.dinheiro(m.risco_medio * 50)}),
                       std::string(RISCO_PESADO_ACAO));
  return montar_dica(
      "risco-alto", grau, std::string(RISCO_ALTO_TITULO),
      preencher(RISCO_ALTO_TEXTO, {e.dinheiro(m.risco_medio), m.risco_pct, faixa_de_risco(grau)}),
      preencher(RISCO_ALTO_ACAO, {e.dinheiro(2 * m.risco_medio / std::max(m.risco_pct, 0.01))}));
}

std::optional<Dica> regra_risco_inconsistente(const Entrada& e) {
  const Metricas& m = e.m;
  if (!finitos({m.risco_var, m.risco_medio, m.risco_maximo})) return std::nullopt;
  // Below 0.35 there is no tip. risco_var enters the text times 100, so 0.5 reads as about 50%.
  if (!(m.risco_var >= 0.35)) return std::nullopt;
  const Severidade grau = grau_por_faixa(m.risco_var, 1.0, 0.6, 0.35, m.n);
  return montar_dica("risco-inconsistente", grau, std::string(RISCO_VAR_TITULO),
                     preencher(RISCO_VAR_TEXTO, {e.dinheiro(m.risco_medio), m.risco_var * 100,
                                                 e.dinheiro(m.risco_maximo)}),
                     std::string(RISCO_VAR_ACAO));
}

std::optional<Dica> regra_risco_de_ruina(const Entrada& e) {
  const Metricas& m = e.m;
  // The gate is strictly above 5, so 5 itself returns nothing. With SEM_LIMITE_BAIXO the band call
  // has no low cut of its own, and anything past the gate still reaches montar_dica.
  if (!std::isfinite(m.risco_ruina) || !(m.risco_ruina > 5)) return std::nullopt;
  const Severidade grau = grau_por_faixa(m.risco_ruina, 30, 15, SEM_LIMITE_BAIXO, m.n);
  const std::optional<double> vantagem = vantagem_da_ruina(m);
  // A known edge that is not positive swaps in the no-edge text and action. An unknown edge keeps
  // the text that points at the risk size.
  if (vantagem && *vantagem <= 0)
    return montar_dica("risco-de-ruina", grau, preencher(RUINA_TITULO, {m.risco_ruina}),
                       std::string(RUINA_SEM_VANTAGEM_TEXTO), std::string(RUINA_SEM_VANTAGEM_ACAO));
  return montar_dica("risco-de-ruina", grau, preencher(RUINA_TITULO, {m.risco_ruina}),
                     preencher(RUINA_TEXTO, {m.risco_ruina}), std::string(RUINA_ACAO));
}

std::optional<Dica> regra_qualidade_sistema(const Entrada& e) {
  const Metricas& m = e.m;
  if (!finitos({m.r_desvio, m.r_medio, m.qualidade})) return std::nullopt;
  if (!(m.r_desvio > 0)) return std::nullopt;
  // MenorPior reverses the bands: 0.8 or less is the top band, up to 1.5 the middle band, and up
  // to 2.0 the low band. A negative score falls in the top band.
  const Severidade grau = grau_por_faixa(m.qualidade, 0.8, 1.5, 2.0, m.n, Sentido::MenorPior);
  if (grau < Severidade::DeOlho) return std::nullopt;
  return montar_dica("qualidade-sistema", grau, std::string(QUALIDADE_TITULO),
                     preencher(QUALIDADE_TEXTO, {m.r_medio, m.r_desvio, m.qualidade}),
                     std::string(QUALIDADE_ACAO));
}

std::optional<Dica> regra_pedagio(const Entrada& e) {
  const Metricas& m = e.m;
  if (!finitos({m.pedagio, m.custos})) return std::nullopt;
  // Only costs that left the account: swap credits above the commissions are no toll.
  if (!(m.pedagio >= 15) || !(m.custos < 0)) return std::nullopt;
  // Bands at 50, 30 and 15 percent. The text shows the costs as a positive amount through fabs,
  // and the title takes the subject's lowercase name.
  const Severidade grau = grau_por_faixa(m.pedagio, 50, 30, 15, m.n);
  return montar_dica("pedagio", grau,
                     preencher(PEDAGIO_TITULO, {m.pedagio, e.sujeito.nome_minusculo}),
                     preencher(PEDAGIO_TEXTO, {e.dinheiro(std::fabs(m.custos)), m.pedagio}),
                     std::string(PEDAGIO_ACAO));
}

}  // namespace vuro::dicas
