/*
 * Builds the HTML of each day's view. `visao_do_dia` walks `metricas.dias_detalhe` and calls
 * `visao_de_um_dia` once per day. That call fills `VISAO` with the day's figures, then appends the
 * session bars, the symbol block, the operations table and the caller's extra block, in that
 * order. The helpers return an empty string when they have nothing to show, so their slot in the
 * template simply disappears. `visoes_dos_dias` picks between these full views and bare markers
 * taken from `metricas.dias`, which carry the same class and `data-dia` attribute.
 */
#include "painel/visao_dia.hpp"

#include <algorithm>
#include <array>
#include <vector>

#include "datas.hpp"
#include "formatacao.hpp"
#include "metricas/metricas.hpp"
#include "modelo.hpp"
#include "painel/barras.hpp"
#include "painel/operacoes.hpp"

namespace vuro {

namespace {

// `{n|a|b}` picks the singular or the plural by the value, as in "1 certa" but "349 certas".
// `{7:%}` gets a value already multiplied by 100 and shows it rounded, so 1/3 shows as "33%".
// Slots 10 to 13 take whole blocks, and any of them may be empty.
constexpr std::string_view VISAO =
    "<div class='visao-dia' data-dia='{0}'><div class='kpis'><div class='kpi'><span>Lucro/prejuízo "
    "do dia</span><b class='{1}'>{2}</b><small>{3}</small></div><div "
    "class='kpi'><span>Operações</span><b>{4:n}</b><small>{5:n} {5|certa|certas} · {6:n} "
    "{6|errada|erradas}</small></div><div "
    "class='kpi'><span>Acerto no dia</span><b>{7:%}</b><small>no período todo é outra "
    "conta</small></div><div class='kpi'><span>Saldo médio por operação</span><b "
    "class='{8}'>{9}</b><small>média do dia</small></div></div>{10}{11}{12}{13}</div>";

std::string bloco_de_sessoes(const DiaResumo& dia, const FusoConta& fuso) {
  // Without the server's offset the sessions cannot be placed, so the day gets no session block at
  // all.
  if (!fuso.tem_fuso_servidor) return {};
  // Each group's index is its `Sessao` value, which is why the loop below casts `s` back to
  // `Sessao`.
  const std::array<ResumoGrupo, 3> sessoes =
      totais_por_sessao(dia.por_sessao, dia.por_hora, registros_menos_utc_min(fuso));
  std::vector<LinhaBarra> linhas;
  for (std::size_t s = 0; s < sessoes.size(); ++s) {
    // A session with no trades gets no bar, so a day traded in one session shows one bar.
    if (sessoes[s].n == 0) continue;
    const auto sessao = static_cast<Sessao>(s);
    // The hours the computer's clock showed for it that day.
    const std::optional<RelogioDaSessao>& relogio = dia.relogio_da_sessao[s];
    // The day's own clock hours label the bar only when that day has them and both offset flags
    // hold. Otherwise the label comes from the account's offset alone.
    linhas.push_back({relogio && fuso.registros_no_relogio_local && fuso.tem_servidor_menos_local
                          ? rotulo_da_sessao(sessao, relogio->inicio, relogio->fim)
                          : rotulo_da_sessao(fuso, sessao),
                      sessoes[s].n, sessoes[s].resultado});
  }
  // Reached when every session had zero trades.
  if (linhas.empty()) return {};
  return preencher("<h4>Por sessão do mercado</h4><div class='cartao'>{0}</div>",
                   {barras_html(std::move(linhas))});
}

std::string bloco_de_ativos(const DiaResumo& dia) {
  // A single symbol gets one sentence instead of a one-bar chart. The wording follows `grupo.n`:
  // "A única operação do dia foi" for 1, and "Todas as 3 operações do dia foram" for 3.
  if (dia.por_ativo.size() == 1) {
    const auto& [ativo, grupo] = *dia.por_ativo.begin();
    return preencher(
        "<p class='nota-fuso'>{0|A única operação do dia foi|Todas as {0:n} operações do dia "
        "foram} "
        "no <b>{1}</b>.</p>",
        {grupo.n, escapar_html(ativo)});
  }
  std::vector<LinhaBarra> linhas;
  // Bars follow the iteration order of `por_ativo`.
  for (const auto& [ativo, grupo] : dia.por_ativo)
    linhas.push_back({ativo, grupo.n, grupo.resultado});
  return preencher("<h4>Por ativo</h4><div class='cartao'>{0}</div>",
                   {barras_html(std::move(linhas))});
}

}  // namespace

std::string visao_de_um_dia(std::string_view dia, const DiaResumo& r,
                            const ContextoPainel& contexto, const BlocoDoDia& bloco_extra) {
  const std::string moeda = escapar_html(contexto.moeda);
  // The count is clamped to 1 so that a day with no trades divides by 1, not by 0, and its average
  // and hit rate come out as 0.
  const double n1 = static_cast<double>(std::max<std::uint64_t>(r.n, 1));
  const double media = r.resultado / n1;
  // The hit rate divides wins by every trade, break-even ones included. Wins 1 of 3 gives 33.3,
  // and a net of 20 over 3 gives an average of 6.67. The table is cut with the day as both limits,
  // and an empty hook adds nothing.
  return preencher(VISAO, {escapar_html(dia), classe_do_sinal(r.resultado),
                           moeda + " " + formatar_dinheiro(r.resultado), escapar_html(data_br(dia)),
                           r.n, r.ganhos, r.perdas, static_cast<double>(r.ganhos) * 100 / n1,
                           classe_do_sinal(media), moeda + " " + formatar_dinheiro(media),
                           bloco_de_sessoes(r, contexto.fuso), bloco_de_ativos(r),
                           tabela_operacoes(contexto, r.operacoes, dia, dia, "Operações do dia"),
                           bloco_extra ? bloco_extra(dia) : std::string()});
}

std::string visao_do_dia(const Metricas& metricas, const ContextoPainel& contexto,
                         const BlocoDoDia& bloco_extra) {
  std::string html;
  // The hook runs once per day, in the order of `dias_detalhe`, always after that day's table.
  for (const auto& [dia, r] : metricas.dias_detalhe)
    html += visao_de_um_dia(dia, r, contexto, bloco_extra);
  return html;
}

std::string marcadores_dos_dias(const Metricas& metricas) {
  std::string html;
  // 48 bytes per day is a rough size for one marker.
  html.reserve(metricas.dias.size() * 48);
  // Markers come from `metricas.dias`, whereas full views come from `dias_detalhe`.
  for (const auto& [dia, g] : metricas.dias)
    anexar_preenchido(html, "<div class='visao-dia' data-dia='{0}'></div>", {escapar_html(dia)});
  return html;
}

std::string visoes_dos_dias(const Metricas& metricas, const ContextoPainel& contexto,
                            const BlocoDoDia& bloco_extra, VisoesDosDias onde) {
  return onde == VisoesDosDias::na_pagina ? visao_do_dia(metricas, contexto, bloco_extra)
                                          : marcadores_dos_dias(metricas);
}

std::string bloco_vazio_do_dia(std::string_view) {
  return {};
}

}  // namespace vuro
