// Rules on the shape of the result.
#include <algorithm>
#include <cmath>

#include "dicas/regras.hpp"
#include "dicas/textos_resultado.hpp"
#include "modelo.hpp"

namespace vuro::dicas {

std::optional<Dica> regra_payoff(const Entrada& e) {
  const Metricas& m = e.m;
  // Fires only on a negative expectancy with at least 30 operations and with both wins and losses
  // present.
  if (m.n < 30 || !le_como_negativo(m.expectativa) || m.ganhos == 0 || m.perdas == 0)
    return std::nullopt;
  if (!finitos({m.expectativa, m.payoff, m.payoff_empate, m.ganho_medio, m.perda_media}))
    return std::nullopt;

  // Hit rate in percent: 60 wins in 100 operations gives 60, which picks the high-accuracy
  // wording.
  const double p = static_cast<double>(m.ganhos) * 100.0 / static_cast<double>(m.n);
  // Floored so a zero payoff cannot divide by zero. r grows as payoff falls below payoff_empate:
  // 1.5 against 1 gives r = 1.5, the middle limit.
  const double payoff = std::max(m.payoff, 1e-9);
  const double r = m.payoff_empate / payoff;
  // Below the low limit the card is built as praise, and the final filter drops it.
  const Severidade grau = grau_por_faixa(r, 2.2, 1.5, 1.15, m.n);

  std::string titulo, abertura;
  if (p >= 55) {
    titulo = std::string(PAYOFF_TITULO_ACERTO_ALTO);
    abertura = preencher(PAYOFF_ABERTURA_ACERTO_ALTO, {p, e.sujeito.nome_minusculo});
  } else if (p >= 45) {
    titulo = preencher(PAYOFF_TITULO_ACERTO_MEDIO, {e.sujeito.nome_minusculo});
    abertura = preencher(PAYOFF_ABERTURA_ACERTO_MEDIO, {e.sujeito.nome, p});
  } else {
    titulo = preencher(PAYOFF_TITULO_ACERTO_BAIXO, {e.sujeito.nome});
    abertura = preencher(PAYOFF_ABERTURA_ACERTO_BAIXO, {p});
  }

  const double g = std::max(m.ganho_medio, 1e-9);
  const double l = std::max(std::fabs(m.perda_media), 1e-9);
  // The larger average is divided by the smaller, so the ratio is at least 1: a win of 50 and a
  // loss of 100 give 2,00.
  const std::string proporcao = l >= g ? preencher(PAYOFF_PERDA_APAGA, {formatar_dinheiro(l / g)})
                                       : preencher(PAYOFF_GANHO_COBRE, {formatar_dinheiro(g / l)});
  // 100 / (payoff + 1) turns the payoff into a percentage; payoff 1.5 gives 40. The expectancy is
  // negated so it reads as an amount.
  std::string texto =
      preencher(PAYOFF_TEXTO, {abertura, e.sujeito.nome_minusculo, e.dinheiro(m.ganho_medio),
                               e.dinheiro(std::fabs(m.perda_media)), proporcao,
                               100.0 / (payoff + 1.0), e.dinheiro(-m.expectativa)});
  return montar_dica("payoff", grau, std::move(titulo), std::move(texto), std::string(PAYOFF_ACAO));
}

std::optional<Dica> regra_ativo_sangra(const Entrada& e) {
  const auto& ativos = e.m.por_ativo;
  if (ativos.size() < 5) return std::nullopt;
  double perdas = 0;
  for (const auto& [simbolo, g] : ativos) {
    if (!std::isfinite(g.resultado)) return std::nullopt;
    // A symbol whose trades cancel out reads 0,00: it lost nothing.
    if (le_como_negativo(g.resultado)) perdas += g.resultado;
  }
  // With no losing symbol, there is no share to measure.
  if (!(perdas < 0)) return std::nullopt;

  // The first qualifying symbol in the container's order is reported. Since a share must be at
  // least half, two symbols qualify only if both hold exactly half.
  for (const auto& [simbolo, g] : ativos) {
    // Both values are negative, so the ratio is the symbol's positive share of all losses.
    if (g.n < 20 || !le_como_negativo(g.resultado) || g.resultado / perdas < 0.5) continue;
    const double s = g.resultado * 100.0 / perdas;
    // Graded on the symbol's own operation count, not the period's. −600 of −1000 gives s = 60,
    // between the 50 and 65 limits.
    const Severidade grau = grau_por_faixa(s, 80, 65, 50, g.n);
    return montar_dica("ativo-sangra", grau, std::string(ATIVO_SANGRA_TITULO),
                       preencher(ATIVO_SANGRA_TEXTO, {simbolo, s, g.n, e.dinheiro(g.resultado)}),
                       preencher(ATIVO_SANGRA_ACAO, {simbolo}));
  }
  return std::nullopt;
}

std::optional<Dica> regra_sequencia_perdas(const Entrada& e) {
  const Metricas& m = e.m;
  const std::uint64_t L = m.maior_seq_perdas;
  // Runs shorter than 6 are never reported.
  if (L < 6) return std::nullopt;

  // Expected longest losing run for this win rate and sample size.
  double E = 0;
  if (m.n >= 20) {
    // The share of operations that were not wins.
    const double q = 1.0 - static_cast<double>(m.ganhos) / static_cast<double>(m.n);
    if (q >= 0.02 && q <= 0.98) {
      // Log base 1/q of n·q: n = 100 and q = 0.5 give ln 50 / ln 2 ≈ 5.64.
      E = std::log(static_cast<double>(m.n) * q) / std::log(1.0 / q);
      // A non-finite or non-positive estimate counts as no estimate.
      if (!(std::isfinite(E) && E > 0)) E = 0;
    }
  }

  const double Ld = static_cast<double>(L);
  const double acerto = static_cast<double>(m.ganhos) * 100.0 / static_cast<double>(m.n);
  Severidade grau = Severidade::DeOlho;
  std::string comparacao;
  std::uint64_t proxima = L;
  if (E > 0) {
    // Only a run above 1.5 times the estimate is graded: L = 9 against 5.64 exceeds 8.46 and gives
    // 9 / 5.64 ≈ 1.6, the lowest band.
    if (Ld > 1.5 * E) {
      // Estimates below 1 are raised to 1 so the ratio does not inflate.
      grau = grau_por_faixa(Ld / std::max(E, 1.0), 3, 2.2, 1.5, m.n);
      if (grau < Severidade::DeOlho) return std::nullopt;
      comparacao = preencher(SEQUENCIA_ACIMA_DO_ESPERADO, {acerto, m.n, E});
    } else {
      // A run within the estimate keeps DeOlho and uses the within-expected wording.
      comparacao = preencher(SEQUENCIA_DENTRO_DO_ESPERADO, {acerto, m.n, E});
    }
    // The next run to prepare for: 9 against 5.64 stays 9, and 6 against 7.2 becomes 8.
    proxima = std::max(L, static_cast<std::uint64_t>(std::ceil(E)));
  }
  // Without an estimate (fewer than 20 operations, or q outside 0.02–0.98), the card is DeOlho
  // with no comparison, and the run itself is the next figure.
  return montar_dica("sequencia-perdas", grau, std::string(SEQUENCIA_TITULO),
                     preencher(SEQUENCIA_TEXTO, {L, m.maior_seq_ganhos, comparacao}),
                     preencher(SEQUENCIA_ACAO, {e.sujeito.nome_minusculo, proxima}));
}

std::optional<Dica> regra_recuo_forte(const Entrada& e) {
  const Metricas& m = e.m;
  if (!finitos({m.queda, m.resultado})) return std::nullopt;
  if (!(m.queda > 0) || !(std::fabs(m.resultado) > 1e-9) || m.n < 30) return std::nullopt;
  // A drawdown of 300 against a result of 100 gives x = 3, between the 2.5 and 4 limits. The
  // result's sign is ignored.
  const double x = m.queda / std::max(std::fabs(m.resultado), 1e-9);
  if (!(x >= 1.5)) return std::nullopt;
  const Severidade grau = grau_por_faixa(x, 4, 2.5, 1.5, m.n);

  // A share of the balance only when the balance is known: of the profit alone it reads as
  // hundreds of percent on an account that lost a third.
  std::string queda_pct;
  // Without a known balance, queda_pct stays empty and the sentence carries no percentage.
  if (const auto q = queda_sobre_o_saldo(m)) {
    const auto recuperar = ganho_para_recuperar(*q);
    // When ganho_para_recuperar yields nothing, the wording without a recovery figure is used.
    queda_pct = recuperar ? preencher(RECUO_QUEDA_PCT, {*q, *recuperar})
                          : preencher(RECUO_QUEDA_PCT_SEM_VOLTA, {*q});
  }
  return montar_dica(
      "recuo-forte", grau, std::string(RECUO_TITULO),
      preencher(RECUO_TEXTO, {e.dinheiro(m.queda), e.dinheiro(m.resultado), queda_pct}),
      std::string(RECUO_ACAO));
}

std::optional<Dica> regra_depende_de_uma(const Entrada& e) {
  const Metricas& m = e.m;
  if (!finitos({m.resultado, m.dependencia, m.maior_ganho})) return std::nullopt;
  if (!le_como_positivo(m.resultado) || !(m.dependencia > 40)) return std::nullopt;
  const Severidade grau = grau_por_faixa(m.dependencia, 90, 65, 40, m.n);
  // Above 100, the percentage title gives way to a fixed one.
  std::string titulo = m.dependencia > 100 ? std::string(DEPENDE_TITULO_ACIMA_DE_TUDO)
                                           : preencher(DEPENDE_TITULO_PERCENTUAL, {m.dependencia});
  return montar_dica("depende-de-uma", grau, std::move(titulo),
                     preencher(DEPENDE_TEXTO, {e.dinheiro(m.maior_ganho), e.dinheiro(m.resultado),
                                               e.dinheiro(m.resultado - m.maior_ganho)}),
                     std::string(DEPENDE_ACAO));
}

std::optional<Dica> regra_retorno_x_queda(const Entrada& e) {
  const Metricas& m = e.m;
  if (!finitos({m.queda, m.resultado, m.retorno_queda})) return std::nullopt;
  // The ratio is only measured above 1e-9 of drawdown; below that it reads 0 and would land in
  // the top band with an absurd "for each 1,00 of profit" figure.
  if (!(m.queda > 1e-9) || !le_como_positivo(m.resultado)) return std::nullopt;
  // MenorPior reverses the bands, so the lower the ratio, the worse; 0.4 is the top limit and 1.5
  // the lowest.
  const Severidade grau = grau_por_faixa(m.retorno_queda, 0.4, 0.8, 1.5, m.n, Sentido::MenorPior);
  // A ratio above the lowest limit grades below DeOlho and is dropped here.
  if (grau < Severidade::DeOlho) return std::nullopt;
  return montar_dica(
      "retorno-x-queda", grau, std::string(RETORNO_TITULO),
      preencher(RETORNO_TEXTO, {e.dinheiro(m.resultado), e.dinheiro(m.queda), e.dinheiro(1.0),
                                e.dinheiro(1.0 / std::max(m.retorno_queda, 1e-9))}),
      std::string(RETORNO_ACAO));
}

}  // namespace vuro::dicas
