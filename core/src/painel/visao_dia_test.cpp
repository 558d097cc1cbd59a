/*
 * Checks the day views end to end. The operations come from `teste::operacao`, and
 * `calcular_metricas` turns them into metrics. Each test compares the HTML, or pieces of it,
 * against the expected text: the figures of a full day, the session and symbol blocks, where the
 * hook's block lands, and the 300-row cap on the table.
 */
#include "painel/visao_dia.hpp"

#include <gtest/gtest.h>

#include "estrutura_html.hpp"
#include "metricas/metricas.hpp"
#include "operacao_teste.hpp"
#include "painel/operacoes.hpp"

namespace vuro {
namespace {

Metricas metricas_de(const std::vector<Operacao>& ops) {
  std::vector<const Operacao*> refs;
  // `refs` points into `ops`, so `ops` must outlive every use of `refs`.
  for (const Operacao& op : ops) refs.push_back(&op);
  return calcular_metricas(refs, 0);
}

Operacao op(const std::string& abertura, const std::string& symbol, double resultado) {
  Operacao o = teste::operacao(abertura, abertura, resultado);
  o.symbol = symbol;
  return o;
}

ContextoPainel contexto(bool com_fuso) {
  ContextoPainel c;
  c.moeda = "US$";
  // Both flags follow `com_fuso`. With false, the day views get no session block.
  c.fuso = {0, 0, com_fuso, com_fuso};
  return c;
}

TEST(VisaoDoDia, SemDiasNadaEscreve) {
  bool chamado = false;
  BlocoDoDia gancho = [&](std::string_view) {
    chamado = true;
    return std::string("x");
  };
  // With no days, nothing is written and the hook is never called.
  EXPECT_EQ(visao_do_dia(Metricas{}, contexto(true), gancho), "");
  EXPECT_FALSE(chamado);
  EXPECT_EQ(bloco_vazio_do_dia("2025-03-04"), "");
}

// The trade that nets 0 is neither right nor wrong, as on every other screen.
TEST(VisaoDoDia, UmDiaPorInteiro) {
  // Nets +30, −10 and 0 give a total of 20, with 1 right and 1 wrong. That yields 1/3 → 33% and
  // 20/3 → 6,67, with a decimal comma.
  std::vector<Operacao> ops = {op("2025-03-04 09:00", "EURUSD", 30),
                               op("2025-03-04 10:00", "EURUSD", -10),
                               op("2025-03-04 11:00", "EURUSD", 0)};
  Metricas m = metricas_de(ops);
  ContextoPainel c = contexto(false);
  // The table is built by the same function the view calls, so this test checks only what
  // surrounds it.
  std::string lista = tabela_operacoes(c, m.dias_detalhe.at("2025-03-04").operacoes, "2025-03-04",
                                       "2025-03-04", "Operações do dia");
  EXPECT_EQ(
      visao_do_dia(m, c, bloco_vazio_do_dia),
      "<div class='visao-dia' data-dia='2025-03-04'><div class='kpis'><div "
      "class='kpi'><span>Lucro/prejuízo do dia</span><b class='pos'>US$ "
      "20,00</b><small>04/03/2025</small></div><div class='kpi'><span>Operações</span><b>3</b>"
      "<small>1 certa · 1 errada</small></div><div class='kpi'><span>Acerto no "
      "dia</span><b>33%</b><small>no período todo é outra conta</small></div><div "
      "class='kpi'><span>Saldo médio por operação</span><b class='pos'>US$ 6,67</b><small>média "
      "do dia</small></div></div><p class='nota-fuso'>Todas as 3 operações do dia foram no "
      "<b>EURUSD</b>.</p>" +
          lista + "</div>");
}

TEST(VisaoDoDia, SessoesEAtivos) {
  // Server on UTC: 08:00 and 09:00 are Europa, 15:00 Américas.
  std::vector<Operacao> ops = {op("2025-03-04 08:00", "EURUSD", 30),
                               op("2025-03-04 09:00", "AUDUSD", -10),
                               op("2025-03-05 15:00", "EURUSD", 5)};
  Metricas m = metricas_de(ops);
  std::string html = visao_do_dia(m, contexto(true), bloco_vazio_do_dia);
  std::size_t dia5 = html.find("<div class='visao-dia' data-dia='2025-03-05'>");
  ASSERT_NE(dia5, std::string::npos);
  // Everything before the start of day 5's view belongs to day 4.
  std::string d4 = html.substr(0, dia5), d5 = html.substr(dia5);

  EXPECT_NE(d4.find("<h4>Por sessão do mercado</h4><div class='cartao'><div class='p-barras'><div "
                    "class='p-barra'><span class='p-rot'>Europa · 07h–13h</span>"),
            std::string::npos);
  // Day 4 shows one bar for the Europa session plus two bars for the symbols.
  EXPECT_EQ(teste::ocorrencias(d4, "class='p-rot'>"), 3u);  // one session, two symbols
  std::size_t aud = d4.find("<span class='p-rot'>AUDUSD</span>");
  std::size_t eur = d4.find("<span class='p-rot'>EURUSD</span>");
  EXPECT_NE(d4.find("<h4>Por ativo</h4><div class='cartao'><div class='p-barras'>"),
            std::string::npos);
  // AUDUSD comes before EURUSD in the symbol bars.
  EXPECT_LT(aud, eur);
  EXPECT_NE(aud, std::string::npos);
  // Day 4 has 1 win out of 2 trades, which gives 50%.
  EXPECT_NE(d4.find("<b>50%</b>"), std::string::npos);
  EXPECT_NE(d5.find("<span class='p-rot'>Américas · 13h–22h</span>"), std::string::npos);
  // The whole page must pass the HTML structure check.
  EXPECT_EQ(teste::problemas_de_estrutura(html), "");

  // Without the server's offset no day has a session block.
  EXPECT_EQ(visao_do_dia(m, contexto(false), bloco_vazio_do_dia).find("Por sessão"),
            std::string::npos);
}

TEST(VisaoDoDia, GanchoNoFimDeCadaDia) {
  std::vector<Operacao> ops = {op("2025-03-04 08:00", "EURUSD", 30),
                               op("2025-03-05 09:00", "EURUSD", -10)};
  std::vector<std::string> dias;
  // The hook records each day it is called for, so both the order and the count can be checked.
  std::string html = visao_do_dia(metricas_de(ops), contexto(false), [&](std::string_view dia) {
    dias.emplace_back(dia);
    return "<div class='robos'>" + std::string(dia) + "</div>";
  });
  EXPECT_EQ(dias, (std::vector<std::string>{"2025-03-04", "2025-03-05"}));
  // The hook's block sits after the day's table and before the closing tag of that day's view,
  // right before the next day opens.
  EXPECT_NE(html.find("</div></div><div class='robos'>2025-03-04</div></div><div class='visao-dia' "
                      "data-dia='2025-03-05'>"),
            std::string::npos);
  EXPECT_TRUE(html.ends_with("<div class='robos'>2025-03-05</div></div>"));
}

TEST(VisaoDoDia, DiaCheioContaTudoEListaTrezentas) {
  // There are 350 equal trades, and the first one is turned into a loss.
  std::vector<Operacao> ops(350, op("2025-03-04 08:00", "EURUSD", 1));
  ops[0].profit = -2;
  std::string html = visao_do_dia(metricas_de(ops), contexto(false), bloco_vazio_do_dia);
  EXPECT_NE(html.find("<b>350</b><small>349 certas · 1 errada</small>"), std::string::npos);
  // Rows are numbered from 0, so only indexes 0 to 299 appear even though every trade is counted.
  EXPECT_NE(html.find("<tr data-i='299' "), std::string::npos);
  EXPECT_EQ(html.find("<tr data-i='300' "), std::string::npos);
  EXPECT_NE(html.find("Mostrando as 300 primeiras operações."), std::string::npos);
  EXPECT_NE(html.find("Todas as 350 operações do dia foram no <b>EURUSD</b>."), std::string::npos);
  EXPECT_NE(html.find("<b>100%</b>"), std::string::npos);  // 349 / 350 = 99.7 → 100
}

}  // namespace
}  // namespace vuro
