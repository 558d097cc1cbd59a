/*
 * Compares an account's chosen period with the period of the same length that ends the day before
 * it. One pass in cortar picks the operations of both periods and feeds two end-of-period
 * balances. comparacao_da_conta then refuses empty accounts, unreadable dates and periods with
 * fewer than ten operations, computes metrics for each side and fills the page and the summary.
 * The two montar_comparacao overloads differ only in where the current balance comes from,
 * pesquisar_desempenho opens the account first, and serializar_resultado_comparacao turns any
 * result into ordered JSON.
 */
#include "main/analise/desempenho.hpp"

#include <algorithm>

#include "indice_dias.hpp"
#include "main/analise/conta_preparada.hpp"
#include "main/analise/corte.hpp"
#include "main/paralelo.hpp"
#include "metricas/metricas.hpp"
#include "modelo.hpp"

namespace vuro {

namespace {

// Refusal for an account with no operations, given before the dates are even read.
constexpr std::string_view SEM_OPERACOES = "não encontrei operações";
// {0} takes the count and {0|operação|operações} picks the singular for 1 and the plural
// otherwise, so 0 and 9 both read operações.
constexpr std::string_view POUCAS_NO_ESCOLHIDO =
    "o período escolhido tem {0} {0|operação|operações}, e a comparação precisa de pelo menos 10 "
    "para não "
    "virar sorte. Experimente um período maior.";
constexpr std::string_view POUCAS_NO_ANTERIOR =
    "o período anterior de mesmo tamanho tem só {0} {0|operação|operações} — não dá para comparar "
    "com "
    "ele. Escolha um período mais antigo, ou um mais longo.";
// Fewer operations than this and a change between periods is mostly luck.
constexpr std::size_t MIN_OPERACOES = 10;

// Both periods and the balances at their ends, from one walk over the account.
struct Cortes {
  // Point into the caller's operations: they are valid only while that storage lives and is not
  // resized.
  std::vector<const Operacao*> escolhidas;
  std::vector<const Operacao*> anteriores;
  // Balances at the end of each period, derived from saldo_atual by SaldoNoFim.
  double saldo = 0;
  double saldo_ant = 0;
};

// Collects both periods in a single pass. The chosen one is tested by day text through
// PeriodoDeDias, the previous one by day number in the half-open range [primeiro_ant, fim_ant), so
// fim_ant equal to primeiro_ant gives an empty previous period. Every operation is offered to both
// balance accumulators, whichever period it falls in.
Cortes cortar(std::span<const Operacao> operacoes, std::string_view de, std::string_view ate,
              std::int64_t primeiro_ant, std::int64_t fim_ant, std::string_view ate_ant,
              double saldo_atual) {
  const PeriodoDeDias escolhido(de, ate);
  SaldoNoFim no_fim(ate), no_fim_ant(ate_ant);
  Cortes c;
  for (const Operacao& op : operacoes) {
    const DiaDaOperacao dia = ler_dia_da_operacao(op);
    no_fim.somar(op, dia.texto);
    no_fim_ant.somar(op, dia.texto);
    if (escolhido.contem(dia.texto)) c.escolhidas.push_back(&op);
    if (primeiro_ant <= dia.numero && dia.numero < fim_ant) c.anteriores.push_back(&op);
  }
  c.saldo = no_fim.saldo(saldo_atual);
  c.saldo_ant = no_fim_ant.saldo(saldo_atual);
  return c;
}

}  // namespace

ResultadoComparacao comparacao_com_erro(std::string erro) {
  ResultadoComparacao r;
  r.erro = std::move(erro);
  return r;
}

std::vector<DeltaComparacao> copiar_deltas(std::span<const DeltaMetrica> deltas) {
  std::vector<DeltaComparacao> copia;
  copia.reserve(deltas.size());
  for (const DeltaMetrica& d : deltas) {
    copia.push_back({std::string(d.chave), std::string(d.rotulo), d.valor, d.variacao_pct,
                     d.melhorou, d.numero});
  }
  return copia;
}

namespace {

// `saldo_atual`: the account's balance as `saldo_conhecido` tells it.
ResultadoComparacao comparacao_da_conta(const ContaCarregada& conta, double saldo_atual,
                                        std::string_view de, std::string_view ate,
                                        std::string_view hoje) {
  // Checked before the dates, so an empty account with empty dates reports no operations rather
  // than invalid dates.
  if (conta.operacoes.empty()) return comparacao_com_erro(std::string(SEM_OPERACOES));
  const std::string moeda = moeda_como_esta(conta.campos);
  const std::optional<std::int64_t> d = dia_da_data(de), fim = dia_da_data(ate);
  // Either date unreadable (2024-02-30, 0000-06-01) or an end before the start is refused; a
  // one-day period has *fim equal to *d.
  if (!d || !fim || *fim < *d) {
    return comparacao_com_erro(std::string(DATAS_INVALIDAS));
  }

  // The previous period has the chosen one's length and ends the day before it; it begins no
  // earlier than the calendar does (and is empty when the chosen one begins there).
  const std::int64_t dias = *fim - *d + 1;
  // Example: 2024-03-01 to 2024-03-31 gives dias = 31, primeiro_ant = 2024-01-30 and a previous
  // end of 2024-02-29. For 0001-01-02 to 0001-01-04, d − 3 falls before the calendar, so
  // primeiro_ant is clamped to 0001-01-01.
  const std::int64_t primeiro_ant = std::max(*d - dias, PRIMEIRO_DIA);
  const std::string de_ant = texto_da_data(primeiro_ant);
  // When d is the first day itself, this clamp makes ate_ant equal to de, which is why depois_ant
  // below is capped at d.
  const std::string ate_ant = texto_da_data(std::max(*d - 1, PRIMEIRO_DIA));

  // A day after today counts only in the whole history: both periods end today at the latest.
  const std::string ultimo = ate_hoje(ate, hoje), ultimo_ant = ate_hoje(ate_ant, hoje);
  // Exclusive end of the previous period: the day after ultimo_ant, but never past d, so the two
  // periods share no day; if ultimo_ant does not read as a date the end falls back to d.
  const std::int64_t depois_ant = std::min(*d, dia_da_data(ultimo_ant).value_or(*d - 1) + 1);
  // The chosen period is cut at ultimo, while the summary below still reports ate as received.
  Cortes c = cortar(conta.operacoes, de, ultimo, primeiro_ant, depois_ant, ultimo_ant, saldo_atual);
  // The chosen period is checked first, so when both are short the message names the chosen one.
  if (c.escolhidas.size() < MIN_OPERACOES) {
    return comparacao_com_erro(preencher(POUCAS_NO_ESCOLHIDO, {c.escolhidas.size()}));
  }
  if (c.anteriores.size() < MIN_OPERACOES) {
    return comparacao_com_erro(preencher(POUCAS_NO_ANTERIOR, {c.anteriores.size()}));
  }

  // The comparison shows no share of the money the account worked with: no walk of it.
  OpcoesMetricas opcoes;
  opcoes.seguir_o_capital = false;
  // Each side gets the balance SaldoNoFim found for its own end day.
  const Metricas m_ant = calcular_metricas(c.anteriores, c.saldo_ant, opcoes);
  const Metricas m = calcular_metricas(c.escolhidas, c.saldo, opcoes);
  ComparacaoPeriodos pagina = pagina_comparacao(m_ant, m, de, ate, de_ant, ate_ant,
                                                c.anteriores.size(), c.escolhidas.size(), moeda);

  ResultadoComparacao r;
  r.ok = true;
  r.html = std::move(pagina.html);
  r.cards = std::move(pagina.cards);
  ResumoComparacao& s = r.resumo;
  // de and ate keep the form they arrived in (dots stay), while de_ant and ate_ant come from
  // texto_da_data.
  s.de = de;
  s.ate = ate;
  s.de_ant = de_ant;
  s.ate_ant = ate_ant;
  s.moeda = moeda;
  s.veredito = std::move(pagina.veredito);
  s.deltas = copiar_deltas(pagina.deltas);
  s.n = c.escolhidas.size();
  s.n_ant = c.anteriores.size();
  s.resultado = m.resultado;
  s.resultado_ant = m_ant.resultado;
  s.media_pct = pagina.media_pct;
  return r;
}

}  // namespace

ResultadoComparacao montar_comparacao(const ContaCarregada& conta, std::string_view de,
                                      std::string_view ate, std::string_view hoje) {
  // Derives the current balance anew on each call from the operations and the account's saldo
  // field; the ContaPreparada overload reuses a balance already known.
  return comparacao_da_conta(
      conta,
      saldo_conhecido(conta.operacoes, saldo_da_conta(conta.campos), &paralelo_do_programa()), de,
      ate, hoje);
}

ResultadoComparacao montar_comparacao(const ContaPreparada& preparada, std::string_view de,
                                      std::string_view ate, std::string_view hoje) {
  return comparacao_da_conta(preparada.conta(), preparada.saldo(), de, ate, hoje);
}

ResultadoComparacao pesquisar_desempenho(std::string_view tipo, std::string_view valor,
                                         std::string_view de, std::string_view ate) {
  // conta_aberta yields either an error sentence, passed on as the refusal, or a shared account,
  // which the held pointer keeps alive for the call; the periods are then cut at today's date.
  auto aberta = conta_aberta(tipo, valor);
  if (auto* erro = std::get_if<std::string>(&aberta)) return comparacao_com_erro(std::move(*erro));
  return montar_comparacao(*std::get<std::shared_ptr<const ContaPreparada>>(aberta), de, ate,
                           data_de_hoje());
}

// Moves every string out of r, leaving its members moved-from; keys come out in insertion order
// because ordered_json keeps it.
nlohmann::ordered_json serializar_resultado_comparacao(ResultadoComparacao&& r) {
  nlohmann::ordered_json resumo;
  ResumoComparacao& s = r.resumo;
  resumo["de"] = std::move(s.de);
  resumo["ate"] = std::move(s.ate);
  resumo["de_ant"] = std::move(s.de_ant);
  resumo["ate_ant"] = std::move(s.ate_ant);
  resumo["n"] = s.n;
  resumo["n_ant"] = s.n_ant;
  resumo["resultado"] = s.resultado;
  resumo["resultado_ant"] = s.resultado_ant;
  resumo["moeda"] = std::move(s.moeda);
  resumo["veredito"] = std::move(s.veredito);
  resumo["media_pct"] = s.media_pct;
  nlohmann::ordered_json deltas = nlohmann::ordered_json::array();
  for (DeltaComparacao& d : s.deltas) {
    nlohmann::ordered_json item;
    item["chave"] = std::move(d.chave);
    item["rotulo"] = std::move(d.rotulo);
    item["variacao_pct"] = d.variacao_pct;
    item["melhorou"] = d.melhorou;
    item["valor"] = std::move(d.valor);
    item["numero"] = d.numero;
    deltas.push_back(std::move(item));
  }
  resumo["deltas"] = std::move(deltas);

  nlohmann::ordered_json j;
  j["ok"] = r.ok;
  j["erro"] = std::move(r.erro);
  // Entries are copied when the object grows (const keys): the pages go in once every key exists.
  j["html"] = nullptr;
  j["cards"] = nullptr;
  j["resumo"] = std::move(resumo);
  // Assigning to an existing key keeps its place, so the order stays ok, erro, html, cards,
  // resumo.
  j["html"] = std::move(r.html);
  j["cards"] = std::move(r.cards);
  return j;
}

}  // namespace vuro
