/*
 * Builds the robot-mode page's HTML from per-robot metrics by filling fixed templates with
 * preencher and appending the pieces in page order. The vector overload turns a list of BlocoRobo
 * into a RobosDaPagina and hands it to the RobosDaPagina overload. That RobosDaPagina holds one
 * comparison row per robot, the first MAX_ROBOS_DETALHADOS robots as detailed cards, a merged
 * operations list capped at MAX_LINHAS_LISTA, and a callback that renders a day's per-robot cards.
 * The RobosDaPagina overload then assembles the drawer, header, period picker, calendar, table and
 * journal. Cards, table rows and the list read each robot's period metrics, while robos_do_dia
 * reads its full history.
 */
#include "painel/pagina_robo.hpp"

#include <cmath>
#include <map>

#include "formatacao.hpp"
#include "modelo.hpp"
#include "ordenacao.hpp"
#include "painel/barras.hpp"
#include "painel/calendario.hpp"
#include "painel/observacoes.hpp"
#include "painel/operacoes.hpp"
#include "painel/pagina_conta.hpp"
#include "painel/periodo.hpp"
#include "painel/visao_dia.hpp"

namespace vuro {

namespace {

// The whole page when no robot is counted: it has no drawer, table or journal, only the header
// button and a notice with a way back to the account.
constexpr std::string_view SEM_ROBOS =
    "<div class=\"topo\"><div><h1>Modo robô<button class=\"bt-robo on\" id=\"bt-robo\" "
    "title=\"Voltar para a conta inteira\" aria-label=\"Voltar para a conta "
    "inteira\">🤖<sup>?</sup></button></h1></div><div "
    "class=\"meta\">CADRIX Vuro</div></div><div class='aviso'><b>Sem operações por robô "
    "identificadas nesta conta.</b><br>Tudo o que está aqui foi aberto manualmente — o que é uma "
    "informação boa, não um problema.<div><button class='bt primario' "
    "id='bt-voltar-conta'>Voltar para a minha conta</button></div></div>";

// The placeholder numbers follow linha_de_comparacao's argument order, so the last cell shows {9},
// the drawdown amount, with {10}, its class.
constexpr std::string_view LINHA_COMPARACAO =
    "<tr><td><b>{0}</b><small>magic {1}</small></td><td>{2:n}</td><td class='{3}'>{4}</td>"
    "<td>{5:%}</td><td>{6}</td><td class='{7}'>{8}</td><td class='{10}'>{9}</td></tr>";

// {0} and {1} both receive the magic number, so the checkbox id and the label's for match and a
// click on the header toggles that robot's body. {4} is used twice, and {21}, the drawdown class,
// is the last argument passed.
constexpr std::string_view CARTAO_ROBO =
    "<div class='robo'><input type='checkbox' id='robo-{0}' class='chave-robo'><label "
    "class='robo-cab' for='robo-{1}'><span class='mais-robo'></span><span class='robo-tit'>{2} "
    "<small>magic {3}</small></span><span class='robo-resumo'>{4:n} {4|operação|operações} · "
    "{5:%} de acerto</span><span class='{6}'>{7}</span></label><div class='robo-corpo'><div "
    "class='kpis'><div class='kpi'><span>Operações</span><b>{8:n}</b><small>{9:n} {9|certa|certas} "
    "· {10:n} {10|errada|erradas}</small></div><div class='kpi'><span>Saldo médio por "
    "operação</span><b "
    "class='{11}'>{12}</b><small>somando ganhos e perdas</small></div><div class='kpi'><span>Maior "
    "queda desde o topo <small class=\"apelido\">(drawdown)</small></span><b "
    "class='{21}'>{13}</b><small>o quanto recuou no pior momento</small></div><div "
    "class='kpi'><span>Sequências</span><b>{14:n} / {15:n}</b><small>acertos / erros "
    "seguidos</small></div></div><div class='cartao curva-robo'>{16}</div><h4>Mês a mês</h4><div "
    "class='cartao'>{17}</div><h4>Por sessão do mercado</h4><div class='cartao'>{18}<p "
    "class='nota-fuso'>{19}</p></div><h4>Por ativo</h4><div class='cartao'>{20}</div></div></div>";

// Every label points at the one ver-dicas checkbox, so the puller, the veil and both close labels
// toggle the same drawer. {0} is the puller's text and {1} the observation cards.
constexpr std::string_view GAVETA =
    "<input type=\"checkbox\" id=\"ver-dicas\" class=\"chave-gaveta\"><label class=\"puxador\" "
    "for=\"ver-dicas\"><span class=\"seta\"></span>{0}</label><label class=\"veu\" "
    "for=\"ver-dicas\"></label><label class=\"fecha-lado\" for=\"ver-dicas\" title=\"Fechar as "
    "observações\" aria-hidden=\"true\">‹</label><aside class=\"gaveta\" aria-label=\"Observações "
    "sobre os robôs\"><label class=\"fecha-gaveta\" for=\"ver-dicas\" title=\"Fechar\">‹ "
    "fechar</label><h2>O que fazer agora</h2><p class=\"isencao\">As observações abaixo são "
    "geradas por <b>cálculo matemático e critérios de gestão de risco</b>, a partir do histórico "
    "desta conta e das especificações do analista credenciado. <b>Em nenhum momento constituem "
    "recomendação de investimento</b>, indicação de compra ou venda, ou promessa de "
    "resultado.</p><p class=\"nota-dicas\">Uma observação por robô — a mais relevante de cada "
    "um.</p>{1}</aside>";

// Wraps the calendar built in pagina_modo_robo; {0} is its output.
constexpr std::string_view MESES_ROBOS =
    "<div class=\"meses\">{0}</div><p class=\"nota-fuso nota-escolhe\">Clique num <b>dia com "
    "operação</b> para abrir a lista daquele dia no Diário dos robôs, logo abaixo. O período de "
    "análise se escolhe no botão aqui de cima.</p>";

// {9} and {10} are the optional session and asset sections, already rendered; either may be empty.
constexpr std::string_view FIGURAS =
    "<div class='kpis'><div class='kpi'><span>Lucro/prejuízo no período</span><b "
    "class='{0}'>{1}</b><small>{2}</small></div><div "
    "class='kpi'><span>Operações</span><b>{3:n}</b><small>{4:n} {4|certa|certas} · {5:n} "
    "{5|errada|erradas}</small></div><div "
    "class='kpi'><span>Taxa de acerto</span><b>{6:%}</b><small>somando todos os "
    "robôs</small></div><div class='kpi'><span>Saldo médio por operação</span><b "
    "class='{7}'>{8}</b><small>somando ganhos e perdas</small></div></div>{9}{10}";

// The journal around the day views, the figures, the list and the cards; the day views can
// run to hundreds of megabytes, so the pieces are appended rather than copied into a template.
constexpr std::string_view DIARIO_ABRE =
    "<section class=\"diario robos-diario\"><div class=\"topo-diario\"><h2 "
    "class=\"h2-diario\">Diário dos robôs</h2></div><div class=\"abas-visao\" "
    "id=\"abas-visao\"><button type=\"button\" class=\"aba-visao on\" "
    "data-visao=\"geral\">Geral</button></div><div class=\"visoes\" id=\"visoes\">";
// Opened after the day views, so the figures, list and cards sit in the general view.
constexpr std::string_view DIARIO_GERAL = "<div class=\"visao-geral\">";
// Closes, in order, the general view, the visoes container opened by DIARIO_ABRE, and the section.
constexpr std::string_view DIARIO_FECHA = "</div></div></section>";

// {0} is the period selector placed inside the h1; {4} is the total robot count, not only the
// detailed ones.
constexpr std::string_view TOPO =
    "<div class=\"topo\"><div><h1>Modo robô<button class=\"bt-robo on\" id=\"bt-robo\" "
    "title=\"Voltar para a conta inteira\" aria-label=\"Voltar para a conta "
    "inteira\">🤖<sup>?</sup></button>{0}</h1><div "
    "class=\"meta\">"
    "{1} · {2} · {3} · {4:n} {4|robô identificado|robôs identificados}</div></div><div "
    "class=\"meta\">CADRIX Vuro</div></div>";

// {0} receives caixa_periodo's output next to the month arrows.
constexpr std::string_view LINHA_PERIODO =
    "<h2 class=\"h2-nav h2-so-nav\">Selecionar período:<span class=\"nav-meses\"><button "
    "class=\"setinha\" id=\"mes-ant\" title=\"Dois meses anteriores\" aria-label=\"Dois meses "
    "anteriores\">‹</button><button class=\"setinha\" id=\"mes-prox\" title=\"Dois meses "
    "seguintes\" aria-label=\"Dois meses seguintes\">›</button>{0}</span><label "
    "class=\"filtro-periodo\" for=\"so-periodo\"><input type=\"checkbox\" id=\"so-periodo\"> "
    "Destacar só o período selecionado</label></h2>";

// The table around every robot's row: a long list of robots is appended, not copied into a
// template.
constexpr std::string_view TABELA_ABRE =
    "<h2>Comparação entre os robôs</h2><div class=\"cartao tw\"><table "
    "class=\"tab-robos\"><thead><tr><th>Robô</th><th>Operações</th><th>Lucro/prejuízo</th><th>"
    "Acerto</th><th>Ganha ÷ perde</th><th>Por operação</th><th>Maior "
    "queda</th></tr></thead><tbody>";
// {0} is the SO_NA_TABELA note, or empty when every robot has a card.
constexpr std::string_view TABELA_FECHA =
    "</tbody></table><p class='nota-fuso'>Ordenados do que mais "
    "custou para o que mais rendeu. <b>Ganha ÷ perde</b> abaixo de 1,00 significa que o robô "
    "devolveu mais do que ganhou.</p>{0}</div>";

// {0} is the number of detailed robots and {1} the number shown only in the table.
constexpr std::string_view SO_NA_TABELA =
    "<p class='nota-fuso'>Os cartões do diário e as observações mostram só os {0:n} primeiros "
    "robôs da tabela; {1|o outro aparece|os outros {1:n} aparecem} só aqui.</p>";

// Ids combine the escaped day with the magic number, so the same robot's card on different days
// gets distinct checkbox ids.
constexpr std::string_view CARTAO_ROBO_DO_DIA =
    "<div class='robo'><input type='checkbox' id='robo-{0}-{1}' class='chave-robo'><label "
    "class='robo-cab' for='robo-{0}-{2}'><span class='mais-robo'></span><span "
    "class='robo-tit'>{3} <small>magic {4}</small></span><span class='robo-resumo'>{5:n} "
    "{5|operação|operações} · {6:%} de acerto · média {7}</span><span "
    "class='{8}'>{9}</span></label><div "
    "class='robo-corpo'>{10}</div></div>";

// "mar/25"; a key that is no month of the calendar keeps its own text.
std::string rotulo_do_mes(const std::string& chave) {
  // mes is 1-based, hence the -1 index into NOMES_MESES. The label is the first three characters
  // of the name and the year modulo 100, e.g. 2025 gives 25.
  const auto am = mes_do_calendario(chave);
  if (!am) return chave;
  return preencher(
      "{0}/{1}", {NOMES_MESES[static_cast<std::size_t>(am->mes - 1)].substr(0, 3), am->ano % 100});
}

std::string fator_da_tabela(double f) {
  // A non-finite factor, infinite or NaN, shows as a dash instead of a number.
  if (!std::isfinite(f)) return "—";
  return preencher("{0:,2}", {f});
}

// The shared card vocabulary, with the robot's name (escaped) before the title.
std::string cartao_de_observacao(const BlocoRobo& b) {
  // A control byte stands in for the title so the shared renderer's heading can be found and
  // replaced as a whole.
  constexpr std::string_view MARCA = "\x01";
  // Requires at least one dica; the caller checks this. Only the first one is rendered.
  Dica d = b.dicas.front();
  const std::string titulo = texto_de_observacao(d.titulo);
  d.titulo = MARCA;
  // Renders through the shared card code so the observation looks like the account page's cards.
  std::string html = cartoes_dicas({&d, 1}, "");
  const std::string h3 = "<h3>" + std::string(MARCA) + "</h3>";
  const auto onde = html.find(h3);
  // Only the first matching heading is replaced. If the renderer does not emit exactly <h3> plus
  // the marker, the marker stays in the HTML.
  if (onde != std::string::npos)
    html.replace(onde, h3.size(), "<h3>" + escapar_html(b.nome) + " — " + titulo + "</h3>");
  return html;
}

// Uses metricas_periodo only. Month and asset bars follow the maps' iteration order, and each
// argument's position must match the template's number.
std::string cartao_do_robo(const BlocoRobo& b, const ContextoPainel& contexto) {
  const Metricas& m = b.metricas_periodo;
  std::vector<LinhaBarra> meses, ativos;
  for (const auto& [chave, g] : m.por_mes)
    meses.push_back({rotulo_do_mes(chave), g.n, g.resultado});
  for (const auto& [ativo, g] : m.por_ativo) ativos.push_back({ativo, g.n, g.resultado});
  return preencher(CARTAO_ROBO, {b.magic,
                                 b.magic,
                                 escapar_html(b.nome),
                                 b.magic,
                                 m.n,
                                 taxa_de_acerto(m.ganhos, m.n),
                                 classe_do_sinal(m.resultado),
                                 dinheiro_da_pagina(contexto.moeda, m.resultado),
                                 m.n,
                                 m.ganhos,
                                 m.perdas,
                                 classe_do_sinal(m.expectativa),
                                 dinheiro_da_pagina(contexto.moeda, m.expectativa),
                                 dinheiro_da_pagina(contexto.moeda, m.queda),
                                 m.maior_seq_ganhos,
                                 m.maior_seq_perdas,
                                 curva_html(m.curva),
                                 barras_html(std::move(meses)),
                                 barras_html(linhas_de_sessao(m, contexto.fuso)),
                                 nota_do_fuso(contexto.fuso),
                                 barras_html(std::move(ativos)),
                                 classe_ou_zero("neg", m.queda)});
}

std::string figuras_gerais(const Metricas& m, const ContextoPainel& contexto) {
  // No operations in the period yields an empty string, which counts as having no figures when
  // pagina_modo_robo decides whether to open the journal.
  if (m.n == 0) return {};
  std::string sessoes;
  // The session section is added only when linhas_de_sessao returns rows.
  if (std::vector<LinhaBarra> linhas = linhas_de_sessao(m, contexto.fuso); !linhas.empty())
    sessoes = preencher(
        "<h4>Por sessão do mercado</h4><div class='cartao'>{0}<p class='nota-fuso'>{1}</p></div>",
        {barras_html(std::move(linhas)), nota_do_fuso(contexto.fuso)});
  std::string ativos;
  // A single asset gets a sentence instead of a one-bar chart, e.g. one asset with 1 operation
  // takes the singular wording; with no assets the section is left out.
  if (m.por_ativo.size() == 1) {
    const auto& [ativo, g] = *m.por_ativo.begin();
    ativos = preencher(
        "<p class='nota-fuso'>{0|A única operação dos robôs no período foi|Todas as {0:n} "
        "operações "
        "dos robôs no período foram} no <b>{1}</b>.</p>",
        {g.n, escapar_html(ativo)});
  } else if (m.por_ativo.size() > 1) {
    std::vector<LinhaBarra> linhas;
    for (const auto& [ativo, g] : m.por_ativo) linhas.push_back({ativo, g.n, g.resultado});
    ativos = preencher("<h4>Por ativo</h4><div class='cartao'>{0}</div>",
                       {barras_html(std::move(linhas))});
  }
  return preencher(
      FIGURAS,
      {classe_do_sinal(m.resultado), dinheiro_da_pagina(contexto.moeda, m.resultado),
       escapar_html(contexto.texto_periodo), m.n, m.ganhos, m.perdas, taxa_de_acerto(m.ganhos, m.n),
       classe_do_sinal(m.expectativa), dinheiro_da_pagina(contexto.moeda, m.expectativa),
       std::move(sessoes), std::move(ativos)});
}

}  // namespace

// Keeps just the six figures a comparison row needs, so rows can be built without keeping whole
// Metricas.
LinhaDoRobo linha_do_robo(const Metricas& m) {
  return {m.n, m.ganhos, m.resultado, m.fator_lucro, m.expectativa, m.queda};
}

std::string linha_de_comparacao(const LinhaDoRobo& l, std::string_view nome, std::int64_t magic,
                                const ContextoPainel& contexto) {
  return preencher(LINHA_COMPARACAO,
                   {escapar_html(nome), magic, l.n, classe_do_sinal(l.resultado),
                    dinheiro_da_pagina(contexto.moeda, l.resultado), taxa_de_acerto(l.ganhos, l.n),
                    fator_da_tabela(l.fator_lucro), classe_do_sinal(l.expectativa),
                    dinheiro_da_pagina(contexto.moeda, l.expectativa),
                    dinheiro_da_pagina(contexto.moeda, l.queda), classe_ou_zero("neg", l.queda)});
}

// Merges the robots' day tables like a k-way merge, relying on each table yielding its days in the
// order dia_antes defines. An empty span or all-empty tables give an empty list.
std::vector<OperacaoDia> operacoes_dos_robos(std::span<const PorDia<DiaResumo>* const> dias) {
  using Dias = PorDia<DiaResumo>;
  // The days are walked from the earliest across the robots' tables, and the walk stops when
  // the list is full.
  std::vector<Dias::const_iterator> proximo;
  for (const Dias* d : dias) proximo.push_back(d->begin());
  auto fim = [&](std::size_t i) { return proximo[i] == dias[i]->end(); };
  std::vector<OperacaoDia> lista;
  // Reused across days so its capacity carries over.
  std::vector<OperacaoDia> linhas;
  while (lista.size() < MAX_LINHAS_LISTA) {
    const std::string* dia = nullptr;
    for (std::size_t i = 0; i < dias.size(); ++i)
      if (!fim(i) && (!dia || dia_antes(proximo[i]->first, *dia))) dia = &proximo[i]->first;
    // Every table is exhausted, so the merge ends before the cap.
    if (!dia) break;
    const std::string hoje = *dia;
    linhas.clear();
    // Rows of earlier robots first within a day, then in time order.
    for (std::size_t i = 0; i < dias.size(); ++i) {
      // Each table whose head is today's day contributes its rows and advances one step, including
      // days whose operacoes are empty.
      if (fim(i) || proximo[i]->first != hoje) continue;
      const auto& ops = proximo[i]->second.operacoes;
      linhas.insert(linhas.end(), ops.begin(), ops.end());
      ++proximo[i];
    }
    ordenar_por_horario(linhas);
    for (OperacaoDia& l : linhas) {
      // The cap can cut a day partway: with 3 slots left and 5 rows that day, only the first 3
      // after sorting are kept.
      if (lista.size() >= MAX_LINHAS_LISTA) break;
      lista.push_back(std::move(l));
    }
  }
  return lista;
}

std::string pagina_modo_robo(const ContextoPainel& contexto, const RobosDaPagina& robos,
                             const Metricas& historico_robos, const Metricas& periodo_robos,
                             VisoesDosDias onde) {
  // Returns before any other section is built.
  if (robos.quantos == 0) return std::string(SEM_ROBOS);

  std::string cartoes, observacoes;
  std::size_t n_observacoes = 0;
  // Only the detailed robots get cards and observations. n_observacoes counts robots that have at
  // least one dica, not the dicas themselves.
  for (const BlocoRobo& b : robos.detalhados) {
    if (!b.dicas.empty()) {
      observacoes += cartao_de_observacao(b);
      ++n_observacoes;
    }
    cartoes += cartao_do_robo(b, contexto);
  }
  const std::string gaveta = preencher(
      GAVETA, {rotulo_de_observacoes(n_observacoes),
               n_observacoes == 0
                   ? std::string("<p class='vazio'>Ainda juntando dados sobre estes robôs.</p>")
                   : std::move(observacoes)});
  // Unsigned difference that relies on detalhados never being larger than quantos, e.g. 12 robots
  // with 8 detailed gives 4 and the note; 0 gives no note.
  const std::size_t so_na_tabela = robos.quantos - robos.detalhados.size();
  const std::string nota_da_tabela =
      so_na_tabela ? preencher(SO_NA_TABELA, {robos.detalhados.size(), so_na_tabela})
                   : std::string();

  // Day views, list and figures get the robot-mode copy; the starting point, calendar and header
  // use the original context.
  ContextoPainel contexto_robos = contexto;
  contexto_robos.modo_robos = true;
  const std::string inicio = inicio_do_recorte(historico_robos, contexto);
  const std::string visoes =
      visoes_dos_dias(historico_robos, contexto_robos, robos.robos_do_dia, onde);
  const std::string lista =
      tabela_operacoes(contexto_robos, robos.operacoes, "", "robos", "Operações dos robôs");
  const std::string figuras = figuras_gerais(periodo_robos, contexto_robos);
  // The journal appears only if the day views, list or figures have content. The cards are
  // appended only inside it, so without those three they are not on the page.
  const bool com_diario = !visoes.empty() || !lista.empty() || !figuras.empty();
  const std::string meses =
      preencher(MESES_ROBOS, {calendario(historico_robos, inicio, contexto.hoje)});

  std::size_t tamanho_das_linhas = 0;
  for (const std::string& l : robos.linhas) tamanho_das_linhas += l.size();
  std::string html;
  // Sums the large pieces plus 64 KiB of room for the header, table frame and templates, so the
  // appends below rarely reallocate.
  html.reserve(gaveta.size() + meses.size() + tamanho_das_linhas + visoes.size() + lista.size() +
               figuras.size() + cartoes.size() + 65536);
  html += gaveta;
  html += preencher(TOPO, {seletor_periodo(contexto.dias), escapar_html(quem_e_a_conta(contexto)),
                           escapar_html(contexto.corretora), escapar_html(contexto.texto_periodo),
                           robos.quantos});
  html += preencher(LINHA_PERIODO, {caixa_periodo(contexto.dias)});
  html += meses;
  html += TABELA_ABRE;
  // linhas may be one concatenated string or many; they are appended in order.
  for (const std::string& l : robos.linhas) html += l;
  html += preencher(TABELA_FECHA, {nota_da_tabela});
  if (com_diario) {
    html += DIARIO_ABRE;
    html += visoes;
    html += DIARIO_GERAL;
    html += figuras;
    html += lista;
    html += cartoes;
    html += DIARIO_FECHA;
  }
  return html;
}

std::string pagina_modo_robo(const ContextoPainel& contexto, const std::vector<BlocoRobo>& blocos,
                             const Metricas& historico_robos, const Metricas& periodo_robos,
                             VisoesDosDias onde) {
  RobosDaPagina robos;
  robos.quantos = blocos.size();
  std::vector<const PorDia<DiaResumo>*> dias;
  // A single string receives every row; the reference stays valid because nothing else is added to
  // robos.linhas.
  std::string& linhas = robos.linhas.emplace_back();
  for (const BlocoRobo& b : blocos) {
    // Rows follow blocos order; this overload does not sort them.
    linhas += linha_de_comparacao(linha_do_robo(b.metricas_periodo), b.nome, b.magic, contexto);
    dias.push_back(&b.metricas_periodo.dias_detalhe);
  }
  // A view into blocos, which outlives this call, holding at most MAX_ROBOS_DETALHADOS robots.
  robos.detalhados = std::span(blocos).first(std::min(blocos.size(), MAX_ROBOS_DETALHADOS));
  // The list draws on every robot's period days, not only the detailed ones.
  robos.operacoes = operacoes_dos_robos(dias);
  ContextoPainel contexto_robos = contexto;
  contexto_robos.modo_robos = true;
  // Captures the local contexto_robos and blocos by reference, so this callback must not be used
  // after this function returns.
  robos.robos_do_dia = [&](std::string_view dia) {
    return robos_do_dia(dia, contexto_robos, blocos);
  };
  return pagina_modo_robo(contexto, robos, historico_robos, periodo_robos, onde);
}

std::string robos_do_dia(std::string_view dia, const ContextoPainel& contexto,
                         const std::vector<BlocoRobo>& blocos) {
  std::string cartoes;
  for (const BlocoRobo& b : blocos) {
    // Reads the full history rather than the period, so a day is found even outside the selected
    // period.
    const auto& detalhe = b.metricas_historico.dias_detalhe;
    const auto it = detalhe.find(std::string(dia));
    // Skips robots with no entry, or no rows, for the day.
    if (it == detalhe.end() || it->second.operacoes.empty()) continue;
    const DiaResumo& r = it->second;
    // Clamping to 1 avoids division by zero. For example, 3 wins in 4 operations passes 75, and a
    // result of 200 gives an average of 50.
    const double n1 = static_cast<double>(std::max<std::uint64_t>(r.n, 1));
    cartoes += preencher(
        CARTAO_ROBO_DO_DIA,
        {escapar_html(dia), b.magic, b.magic, escapar_html(b.nome), b.magic, r.n,
         static_cast<double>(r.ganhos) * 100 / n1,
         dinheiro_da_pagina(contexto.moeda, r.resultado / n1), classe_do_sinal(r.resultado),
         dinheiro_da_pagina(contexto.moeda, r.resultado),
         tabela_operacoes(contexto, r.operacoes, dia, "", "Operações deste robô no dia")});
  }
  // Empty when no robot traded that day, so the caller can omit the heading as well.
  if (cartoes.empty()) return {};
  return "<h4 class='h4-robos-dia'>Por robô, neste dia</h4>" + cartoes;
}

}  // namespace vuro
