// Rules on timing, and the session hours on the computer's clock.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "dicas/regras.hpp"
#include "dicas/textos_horario.hpp"
#include "modelo.hpp"

namespace vuro {

// Returns an empty string when either account offset is unknown or the session has no entry in the
// UTC tables; callers splice the result into a sentence, so the hours then drop out. Otherwise it
// gives the session's hours under the computer's offset of today, widened by the offsets its own
// operations were recorded under.
std::string horario_sessao_relogio(const FusoConta& fuso, Sessao sessao, const Metricas* m) {
  const auto i = static_cast<std::size_t>(sessao);
  if (!fuso.tem_servidor_menos_local || !fuso.tem_fuso_servidor || i >= INICIO_SESSAO_UTC.size())
    return {};
  // The session's hours on a clock `desvio` minutes from UTC (64-bit: both offsets of today may
  // be anywhere in the 32-bit range).
  auto horas = [&](std::int64_t desvio) {
    auto hora_local = [&](std::int32_t minuto_utc) {
      // C++ `%` keeps the dividend's sign, so a sum such as 60 − 180 gives −120 and the next line
      // lifts it to 1320, hour 22. A start of 1320 with desvio −180 gives 1140, hour 19.
      std::int64_t t = (minuto_utc + desvio) % 1440;
      if (t < 0) t += 1440;
      // Only whole hours are shown, so offsets half an hour apart can give the same text.
      return t / 60;
    };
    return preencher(dicas::HORARIO_INTERNO,
                     {hora_local(INICIO_SESSAO_UTC[i]), hora_local(FIM_SESSAO_UTC[i])});
  };
  // Server offset from UTC minus server-minus-local leaves the computer's offset from UTC: 180 −
  // 360 = −180 for a server at UTC+3 and a computer at UTC−3.
  const std::int64_t hoje =
      std::int64_t{fuso.fuso_servidor_min} - std::int64_t{fuso.servidor_menos_local_min};
  // The clock of the session's own operations: those that know their moment in UTC stood as
  // they were opened; those placed by their hour, by the offsets of today.
  std::int64_t menor = hoje, maior = hoje;
  // Recorded offsets count only when a Metricas is given and the records are on the computer's
  // clock; without either, both ends stay at today's offset.
  if (m && fuso.registros_no_relogio_local) {
    if (const std::optional<DesviosDoUtc>& d = m->desvios_da_sessao[i]) {
      // If any hour-placed group falls in this session, today's offset is also in play, so the
      // range is widened to include it. Otherwise the recorded offsets replace today's entirely.
      const bool pela_hora =
          std::any_of(m->por_sessao.pela_hora.begin(), m->por_sessao.pela_hora.end(),
                      [&](const auto& hora) { return sessao_da_hora(fuso, hora.first) == sessao; });
      menor = pela_hora ? std::min<std::int64_t>(d->menor, hoje) : d->menor;
      maior = pela_hora ? std::max<std::int64_t>(d->maior, hoje) : d->maior;
    }
  }
  const std::string de_menor = horas(menor), de_maior = horas(maior);
  // Two offsets that round to the same hours are stated once: a start of 420 gives hour 2 under
  // both −300 and −270.
  if (de_menor == de_maior) return preencher(dicas::HORARIO_NO_RELOGIO, {de_menor});
  return preencher(dicas::HORARIOS_NO_RELOGIO, {de_menor, de_maior});
}

namespace dicas {

namespace {

// Share of the period's result that the losing group took away.
double peso_da_perda(double pior, double resultado) {
  // The 1e-9 floor keeps a period that broke even from dividing by zero, and the share then comes
  // out huge. Example: worst −150 against a total of 150 gives 1; the share exceeds 1 whenever the
  // other groups together made more than the total.
  return std::fabs(pior) / std::max(std::fabs(resultado), 1e-9);
}

// The share must be strictly above this, so a loss of exactly 27% of the result raises nothing.
constexpr double PESO_MINIMO = 0.27;
constexpr std::uint64_t OPERACOES_MINIMAS_DO_GRUPO = 12;

}  // namespace

std::optional<Dica> regra_faixa_horario(const Entrada& e) {
  // One row per session; with fewer than two there is nothing to compare.
  const auto linhas = resumo_por_sessao(e.m, e.fuso);
  if (linhas.size() < 2 || !std::isfinite(e.m.resultado)) return std::nullopt;
  // A non-finite row or a session without a name entry cancels the whole rule instead of being
  // skipped.
  for (const auto& l : linhas)
    if (!std::isfinite(l.resultado) ||
        static_cast<std::size_t>(l.sessao) >= SESSAO_COM_ARTIGO.size())
      return std::nullopt;

  // Best: the later of equal largest results; worst: the earlier of equal smallest.
  std::size_t melhor = 0, pior = 0;
  for (std::size_t i = 1; i < linhas.size(); ++i) {
    if (linhas[i].resultado >= linhas[melhor].resultado) melhor = i;
    if (linhas[i].resultado < linhas[pior].resultado) pior = i;
  }
  const ResumoSessao& b = linhas[melhor];
  const ResumoSessao& w = linhas[pior];
  if (!(w.resultado < 0) || !(b.resultado > 0) || b.operacoes < OPERACOES_MINIMAS_DO_GRUPO ||
      w.operacoes < OPERACOES_MINIMAS_DO_GRUPO)
    return std::nullopt;
  const double u = peso_da_perda(w.resultado, e.m.resultado);
  if (!(u > PESO_MINIMO)) return std::nullopt;

  // The limits are 1, 0.5 and 0.27, and the period's operation count can hold the grade down: u =
  // 1 reaches the top grade with 100 operations but not with 59.
  const Severidade grau = grau_por_faixa(u, 1, 0.5, PESO_MINIMO, e.m.n);
  const auto nome_b = SESSAO_COM_ARTIGO[static_cast<std::size_t>(b.sessao)];
  const auto nome_w = SESSAO_COM_ARTIGO[static_cast<std::size_t>(w.sessao)];
  return montar_dica("faixa-horario", grau, std::string(FAIXA_TITULO),
                     preencher(FAIXA_TEXTO, {nome_b, horario_sessao_relogio(e.fuso, b.sessao, &e.m),
                                             e.dinheiro(b.resultado), b.operacoes, nome_w,
                                             horario_sessao_relogio(e.fuso, w.sessao, &e.m),
                                             e.dinheiro(-w.resultado), w.operacoes}),
                     preencher(FAIXA_ACAO, {nome_w}));
}

std::optional<Dica> regra_corta_ganho(const Entrada& e) {
  const Metricas& m = e.m;
  // With fewer than 15 winners or 15 losers, the mean durations are not compared.
  if (m.ganhos < 15 || m.perdas < 15) return std::nullopt;
  if (!finitos({m.duracao_media_ganho, m.duracao_media_perda})) return std::nullopt;
  // A zero or negative winner mean would divide by zero or flip the ratio's sign.
  if (!(m.duracao_media_ganho > 0)) return std::nullopt;
  // Winners at 10 and losers at 25 give q = 2.5.
  const double q = m.duracao_media_perda / m.duracao_media_ganho;
  if (!(q >= 1.6)) return std::nullopt;

  // The limits are 3.2, 2.3 and 1.6, so 2.5 lands in the middle band. The multi-operator step-down
  // below relies on the Severidade values being consecutive in their uint8_t type.
  Severidade grau = grau_por_faixa(q, 3.2, 2.3, 1.6, m.n);
  // Several operators mix their rhythms in this mean: one step milder, never below DeOlho.
  if (e.multioperador && grau > Severidade::DeOlho)
    grau = static_cast<Severidade>(static_cast<std::uint8_t>(grau) - 1);

  // With several operators, the title, closing and action drop the subject's voice. Otherwise the
  // voice picks the closing and the action.
  std::string titulo =
      e.multioperador ? std::string(CORTA_TITULO_MULTI) : preencher(CORTA_TITULO, {e.sujeito.nome});
  const std::string_view fecho = e.multioperador  ? CORTA_FECHO_MULTI
                                 : e.sujeito.voce ? CORTA_FECHO_VOCE
                                                  : CORTA_FECHO_ROBO;
  const std::string_view acao = e.multioperador  ? CORTA_ACAO_MULTI
                                : e.sujeito.voce ? CORTA_ACAO_VOCE
                                                 : CORTA_ACAO_ROBO;
  // q goes through formatar_dinheiro to get two decimals with a comma, as in 2,50.
  return montar_dica("corta-ganho", grau, std::move(titulo),
                     preencher(CORTA_TEXTO, {m.duracao_media_ganho, m.duracao_media_perda,
                                             formatar_dinheiro(q), fecho}),
                     std::string(acao));
}

std::optional<Dica> regra_dia_semana(const Entrada& e) {
  const Metricas& m = e.m;
  // Needs at least 40 operations overall; 39 raises nothing even at the top share.
  if (m.n < 40 || !std::isfinite(m.resultado)) return std::nullopt;
  const auto& dias = m.por_dia_semana;
  for (const auto& d : dias)
    if (!std::isfinite(d.resultado)) return std::nullopt;

  // Only a strictly better (or worse) day replaces the current one: ties go to the earlier day.
  std::size_t melhor = 0, pior = 0;
  // In the day tables, index 0 names Monday and index 6 names Sunday.
  for (std::size_t i = 1; i < dias.size(); ++i) {
    if (dias[i].resultado > dias[melhor].resultado) melhor = i;
    if (dias[i].resultado < dias[pior].resultado) pior = i;
  }
  const ResumoGrupo& b = dias[melhor];
  const ResumoGrupo& w = dias[pior];
  if (!(b.resultado > 0) || !(w.resultado < 0)) return std::nullopt;
  const double u = peso_da_perda(w.resultado, m.resultado);
  // The share limit and the per-group minimum are the same as in the session rule.
  if (!(u > PESO_MINIMO) || b.n < OPERACOES_MINIMAS_DO_GRUPO || w.n < OPERACOES_MINIMAS_DO_GRUPO)
    return std::nullopt;

  const Severidade grau = grau_por_faixa(u, 1, 0.5, PESO_MINIMO, m.n);
  // Unlike the session rule, the worst day's result is passed unnegated, so the text shows it with
  // a minus sign.
  return montar_dica(
      "dia-semana", grau,
      preencher(DIA_SEMANA_TITULO, {e.sujeito.nome, NOS_DIAS[melhor], NOS_DIAS[pior]}),
      preencher(DIA_SEMANA_TEXTO, {OS_DIAS[melhor], e.dinheiro(b.resultado), b.n, OS_DIAS[pior],
                                   e.dinheiro(w.resultado), w.n}),
      preencher(DIA_SEMANA_ACAO, {NO_SEU_DIA[pior]}));
}

}  // namespace dicas
}  // namespace vuro
