/*
 * Builds the account page as one HTML document: the head, both style sheets, the PAGINA template
 * filled by position from a list of values, then the footer. Each helper in the anonymous
 * namespace yields one slot. The optional KPI cards (return, profit factor, risk) and the drawdown
 * explanation return an empty string when their data is missing, so their slot vanishes. The
 * weekday, symbol and origin helpers turn the metrics' groups into bar rows. The cards read the
 * period's metrics, while the calendar and the day views read the history's metrics when the
 * context carries them.
 */
#include "painel/pagina_conta.hpp"

#include <cmath>

#include "formatacao.hpp"
#include "modelo.hpp"
#include "ordenacao.hpp"
#include "painel/calendario.hpp"
#include "painel/estilo_painel.hpp"
#include "painel/observacoes.hpp"
#include "painel/periodo.hpp"
#include "painel/visao_dia.hpp"
#include "sessoes.hpp"

namespace vuro {

namespace {

// Opens the document up to the <style> tag; the two style sheets are appended between it and
// ABRE_CORPO.
constexpr std::string_view CABECA =
    "<!doctype html>\n"
    "<html lang=\"pt-BR\">\n"
    "<head>\n"
    "<meta charset=\"utf-8\">\n"
    "<meta name=\"viewport\" content=\"width=device-width,initial-scale=1\">\n"
    "<meta name=\"color-scheme\" content=\"light dark\">\n"
    "<title>Minha conta — CADRIX Vuro</title>\n"
    "<style>\n";

// Also opens the wrap div that the closing markup of RODAPE ends, so the two must be used as a
// pair.
constexpr std::string_view ABRE_CORPO = "</style>\n</head>\n<body><div class=\"wrap\">\n";

// The frame ({0}–{16}) and the general view ({17}–{40}).
constexpr std::string_view PAGINA =
    "<div class=\"topo\">\n"
    "<div><h1>{0}<button class=\"bt-robo{1}\" id=\"bt-robo\" "
    "title=\"{2}\" aria-label=\"{2}\">🤖<sup>?</sup></button>{3}</h1>\n"
    "<div class=\"meta\">{4} · {5} · {6} · {7}</div></div>\n"
    "<div class=\"meta\">CADRIX Vuro</div>\n"
    "</div>\n"
    "<input type=\"checkbox\" id=\"ver-dicas\" class=\"chave-gaveta\">\n"
    "<label class=\"puxador\" for=\"ver-dicas\"><span class=\"seta\"></span>{8}</label>\n"
    "<label class=\"veu\" for=\"ver-dicas\"></label>\n"
    "<label class=\"fecha-lado\" for=\"ver-dicas\" title=\"Fechar as observações\" "
    "aria-hidden=\"true\">‹</label>\n"
    "<aside class=\"gaveta\" aria-label=\"Observações sobre esta conta\">\n"
    "<label class=\"fecha-gaveta\" for=\"ver-dicas\" title=\"Fechar as observações\">‹ "
    "fechar</label>\n"
    "<h2>O que fazer agora</h2>\n"
    "<p class=\"isencao\">As observações abaixo são geradas por <b>cálculo matemático e critérios "
    "de gestão de risco</b>,\n"
    "a partir do histórico desta conta e das especificações do analista credenciado. <b>Em nenhum "
    "momento constituem\n"
    "recomendação de investimento</b>, indicação de compra ou venda, ou promessa de "
    "resultado.</p>\n"
    "<p class=\"obs-escopo\"></p>\n"
    "<div class=\"obs-corpo\">{9}\n  {10}</div>\n"
    "</aside>\n"
    "{11}<div class=\"hero\"><span class=\"farol {12}\"></span><p>{13}</p></div>\n"
    "<h2 class=\"h2-nav h2-so-nav\">Selecionar período:<span class=\"nav-meses\">"
    "<button class=\"setinha\" id=\"mes-ant\" title=\"Dois meses anteriores\" aria-label=\"Dois "
    "meses anteriores\">‹</button><button class=\"setinha\" id=\"mes-prox\" title=\"Dois meses "
    "seguintes\" aria-label=\"Dois meses seguintes\">›</button>{14}</span>"
    "<label class=\"filtro-periodo\" for=\"so-periodo\"><input type=\"checkbox\" "
    "id=\"so-periodo\"> "
    "Destacar só o período selecionado</label></h2>\n"
    "<div class=\"meses\">{15}</div>\n"
    "<section class=\"diario\">\n"
    "<div class=\"topo-diario\"><h2 class=\"h2-diario\">Diário do Trader</h2>"
    "<span class=\"acoes-diario\" id=\"acoes-diario\"></span></div>\n"
    "<div class=\"abas-visao\" id=\"abas-visao\"><button type=\"button\" class=\"aba-visao on\" "
    "data-visao=\"geral\">Geral</button></div>\n"
    "<div class=\"visoes\" id=\"visoes\">{16}<div class=\"visao-geral\">\n"
    "<div class=\"kpis\">\n"
    "<div class=\"kpi\"><span>Lucro/prejuízo no período</span><b class=\"{17}\">{18}</b>\n"
    "<small>{19:n} {19|operação|operações}</small></div>\n"
    "{20}\n"
    "{21}\n"
    "<div class=\"kpi\"><span>Taxa de acerto</span><b>{22:%}</b>\n"
    "<small>{23:n} {23|certa|certas} · {24:n} {24|errada|erradas}</small></div>\n"
    "<div class=\"kpi\"><span>Quando ganha, leva</span><b class=\"{40}\">{25}</b>\n"
    "<small>{26}</small></div>\n"
    "<div class=\"kpi\"><span>Saldo médio por operação</span><b class=\"{27}\">{28}</b>\n"
    "<small>somando ganhos e perdas</small></div>\n"
    "{29}\n"
    "<div class=\"kpi\"><span>Sequências</span><b>{30:n} / {31:n}</b>\n"
    "<small>maior sequência de acertos / de erros</small></div>\n"
    "{32}\n"
    "</div>\n"
    "<h2>Como o lucro/prejuízo evoluiu</h2>\n<div class=\"cartao\">{33}{34}</div>\n"
    "<h2>Por sessão do mercado</h2>\n<div class=\"cartao\">{35}<p "
    "class=\"nota-fuso\">{36}</p></div>\n"
    "<h2>Por dia da semana</h2>\n<div class=\"cartao\">{37}</div>\n"
    "<h2>Por ativo</h2>\n<div class=\"cartao\">{38}</div>\n"
    "<h2>Você ou robô</h2>\n<div class=\"cartao\">{39}</div>\n"
    "</div>\n"
    "</div>\n"
    "</section>\n";

// {0} and {1} take the footer profile and domain.
constexpr std::string_view RODAPE =
    "<div class=\"rodape\"><div><span class=\"marca\">Orvanel</span> · {0} · {1}</div>"
    "<div>Seus dados não saem deste computador.</div></div>\n"
    "</div></body>\n"
    "</html>\n";

// Filled into slot {11} only when the data came from a terminal report.
constexpr std::string_view AVISO_RELATORIO =
    "<div class='aviso'>Este arquivo não identifica quais operações foram de robô. Os números "
    "abaixo podem misturar o que você operou com o que um robô operou — conecte pelo MetaTrader "
    "para separar.</div>";

// {2} adds the words about money put in, and is filled only when aportes reach 0,005.
constexpr std::string_view CARTAO_RETORNO =
    "<div class=\"kpi\"><span>Retorno no período</span><b class=\"{0}\">{1}</b><small>sobre o "
    "capital do início do período{2}</small></div>";
constexpr std::string_view CARTAO_FATOR =
    "<div class=\"kpi\"><span>Fator de lucro</span><b "
    "class=\"{0}\">{1}</b><small>{2}</small></div>";
// {1} takes the escaped currency, {2} the amount formatted without it, and {3} its class.
constexpr std::string_view CARTAO_QUEDA =
    "<div class=\"kpi\"><span>{0}</span><b class=\"{3}\">{1} {2}</b><small>o quanto a conta "
    "devolveu do melhor momento até o pior</small></div>";
constexpr std::string_view NOME_QUEDA =
    "Maior queda desde o topo <small class=\"apelido\">(drawdown)</small>";
constexpr std::string_view CARTAO_RISCO =
    "<div class=\"kpi\"><span>Risco por operação</span><b>{0}</b><small>{1}</small></div>";
constexpr std::string_view CARTAO_R =
    "<div class=\"kpi\"><span>Retorno por risco</span><b class=\"{0}\">{1}×</b><small>cada "
    "operação devolve isso do que arriscou</small></div>";
constexpr std::string_view CARTAO_RUINA =
    "<div class=\"kpi\"><span>Risco de perder metade</span><b class=\"{0}\">{1:%}</b><small>"
    "mantendo este tamanho de aposta</small></div>";
// {1} and {2} may both be empty: the share of accumulated profit and the recovery sentence are
// each left out when unknown.
constexpr std::string_view EXPLICA_QUEDA =
    "<p class='explica'><b>O que é “maior queda desde o topo”</b> (o mercado chama de "
    "<i>drawdown</i>): é a maior distância entre um pico da linha acima e o fundo que veio depois "
    "dele. Não é o prejuízo do período — é o quanto a conta chegou a <b>devolver</b> do melhor "
    "momento até o pior. Aqui foram <b>{0}</b>{1}.{2} É o número que mede o susto, e susto é o que "
    "faz a maioria desistir no meio do caminho.</p>";

// Returns nothing without operations or without a positive starting balance and base; the `!(x >
// 0)` form also rejects NaN. For example, a result of 500 on 10.000 with no aportes gives p = 5,
// written "+5,0%".
std::string cartao_retorno(const Metricas& m) {
  // Money put in is no gain: the result is measured against it too.
  const double base = m.saldo_inicio + m.aportes;
  if (m.n == 0 || !(m.saldo_inicio > 0) || !(base > 0)) return {};
  // Sign and colour follow the result as written: +0,40 on a balance of 10.000,40 is a gain
  // too small to show, a result that reads 0,00 is no return at all.
  const double p = le_como_zero(m.resultado) ? 0.0 : m.resultado * 100 / base;
  // A share too small to show has no sign of its own: the words say which way it went, for
  // whoever does not see the colour.
  std::string texto = percentual_com_sinal(p);
  // −0,40 on 10.000 gives p = −0,004, written "menos de 0,1%", which becomes "perda de menos de
  // 0,1%".
  if (p != 0 && texto.starts_with("menos de")) texto = (p > 0 ? "ganho de " : "perda de ") + texto;
  return preencher(CARTAO_RETORNO, {classe_do_sinal(m.resultado), texto,
                                    m.aportes >= 0.005 ? " e o que entrou nele" : ""});
}

// The card is left out without operations, with an infinite factor, or with a factor that is not
// positive.
std::string cartao_fator(const Metricas& m) {
  const double f = m.fator_lucro;
  if (m.n == 0 || !std::isfinite(f) || !(f > 0)) return {};
  // The words follow the money as written, not the rounded ratio: 100,04 won against 100,00
  // lost reads 1,00 and still won more than it lost; a result that reads 0,00 won as much.
  const std::string texto = formatar_dinheiro(f);
  // 100,04 won against 100,00 lost gives a factor of 1,0004, written 1,00. The result still reads
  // positive, so the class is pos.
  if (le_como_positivo(m.resultado))
    return preencher(CARTAO_FATOR, {"pos", texto, "ganhou isso para cada 1,00 que perdeu"});
  if (le_como_negativo(m.resultado))
    return preencher(CARTAO_FATOR, {"neg", texto, "devolveu mais do que ganhou"});
  return preencher(CARTAO_FATOR, {"zero", texto, "ganhou o mesmo que perdeu"});
}

// Needs at least 10 operations with a known risk. `risco_pct` is already a percent, while
// `risco_var` is a fraction shown ×100, so 0,3 reads 30%. When `risco_pct` is not positive, the
// share of the balance is left out.
std::string cartoes_de_risco(const Metricas& m, std::string_view moeda) {
  if (m.risco_n < 10) return {};
  std::string detalhe = m.risco_pct > 0
                            ? preencher("{0:%} do saldo · varia {1:%} entre operações",
                                        {m.risco_pct, m.risco_var * 100})
                            : preencher("varia {0:%} de uma para outra", {m.risco_var * 100});
  std::string html =
      preencher(CARTAO_RISCO, {dinheiro_da_pagina(moeda, m.risco_medio), std::move(detalhe)});
  // The R card needs a positive deviation. The ruin card appears for any positive chance and turns
  // neg from 15, so 14,9 still shows 15% but in class zero.
  if (m.r_desvio > 0)
    html += preencher(CARTAO_R, {classe_do_sinal(m.r_medio), formatar_dinheiro(m.r_medio)});
  if (m.risco_ruina > 0)
    html += preencher(CARTAO_RUINA, {m.risco_ruina >= 15 ? "neg" : "zero", m.risco_ruina});
  return html;
}

// Left out when there was no drop. A share of 100 or more says the drop exceeded all accumulated
// profit, and a share of 0 adds no words. The recovery sentence comes only when both the share of
// the peak balance and the gain needed to regain it can be worked out. For example, a drop of
// 3.000 from a peak of 9.000 is 33%, and the 6.000 left need 50% to reach 9.000 again.
std::string explicacao_da_queda(const Metricas& m, std::string_view moeda) {
  if (!(m.queda > 0)) return {};
  const double q = m.queda_pct;
  std::string parte, recuperar;
  if (q >= 100) {
    parte = " — mais do que tudo o que a conta tinha acumulado até ali";
  } else if (q > 0) {
    parte = preencher(" — {0:~%} do que a conta tinha acumulado naquele ponto", {q});
  }
  // What it takes to come back is a share of the balance, so it is said only when the balance
  // is known.
  if (const auto no_saldo = queda_sobre_o_saldo(m)) {
    if (const auto ganho = ganho_para_recuperar(*no_saldo))
      recuperar = preencher(
          " Foram {0:~%} do saldo que a conta tinha no ponto mais alto; para voltar a ele, é "
          "preciso ganhar {1:~%} sobre o que sobrou — sempre mais do que se perdeu, porque a "
          "base encolheu junto.",
          {*no_saldo, *ganho});
  }
  return preencher(EXPLICA_QUEDA, {dinheiro_da_pagina(moeda, m.queda), parte, recuperar});
}

// Only weekdays with at least 5 operations get a bar. Index d picks its label from
// ROTULOS_DIA_SEMANA, so both must keep the same weekday order.
std::vector<LinhaBarra> linhas_de_dia_da_semana(const Metricas& m) {
  std::vector<LinhaBarra> linhas;
  for (std::size_t d = 0; d < m.por_dia_semana.size(); ++d) {
    const ResumoGrupo& g = m.por_dia_semana[d];
    if (g.n >= 5) linhas.push_back({std::string(ROTULOS_DIA_SEMANA[d]), g.n, g.resultado});
  }
  return linhas;
}

// Every symbol gets a bar, in the order ordenar_por_valor leaves them.
std::vector<LinhaBarra> linhas_de_ativo(const Metricas& m) {
  std::vector<LinhaBarra> linhas;
  for (const auto& [ativo, g] : m.por_ativo) linhas.push_back({ativo, g.n, g.resultado});
  ordenar_por_valor(linhas);
  return linhas;
}

// Magic 0 is labelled as manual trading and any other magic as "robô" with its number, in the
// order por_robo iterates. Robots not kept by name follow as one summed bar: singular for one,
// plural with a grouped count otherwise.
std::vector<LinhaBarra> linhas_de_origem(const Metricas& m) {
  std::vector<LinhaBarra> linhas;
  for (const auto& [magic, g] : m.por_robo)
    linhas.push_back({magic == 0 ? std::string("você (manual)") : preencher("robô {0}", {magic}),
                      g.n, g.resultado});
  if (m.n_outros_robos > 0)
    linhas.push_back({preencher("{0|outro robô|outros {0:n} robôs}", {m.n_outros_robos}),
                      m.outros_robos.n, m.outros_robos.resultado});
  return linhas;
}

}  // namespace

// Percent of wins, guarded against division by zero; 49.564 of 100.000 gives 49,564.
double taxa_de_acerto(std::uint64_t ganhos, std::uint64_t n) {
  return n == 0 ? 0.0 : static_cast<double>(ganhos) * 100 / static_cast<double>(n);
}

// One bar per summary that resumo_por_sessao returns, labelled by rotulo_da_sessao from the
// account's clock settings.
std::vector<LinhaBarra> linhas_de_sessao(const Metricas& m, const FusoConta& fuso) {
  std::vector<LinhaBarra> linhas;
  for (const ResumoSessao& s : resumo_por_sessao(m, fuso))
    linhas.push_back({rotulo_da_sessao(fuso, s.sessao), s.operacoes, s.resultado});
  return linhas;
}

std::string pagina_minha_conta(const ContextoPainel& contexto, const Metricas& periodo,
                               const std::vector<Dica>& dicas, std::string_view veredito_texto,
                               std::string_view farol, VisoesDosDias visoes) {
  const Metricas& m = periodo;
  // The calendar and day views use the history when it is given, so days outside the period still
  // show; the cards keep the period.
  const Metricas& m_cal = contexto.metricas_historico ? *contexto.metricas_historico : periodo;
  const bool robos = contexto.modo_robos;
  const std::string& moeda = contexto.moeda;

  // nota_dicas goes in as HTML, unescaped, unlike the account, broker, period and origin texts
  // below.
  std::string nota;
  if (!contexto.nota_dicas.empty())
    nota = preencher("<p class='nota-dicas'>{0}</p>", {contexto.nota_dicas});
  const std::string inicio = inicio_do_recorte(m, contexto);
  const auto medias = ganho_e_perda_da_pagina(m, moeda);

  // Entry i fills {i} of PAGINA, so adding, removing or moving one entry shifts every later slot.
  // {40}, the class of the average gain, sits last even though the template uses it inside the
  // general view. When there are no tips and no operation was observed, the tips slot is empty
  // instead of holding TEXTO_SEM_DICAS.
  std::vector<ValorModelo> valores = {
      robos ? "Modo robô" : "Minha conta",
      robos ? " on" : "",
      robos ? "Voltar para a conta inteira" : "Ver a análise separada por robô",
      seletor_periodo(contexto.dias),
      escapar_html(quem_e_a_conta(contexto)),
      escapar_html(contexto.corretora),
      escapar_html(contexto.texto_periodo),
      escapar_html(contexto.rotulo_origem),
      rotulo_de_observacoes(dicas.size()),
      std::move(nota),
      dicas.empty() && contexto.nenhuma_operacao_observada ? std::string()
                                                           : cartoes_dicas(dicas, TEXTO_SEM_DICAS),
      contexto.do_relatorio_terminal ? AVISO_RELATORIO : std::string_view(),
      farol,
      veredito_texto,
      caixa_periodo(contexto.dias),
      calendario(m_cal, inicio, contexto.hoje),
      visoes_dos_dias(m_cal, contexto, bloco_vazio_do_dia, visoes),
      classe_do_sinal(m.resultado),
      dinheiro_da_pagina(moeda, m.resultado),
      m.n,
      cartao_retorno(m),
      cartao_fator(m),
      taxa_de_acerto(m.ganhos, m.n),
      m.ganhos,
      m.perdas,
      medias.first,
      medias.second,
      classe_do_sinal(m.expectativa),
      dinheiro_da_pagina(moeda, m.expectativa),
      preencher(CARTAO_QUEDA, {NOME_QUEDA, escapar_html(moeda), formatar_dinheiro(m.queda),
                               classe_ou_zero("neg", m.queda)}),
      m.maior_seq_ganhos,
      m.maior_seq_perdas,
      cartoes_de_risco(m, moeda),
      curva_html(m.curva),
      explicacao_da_queda(m, moeda),
      barras_html(linhas_de_sessao(m, contexto.fuso)),
      nota_do_fuso(contexto.fuso, true),
      barras_por_dia_da_semana(linhas_de_dia_da_semana(m)),
      barras_html(linhas_de_ativo(m)),
      barras_html(linhas_de_origem(m)),
      classe_ou_zero("pos", m.ganho_medio),
  };

  std::string html;
  // Reserves room for the head and style sheets plus a margin; the page may still grow past it.
  html.reserve(CABECA.size() + ESTILO_PAINEL_DOCUMENTO.size() + ESTILO_PAINEL.size() + 4096);
  html += CABECA;
  html += ESTILO_PAINEL_DOCUMENTO;
  html += ESTILO_PAINEL;
  html += ABRE_CORPO;
  // The filled template is appended straight into `html`, between the body opening and the footer.
  anexar_preenchido(html, PAGINA, valores);
  html += preencher(RODAPE, {RODAPE_PERFIL_SOCIAL, RODAPE_DOMINIO});
  return html;
}

}  // namespace vuro
