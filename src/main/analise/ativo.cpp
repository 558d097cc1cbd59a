/*
 * Builds the HTML page of one traded symbol over a period for an account, or a refusal sentence
 * when it cannot. `ativo_da_conta` checks the dates and the symbol text, then walks the account's
 * operations once to collect the symbol's operations in the period and the balance at the period's
 * end. It computes the metrics and appends, in order, the KPI cards, the curve, the session and
 * weekday cards, and the operation list. The observations tab comes last. The two `montar_ativo`
 * overloads differ only in where the balance and the index of days come from, and `analisar_ativo`
 * opens the account first. A refusal carries only `erro`; `serializar_resultado_ativo` moves the
 * result into JSON keyed ok, erro, html, n.
 */
#include "main/analise/ativo.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "datas.hpp"
#include "dicas/dica.hpp"
#include "formatacao.hpp"
#include "indice_dias.hpp"
#include "main/analise/conta_preparada.hpp"
#include "main/analise/corte.hpp"
#include "main/paralelo.hpp"
#include "metricas/metricas.hpp"
#include "modelo.hpp"
#include "numeros.hpp"
#include "painel/barras.hpp"
#include "painel/contexto.hpp"
#include "painel/observacoes.hpp"
#include "painel/operacoes.hpp"
#include "sessoes.hpp"

namespace vuro {

namespace {

// Also the answer for a symbol text holding a control character, so such text is never echoed
// back.
constexpr std::string_view SEM_OPERACOES = "não encontrei operações";
// {0} is the symbol as given, unescaped, and {1} and {2} are the dates in Brazilian form; an empty
// date shows as empty text.
constexpr std::string_view SEM_OPERACAO_NO_PERIODO =
    "não há operação em {0} entre {1} e {2}. Experimente outro período.";
// Each run of spaces is part of the text; the page shows it as one space.
constexpr std::string_view VAZIO_COM_MANUAIS =
    "Ainda não há operações suficientes em {0} neste período ({1} {1|operação|operações}) para "
    "uma conclusão"
    "              honesta. Aumentar o período da aba costuma resolver; o diagnóstico da conta "
    "inteira"
    "              está na aba <b>Geral</b>.";
// Shown when the symbol has no manual operation in the period, with {0} as the escaped symbol.
constexpr std::string_view VAZIO_SO_ROBOS =
    "Tudo o que esta conta operou em {0} neste período veio de robô — não há hábito seu"
    "              para observar aqui. As observações sobre cada robô estão no <b>modo robô</b>.";
constexpr std::string_view TITULO_LISTA = "Operações do ativo";
constexpr std::string_view CARTAO_SESSAO =
    "<h4>Por sessão do mercado</h4><div class='cartao'>{0}<p class='nota-fuso'>{1}</p></div>";
constexpr std::string_view CARTAO_SEMANA =
    "<h4>Por dia da semana</h4><div class='cartao'>{0}</div>";
constexpr std::string_view CURVA = "<h4>Como o lucro/prejuízo evoluiu</h4><div class='cartao'>";
// Monday first; the index is also the index into `por_dia_semana`, so both must keep the same
// order.
constexpr std::array<std::string_view, 7> DIAS_DA_SEMANA = {"segunda", "terça",  "quarta", "quinta",
                                                            "sexta",   "sábado", "domingo"};
// A weekday with fewer operations says nothing about the weekday.
constexpr std::uint64_t MIN_OPS_DIA_SEMANA = 5;

// Only `erro` is set, so `ok` stays false, `html` stays empty and `n` stays zero.
ResultadoAtivo recusa(std::string erro) {
  ResultadoAtivo r;
  r.erro = std::move(erro);
  return r;
}

// `rotulo`, `valor` and `nota` go into the page unescaped; an empty `classe` gives a bare `<b>`.
struct Kpi {
  std::string rotulo;  // HTML
  std::string_view classe;
  std::string valor;  // HTML
  std::string nota;   // HTML
};

// Card layout: the label in a span, the value in a bold element classed by `classe`, and the note
// in a small element.
void anexar_kpi(std::string& html, const Kpi& k) {
  html += "<div class='kpi'><span>";
  html += k.rotulo;
  html += "</span>";
  if (k.classe.empty()) {
    html += "<b>";
  } else {
    html += "<b class='";
    html += k.classe;
    html += "'>";
  }
  html += k.valor;
  html += "</b><small>";
  html += k.nota;
  html += "</small></div>";
}

// Appends six cards in a fixed order inside one `kpis` div.
void anexar_kpis(std::string& html, const Metricas& m, std::string_view ativo, std::string_view de,
                 std::string_view ate, const std::string& moeda) {
  // A percentage, for example 2 wins out of 4 gives 50, which `percentual_curto` prints as "50%".
  const double acerto = static_cast<double>(m.ganhos) * 100 / static_cast<double>(m.n);
  // The average win goes into the fourth card's value and the text about the average loss into its
  // note.
  auto [ganho, perda] = ganho_e_perda_da_pagina(m, moeda);
  const Kpi kpis[] = {
      {"Lucro/prejuízo em " + escapar_html(ativo), classe_do_sinal(m.resultado),
       dinheiro_da_pagina(moeda, m.resultado), escapar_html(intervalo_br(de, ate))},
      {"Operações",
       {},
       preencher("{0:n}", {m.n}),
       preencher("{0:n} {0|certa|certas} · {1:n} {1|errada|erradas}", {m.ganhos, m.perdas})},
      {"Taxa de acerto", {}, percentual_curto(acerto), "neste ativo, neste período"},
      {"Quando ganha, leva", classe_ou_zero("pos", m.ganho_medio), std::move(ganho),
       std::move(perda)},
      {"Saldo médio por operação", classe_do_sinal(m.expectativa),
       dinheiro_da_pagina(moeda, m.expectativa), "somando ganhos e perdas"},
      {"Maior queda desde o topo <small class=\"apelido\">(drawdown)</small>",
       classe_ou_zero("neg", m.queda), dinheiro_da_pagina(moeda, m.queda),
       "o quanto devolveu do melhor momento até o pior"},
  };
  html += "<div class='kpis'>";
  for (const Kpi& k : kpis) anexar_kpi(html, k);
  html += "</div>";
}

// The whole card is skipped when `resumo_por_sessao` returns no rows.
void anexar_cartao_sessao(std::string& html, const Metricas& m, const FusoConta& fuso) {
  const std::vector<ResumoSessao> sessoes = resumo_por_sessao(m, fuso);
  // An empty summary means no card at all, not an empty one.
  if (sessoes.empty()) return;
  std::vector<LinhaBarra> linhas;
  linhas.reserve(sessoes.size());
  for (const ResumoSessao& s : sessoes) {
    linhas.push_back({rotulo_da_sessao(fuso, s.sessao), s.operacoes, s.resultado});
  }
  // The bars come first, then the time-zone note in the card's footer paragraph.
  anexar_preenchido(html, CARTAO_SESSAO, {barras_html(std::move(linhas)), nota_do_fuso(fuso)});
}

void anexar_cartao_semana(std::string& html, const Metricas& m) {
  std::vector<LinhaBarra> linhas;
  for (std::size_t i = 0; i < DIAS_DA_SEMANA.size(); ++i) {
    const ResumoGrupo& g = m.por_dia_semana[i];
    // Weekdays below `MIN_OPS_DIA_SEMANA` are dropped one by one, not the whole card.
    if (g.n >= MIN_OPS_DIA_SEMANA) {
      linhas.push_back({std::string(DIAS_DA_SEMANA[i]), g.n, g.resultado});
    }
  }
  // A single weekday has nothing to compare against. For example, Monday with 5 and Sunday with 6
  // gives a card, but Monday alone with 9 does not.
  if (linhas.size() < 2) return;
  anexar_preenchido(html, CARTAO_SEMANA, {barras_por_dia_da_semana(std::move(linhas))});
}

// The rows the statistics keep per day, days ascending; taken over, the statistics are done.
std::vector<OperacaoDia> tirar_linhas(Metricas& m) {
  // The rows are counted first so the vector allocates only once.
  std::size_t total = 0;
  for (const auto& [dia, d] : m.dias_detalhe) total += d.operacoes.size();
  std::vector<OperacaoDia> linhas;
  linhas.reserve(total);
  // Rows are moved out, so the day details of `m` are empty shells afterwards.
  for (auto& [dia, d] : m.dias_detalhe) {
    for (OperacaoDia& o : d.operacoes) linhas.push_back(std::move(o));
  }
  return linhas;
}

// Observations of the trader's own operations in the symbol, as one drawer tab.
std::string aba_do_ativo(std::span<const Operacao* const> do_ativo, const Metricas& m,
                         bool do_monitor, double saldo, const FechadasNosDias& fechadas,
                         std::string_view ativo, std::string_view de, std::string_view ate,
                         const std::string& moeda, const FusoConta& fuso) {
  // Operations with magic 0 count as the trader's own; they are only separated out for monitor
  // accounts.
  std::vector<const Operacao*> manuais;
  if (do_monitor) {
    for (const Operacao* op : do_ativo) {
      if (op->magic == 0) manuais.push_back(op);
    }
  }
  // A non-monitor account, or a symbol with no robot operation, reuses `m` instead of recomputing
  // it.
  const bool todas_manuais = !do_monitor || manuais.size() == do_ativo.size();
  const std::size_t n_manuais = todas_manuais ? do_ativo.size() : manuais.size();
  // The key joins the unescaped symbol and the two dates as given with '|'.
  const std::string chave = preencher("{0}|{1}|{2}", {ativo, de, ate});
  const std::string ativo_html = escapar_html(ativo);
  // No manual operation means no tips, only the robot sentence.
  if (n_manuais == 0) return aba_observacoes(chave, {}, preencher(VAZIO_SO_ROBOS, {ativo_html}));
  // The robots are set apart only when some of the asset's operations are theirs.
  const Sujeito& voce = todas_manuais ? SUJEITO_VOCE_SEM_ROBOS : SUJEITO_VOCE;
  // In the mixed case the metrics are recomputed over the manual operations alone, with the same
  // balance and closed days, and without day detail.
  std::vector<Dica> dicas =
      todas_manuais
          ? gerar_dicas(m, moeda, voce, fuso)
          : gerar_dicas(
                calcular_metricas(manuais, saldo,
                                  {DetalheDosDias::sem, nullptr, Medidas::todas, true, fechadas}),
                moeda, voce, fuso);
  // The count in the sentence is the number of manual operations, not every operation of the
  // symbol.
  return aba_observacoes(chave, dicas, preencher(VAZIO_COM_MANUAIS, {ativo_html, n_manuais}));
}

// `saldo_atual`: the account's balance as `saldo_conhecido` tells it; `indice`, its index of
// days when it is open.
ResultadoAtivo ativo_da_conta(const ContaCarregada& conta, const IndiceDeDias* indice,
                              double saldo_atual, std::string_view ativo, std::string_view de,
                              std::string_view ate, std::string_view hoje) {
  // An account without operations is refused before its currency or the dates are read.
  if (conta.operacoes.empty()) return recusa(std::string(SEM_OPERACOES));
  const std::string moeda = moeda_como_esta(conta.campos);

  // A sentence shows only what was understood: no date text that is no day, no symbol text
  // with a control character (a NUL, a line break: no symbol has one).
  if (!eh_dia_ou_vazio(de) || !eh_dia_ou_vazio(ate)) return recusa(std::string(DATAS_INVALIDAS));
  // Bytes below 0x20 and DEL are refused; the cast to unsigned keeps bytes of UTF-8 text from
  // reading as negative.
  if (std::any_of(ativo.begin(), ativo.end(),
                  [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }))
    return recusa(std::string(SEM_OPERACOES));

  // The symbol's operations in the period and the balance at its end, in one walk.
  // A day after today counts only in the whole history.
  const std::string fim = ate_hoje(ate, hoje);
  // The period runs from `de` to `fim`, which is `ate` as cut by `ate_hoje`, and not `ate` itself.
  const PeriodoDeDias periodo(de, fim);
  // Every operation of every symbol feeds the balance, so it is the whole account's balance at
  // `fim`.
  SaldoNoFim no_fim(fim);
  std::vector<const Operacao*> do_ativo;
  for (const Operacao& op : conta.operacoes) {
    const DiaDaOperacao dia = ler_dia_da_operacao(op);
    no_fim.somar(op, dia.texto);
    // The symbol comparison is byte for byte, so "eurusd" does not match "EURUSD".
    if (op.symbol == ativo && periodo.contem(dia.texto)) do_ativo.push_back(&op);
  }
  if (do_ativo.empty()) {
    // The sentence repeats `de` and `ate` as the user gave them, not `fim`.
    return recusa(preencher(SEM_OPERACAO_NO_PERIODO, {ativo, data_br(de), data_br(ate)}));
  }
  const double saldo = no_fim.saldo(saldo_atual);
  // `indice` is null for a loaded account and set for a prepared one.
  const FechadasNosDias fechadas = fechadas_da_conta(conta.operacoes, indice);
  // Day detail is requested here because `tirar_linhas` later takes its rows for the list.
  Metricas m = calcular_metricas(do_ativo, saldo,
                                 {DetalheDosDias::com, nullptr, Medidas::todas, true, fechadas});
  const FusoConta fuso = fuso_da_conta(conta);

  // The tab is built before `tirar_linhas` empties the day rows of `m`, which `gerar_dicas` may
  // read when every operation is manual.
  std::string aba =
      aba_do_ativo(do_ativo, m, conta.do_monitor, saldo, fechadas, ativo, de, ate, moeda, fuso);

  std::string html;
  // This outer div is closed at the end of the list; its attributes carry the escaped inputs.
  anexar_preenchido(html, "<div class='visao-ativo' data-ativo='{0}' data-de='{1}' data-ate='{2}'>",
                    {escapar_html(ativo), escapar_html(de), escapar_html(ate)});
  anexar_kpis(html, m, ativo, de, ate, moeda);
  // The curve card opened by `CURVA` is closed right after the curve.
  html += CURVA;
  html += curva_html(m.curva);
  html += "</div>";
  anexar_cartao_sessao(html, m, fuso);
  anexar_cartao_semana(html, m);

  ContextoPainel ctx;
  ctx.moeda = moeda;
  // The list gets a time zone derived from the symbol's own operations, while the cards use the
  // account-wide one.
  ctx.fuso = fuso_da_conta(conta, do_ativo);
  const std::vector<OperacaoDia> linhas = tirar_linhas(m);
  // The export target is "symbol-de-a-ate", for example EURUSD-2024-03-01-a-2024-03-31, built from
  // unescaped text.
  html +=
      tabela_operacoes(ctx, linhas, "", preencher("{0}-{1}-a-{2}", {ativo, de, ate}), TITULO_LISTA);
  html += "</div>";
  // The tab is appended after the block closes, so its template ends the answer.
  html += aba;

  ResultadoAtivo r;
  r.ok = true;
  r.html = std::move(html);
  // `n` counts every operation of the symbol in the period, robots included.
  r.n = do_ativo.size();
  return r;
}

}  // namespace

ResultadoAtivo montar_ativo(const ContaCarregada& conta, std::string_view ativo,
                            std::string_view de, std::string_view ate, std::string_view hoje) {
  // Without an index, the balance comes from the account's balance field checked against its
  // operations, using the program's parallel helper.
  return ativo_da_conta(
      conta, nullptr,
      saldo_conhecido(conta.operacoes, saldo_da_conta(conta.campos), &paralelo_do_programa()),
      ativo, de, ate, hoje);
}

ResultadoAtivo montar_ativo(const ContaPreparada& preparada, std::string_view ativo,
                            std::string_view de, std::string_view ate, std::string_view hoje) {
  // A prepared account already holds its index and its balance, so neither is computed again.
  return ativo_da_conta(preparada.conta(), &preparada.indice(), preparada.saldo(), ativo, de, ate,
                        hoje);
}

ResultadoAtivo analisar_ativo(std::string_view tipo, std::string_view valor, std::string_view ativo,
                              std::string_view de, std::string_view ate) {
  // `conta_aberta` yields either an error string, which becomes the refusal, or a prepared
  // account.
  auto aberta = conta_aberta(tipo, valor);
  if (auto* erro = std::get_if<std::string>(&aberta)) return recusa(std::move(*erro));
  // Today's date is passed here, so days after it are cut from the period.
  return montar_ativo(*std::get<std::shared_ptr<const ContaPreparada>>(aberta), ativo, de, ate,
                      data_de_hoje());
}

// The strings are moved out of `r`; the ordered JSON keeps the keys as ok, erro, html, n.
nlohmann::ordered_json serializar_resultado_ativo(ResultadoAtivo&& r) {
  nlohmann::ordered_json j;
  j["ok"] = r.ok;
  j["erro"] = std::move(r.erro);
  j["html"] = std::move(r.html);
  j["n"] = r.n;
  return j;
}

}  // namespace vuro
