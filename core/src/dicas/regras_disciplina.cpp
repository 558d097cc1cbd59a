// Rules on discipline.
#include <algorithm>
#include <cmath>

#include "datas.hpp"
#include "dicas/regras.hpp"
#include "dicas/textos_disciplina.hpp"
#include "modelo.hpp"

namespace vuro::dicas {

namespace {

// Share of n in percent, for example 3 of 1000 gives 0.3. Every caller rules out n == 0 first, so
// the division is never by zero.
double percentual(std::uint64_t parte, std::uint64_t n) {
  return static_cast<double>(parte) * 100.0 / static_cast<double>(n);
}

}  // namespace

std::optional<Dica> regra_sem_stop(const Entrada& e) {
  const Metricas& m = e.m;
  // Needs at least 10 operations and a known, nonzero count of entries without a stop; 9 of 9
  // still gives nothing.
  if (m.n < 10 || !m.sem_stop || *m.sem_stop == 0) return std::nullopt;
  const double s = percentual(*m.sem_stop, m.n);
  if (!(s >= 20)) return std::nullopt;
  // The gate at 20 equals the low limit, so this card never reaches the praise band. The tests
  // show 75 % of 60 at the top grade, 75 % of 40 one step lower, and 45 % of 20 at the lowest
  // warning.
  const Severidade grau = grau_por_faixa(s, 75, 45, 20, m.n);
  return montar_dica("sem-stop", grau, std::string(SEM_STOP_TITULO),
                     preencher(SEM_STOP_TEXTO, {*m.sem_stop, m.n, s, e.sujeito.nome_minusculo}),
                     std::string(SEM_STOP_ACAO));
}

std::optional<Dica> regra_stop_arrastado(const Entrada& e) {
  const Metricas& m = e.m;
  // Fewer than three moved stops give no card, whatever their share.
  if (!m.stop_afastado || *m.stop_afastado < 3 || m.n == 0) return std::nullopt;
  const double s = percentual(*m.stop_afastado, m.n);
  const Severidade grau = grau_por_faixa(s, 30, 15, SEM_LIMITE_BAIXO, m.n);
  // A moved stop the monitor saw is said as such (many of those end in profit); one a report
  // shows only by its loss is said by that loss.
  const std::uint64_t pela_perda = std::min(m.stop_afastado_pela_perda, *m.stop_afastado);
  const std::uint64_t vistos = *m.stop_afastado - pela_perda;
  // When every case is known only by its loss, the card switches to the loss-worded title and
  // text.
  if (vistos == 0)
    return montar_dica("stop-arrastado", grau, std::string(ARRASTADO_TITULO),
                       preencher(ARRASTADO_TEXTO, {pela_perda}), std::string(ARRASTADO_ACAO));
  return montar_dica(
      "stop-arrastado", grau, std::string(ARRASTADO_AFASTADO_TITULO),
      preencher(ARRASTADO_AFASTADO_TEXTO,
                {vistos, pela_perda ? preencher(ARRASTADO_PELA_PERDA_TAMBEM, {pela_perda}) : ""}),
      std::string(ARRASTADO_ACAO));
}

std::optional<Dica> regra_mao_crescente(const Entrada& e) {
  const Metricas& m = e.m;
  if (m.mao_crescente < 3 || m.n == 0) return std::nullopt;
  const double s = percentual(m.mao_crescente, m.n);
  const Severidade grau = grau_por_faixa(s, 15, 8, SEM_LIMITE_BAIXO, m.n);

  std::string origem;
  // The origin sentence needs both several operators and a highlighted one; magic 0 stands for the
  // manual operations, and any other value names the robot.
  if (e.multioperador && m.operador_destaque) {
    const OperadorDestaque& d = *m.operador_destaque;
    origem = d.magic == 0 ? preencher(MAO_ORIGEM_MANUAL, {d.eventos})
                          : preencher(MAO_ORIGEM_ROBO, {d.eventos, d.magic});
  }
  // The martingale remark goes only to a single-operator cut read in a voice other than the
  // trader's.
  const std::string_view martingale =
      !e.multioperador && !e.sujeito.voce ? MAO_MARTINGALE : std::string_view{};
  const std::string_view acao = e.multioperador  ? MAO_ACAO_MULTI
                                : e.sujeito.voce ? MAO_ACAO_VOCE
                                                 : MAO_ACAO_ROBO;
  return montar_dica("mao-crescente", grau, std::string(MAO_TITULO),
                     preencher(MAO_TEXTO, {m.mao_crescente, origem, martingale}),
                     std::string(acao));
}

std::optional<Dica> regra_vinganca(const Entrada& e) {
  const Metricas& m = e.m;
  // Three or more quick reentries count only when their summed result is finite and below zero; a
  // zero or positive sum gives nothing.
  if (m.vingancas < 3 || m.n == 0 || !std::isfinite(m.resultado_vingancas) ||
      !(m.resultado_vingancas < 0))
    return std::nullopt;
  const double s = percentual(m.vingancas, m.n);
  const Severidade grau = grau_por_faixa(s, 15, 8, SEM_LIMITE_BAIXO, m.n);

  std::string titulo = e.multioperador ? std::string(VINGANCA_TITULO_MULTI)
                                       : preencher(VINGANCA_TITULO, {e.sujeito.nome});
  const std::string_view acao = e.multioperador  ? VINGANCA_ACAO_MULTI
                                : e.sujeito.voce ? VINGANCA_ACAO_VOCE
                                                 : VINGANCA_ACAO_ROBO;
  return montar_dica(
      "vinganca", grau, std::move(titulo),
      preencher(VINGANCA_TEXTO, {e.multioperador ? VINGANCA_DO_MESMO_OPERADOR : std::string_view{},
                                 m.vingancas, e.dinheiro(m.resultado_vingancas),
                                 e.sujeito.voce ? VINGANCA_FECHO_VOCE : VINGANCA_FECHO_ROBO}),
      std::string(acao));
}

std::optional<Dica> regra_dia_pesado(const Entrada& e) {
  const Metricas& m = e.m;
  // Needs a nonzero median and at least five days in each of the two groups.
  if (m.ops_por_dia_mediana == 0 || m.dias_cheios < 5 || m.dias_normais < 5) return std::nullopt;
  if (!finitos({m.resultado_dias_cheios, m.resultado_dias_normais})) return std::nullopt;
  const double a = m.resultado_dias_cheios / static_cast<double>(m.dias_cheios);
  const double b = m.resultado_dias_normais / static_cast<double>(m.dias_normais);
  // Busy days must lose on average, and normal days must do strictly better.
  if (!(a < 0) || !(b > a)) return std::nullopt;
  // Measures the gap against the size of the normal day, floored at 1e-9 so that a zero normal
  // average gives a huge r. Example: busy −30 and normal 15 give 45 / 15 = 3, the top band.
  const double r = std::fabs(b - a) / std::max(std::fabs(b), 1e-9);
  // Below the low limit the card is built as praise, and the final filter drops it.
  const Severidade grau = grau_por_faixa(r, 3, 1.5, 0.5, m.n);
  return montar_dica(
      "dia-pesado", grau, std::string(DIA_PESADO_TITULO),
      preencher(DIA_PESADO_TEXTO, {m.ops_por_dia_mediana, m.dias_normais, e.dinheiro(b),
                                   m.dias_cheios, e.sujeito.nome_minusculo, e.dinheiro(a)}),
      std::string(DIA_PESADO_ACAO));
}

std::optional<Dica> regra_limite_diario(const Entrada& e) {
  const Metricas& m = e.m;
  if (!finitos({m.perda_media_dia, m.pior_dia_resultado})) return std::nullopt;
  if (!(m.perda_media_dia < 0) || !(m.pior_dia_resultado < 0)) return std::nullopt;
  // Worst day as a multiple of the average losing day: −300 against −100 gives 3, the lowest band
  // that still shows.
  const double x = m.pior_dia_resultado / m.perda_media_dia;
  if (!std::isfinite(x) || !(x >= 3)) return std::nullopt;
  const Severidade grau = grau_por_faixa(x, 8, 5, 3, m.n);
  return montar_dica("limite-diario", grau, std::string(LIMITE_TITULO),
                     preencher(LIMITE_TEXTO, {data_br(m.pior_dia), e.sujeito.nome_minusculo,
                                              e.dinheiro(-m.pior_dia_resultado), x,
                                              e.dinheiro(-m.perda_media_dia)}),
                     preencher(LIMITE_ACAO, {e.dinheiro(-2 * m.perda_media_dia)}));
}

}  // namespace vuro::dicas
