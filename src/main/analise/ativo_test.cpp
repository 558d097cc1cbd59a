/*
 * Tests `montar_ativo` on small accounts built in memory: exact refusal sentences, the order and
 * classes of the KPI cards, rounding of the hit rate, the currency text, symbol escaping, the
 * split of observations between manual and robot operations, the weekday and session cards, and
 * the JSON key order. `op` builds one operation on a given day and hour, `conta_com` wraps
 * operations into an account, and `contem` tests for a substring. No test passes a date for today,
 * so no period is cut by it.
 */
#include "main/analise/ativo.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "estrutura_html.hpp"
#include "formatacao.hpp"
#include "main/resposta.hpp"

namespace vuro {
namespace {

// One operation closed on `dia` (YYYY-MM-DD) at `hora` on the server clock.
Operacao op(std::string dia, double lucro, std::int64_t magic = 0, std::string simbolo = "EURUSD",
            int hora = 10) {
  // Dates become the dotted form, for example "2024-03-04" at hour 9 gives "2024.03.04 09:00:00"
  // to open and "2024.03.04 09:30:00" to close.
  Operacao o;
  std::replace(dia.begin(), dia.end(), '-', '.');
  // Hours below 10 get a leading zero so the time stays two digits.
  const std::string h = (hora < 10 ? "0" : "") + std::to_string(hora);
  o.abertura = dia + " " + h + ":00:00";
  o.fechamento = dia + " " + h + ":30:00";
  o.symbol = std::move(simbolo);
  o.type = "buy";
  o.volume = 1;
  o.profit = lucro;
  o.magic = magic;
  return o;
}

// By default the currency is R$ and the account comes from the monitor, so non-zero magic numbers
// mark robot operations.
ContaCarregada conta_com(std::vector<Operacao> ops, CamposConta campos = {{"moeda", "R$"}},
                         bool do_monitor = true) {
  return ContaCarregada{std::move(ops), std::move(campos), do_monitor};
}

bool contem(const std::string& texto, std::string_view trecho) {
  return texto.find(trecho) != std::string::npos;
}

// Every refusal must leave `html` empty and `n` zero, and must serialize to exactly those four
// keys.
TEST(MontarAtivo, RecusasComAFraseExata) {
  const ContaCarregada marco = conta_com({op("2024-03-05", 10), op("2024-03-06", -4)});
  struct Caso {
    ContaCarregada conta;
    std::string ativo, de, ate, erro;
  };
  // The cases cover an empty account, a month without operations, empty dates, a reversed range, a
  // lowercase symbol, markup in the symbol, malformed or impossible dates, and control characters
  // in the symbol.
  const Caso casos[] = {
      {ContaCarregada{}, "EURUSD", "2024-03-01", "2024-03-31", "não encontrei operações"},
      {marco, "EURUSD", "2024-02-01", "2024-02-29",
       "não há operação em EURUSD entre 01/02/2024 e 29/02/2024. Experimente outro período."},
      {marco, "EURUSD", "", "2024-03-31",
       "não há operação em EURUSD entre  e 31/03/2024. Experimente outro período."},
      {marco, "EURUSD", "2024-03-01", "",
       "não há operação em EURUSD entre 01/03/2024 e . Experimente outro período."},
      {marco, "EURUSD", "2024-03-31", "2024-03-01",
       "não há operação em EURUSD entre 31/03/2024 e 01/03/2024. Experimente outro período."},
      // Symbols match byte for byte; the sentence is plain text, so nothing is escaped.
      {marco, "eurusd", "2024-03-01", "2024-03-31",
       "não há operação em eurusd entre 01/03/2024 e 31/03/2024. Experimente outro período."},
      {marco, "<b>&", "2024-03-01", "2024-03-31",
       "não há operação em <b>& entre 01/03/2024 e 31/03/2024. Experimente outro período."},
      // Only what was understood is repeated: no date text that is no day, no symbol text that
      // cannot be a symbol.
      {marco, "EURUSD", "2024-03", "x", "escolha uma data inicial e uma final válidas"},
      {marco, "EURUSD", "2024-02-30", "2024-03-31", "escolha uma data inicial e uma final válidas"},
      {marco, "EURUSD", "2024-03-01", "30/02/2024", "escolha uma data inicial e uma final válidas"},
      {marco, "EURUSD", "2024-03-01", "2024-03-31\n",
       "escolha uma data inicial e uma final válidas"},
      {marco, std::string("EUR\0USD", 7), "2024-03-01", "2024-03-31", "não encontrei operações"},
      {marco, "EUR\nUSD", "2024-03-01", "2024-03-31", "não encontrei operações"},
  };
  // Each case passes no date for today, so the period is never cut.
  for (const Caso& c : casos) {
    ResultadoAtivo r = montar_ativo(c.conta, c.ativo, c.de, c.ate);
    EXPECT_FALSE(r.ok) << c.erro;
    EXPECT_EQ(r.erro, c.erro);
    EXPECT_EQ(r.html, "");
    EXPECT_EQ(r.n, 0u);
    nlohmann::ordered_json esperado = {{"ok", false}, {"erro", c.erro}, {"html", ""}, {"n", 0}};
    // The result is moved into the serializer, as its signature requires.
    EXPECT_EQ(serializar_resultado_ativo(std::move(r)), esperado);
  }
}

TEST(MontarAtivo, CartoesDoBlocoNaOrdemEComAsClasses) {
  // Close times give the curve 30, 20, 40, 30: the drawdown is 10.
  ContaCarregada conta =
      conta_com({op("2024-03-04", 30, 0, "EURUSD", 9), op("2024-03-04", -10, 0, "EURUSD", 11),
                 op("2024-03-05", 20), op("2024-03-05", 99, 0, "GBPUSD"), op("2024-03-06", -10),
                 op("2024-04-02", 50)});
  ResultadoAtivo r = montar_ativo(conta, "EURUSD", "2024-03-01", "2024-03-31");
  ASSERT_TRUE(r.ok) << r.erro;
  EXPECT_EQ(r.n, 4u);
  const std::string inicio =
      "<div class='visao-ativo' data-ativo='EURUSD' data-de='2024-03-01' data-ate='2024-03-31'>"
      "<div class='kpis'>"
      "<div class='kpi'><span>Lucro/prejuízo em EURUSD</span><b class='pos'>R$ 30,00</b>"
      "<small>01/03 a 31/03</small></div>"
      "<div class='kpi'><span>Operações</span><b>4</b><small>2 certas · 2 erradas</small></div>"
      "<div class='kpi'><span>Taxa de acerto</span><b>50%</b><small>neste ativo, neste período"
      "</small></div>"
      "<div class='kpi'><span>Quando ganha, leva</span><b class='pos'>R$ 25,00</b>"
      "<small>quando perde, deixa R$ 10,00</small></div>"
      "<div class='kpi'><span>Saldo médio por operação</span><b class='pos'>R$ 7,50</b>"
      "<small>somando ganhos e perdas</small></div>"
      "<div class='kpi'><span>Maior queda desde o topo <small class=\"apelido\">(drawdown)</small>"
      "</span><b class='neg'>R$ 10,00</b><small>o quanto devolveu do melhor momento até o pior"
      "</small></div>"
      "</div><h4>Como o lucro/prejuízo evoluiu</h4><div class='cartao'>";
  // Only the prefix up to the curve card is compared exactly; the curve's own markup is left free.
  EXPECT_EQ(r.html.substr(0, inicio.size()), inicio);
  EXPECT_EQ(teste::problemas_de_estrutura(r.html), "");
  // The list covers the period's operations of the symbol only, under its export target.
  EXPECT_TRUE(contem(r.html, "data-alvo='EURUSD-2024-03-01-a-2024-03-31'"));
  EXPECT_TRUE(contem(r.html, "Operações do ativo"));
  // Each listed row carries one `data-magic`, so the count equals the four selected operations.
  EXPECT_EQ(teste::ocorrencias(r.html, "data-magic="), 4u);
  EXPECT_FALSE(contem(r.html, "GBPUSD"));
  // The block closes before the observations template, which ends the answer.
  const std::size_t aba =
      r.html.find("<template class='obs-aba' data-chave=\"EURUSD|2024-03-01|2024-03-31\"");
  ASSERT_NE(aba, std::string::npos);
  // The six characters right before the template must be the closing `</div>` of the block.
  EXPECT_EQ(r.html.compare(aba - 6, 6, "</div>"), 0);
  EXPECT_TRUE(r.html.ends_with("</template>"));
}

// Half percentages round to even: 1/8 = 12.5 gives 12, 5/8 = 62.5 gives 62, 7/8 = 87.5 gives 88,
// and 72/125 = 57.6 gives 58.
TEST(MontarAtivo, TaxaDeAcertoArredondaMeiosParaOPar) {
  struct Caso {
    int ganhos, n;
    std::string texto;
  };
  const Caso casos[] = {{1, 8, "12%"},    {5, 8, "62%"}, {7, 8, "88%"},
                        {72, 125, "58%"}, {0, 3, "0%"},  {3, 3, "100%"}};
  for (const Caso& c : casos) {
    std::vector<Operacao> ops;
    for (int i = 0; i < c.n; ++i) ops.push_back(op("2024-03-04", i < c.ganhos ? 5 : -5));
    ResultadoAtivo r =
        montar_ativo(conta_com(std::move(ops)), "EURUSD", "2024-03-01", "2024-03-31");
    EXPECT_TRUE(contem(r.html, "<span>Taxa de acerto</span><b>" + c.texto + "</b>"))
        << c.ganhos << " em " << c.n;
  }
}

// No currency field prints US$, an empty one prints nothing before the space, and markup in it is
// escaped.
TEST(MontarAtivo, MoedaComoEstaNaConta) {
  struct Caso {
    CamposConta campos;
    std::string resultado;
  };
  // Each case has one operation of 10, so the first card's value shows only the currency text
  // changing.
  const Caso casos[] = {
      {{}, "<b class='pos'>US$ 10,00</b>"},
      {{{"moeda", ""}}, "<b class='pos'> 10,00</b>"},  // empty stays empty: a leading space
      {{{"moeda", "<R$>"}}, "<b class='pos'>&lt;R$&gt; 10,00</b>"},
  };
  for (const Caso& c : casos) {
    ResultadoAtivo r = montar_ativo(conta_com({op("2024-03-04", 10)}, c.campos), "EURUSD",
                                    "2024-03-01", "2024-03-31");
    EXPECT_TRUE(contem(r.html, "<span>Lucro/prejuízo em EURUSD</span>" + c.resultado))
        << c.resultado;
  }
}

// Magic 7 on a monitor account makes the only operation a robot's, so the robot sentence appears
// with the escaped symbol.
TEST(MontarAtivo, SimboloEscapadoNoHtml) {
  const std::string simbolo = "A<'&\">";
  ContaCarregada conta = conta_com({op("2024-03-04", 10, 7, simbolo)});
  ResultadoAtivo r = montar_ativo(conta, simbolo, "2024-03-01", "2024-03-31");
  ASSERT_TRUE(r.ok);
  const std::string e = escapar_html(simbolo);
  EXPECT_TRUE(r.html.starts_with("<div class='visao-ativo' data-ativo='" + e + "'"));
  EXPECT_TRUE(contem(r.html, "<span>Lucro/prejuízo em " + e + "</span>"));
  EXPECT_TRUE(contem(r.html, "data-chave=\"" + e + "|2024-03-01|2024-03-31\""));
  EXPECT_TRUE(contem(r.html, "Tudo o que esta conta operou em " + e + " neste período"));
  // The raw symbol must not appear anywhere, not even inside an attribute.
  EXPECT_FALSE(contem(r.html, simbolo));
  EXPECT_EQ(teste::problemas_de_estrutura(r.html), "");
}

TEST(MontarAtivo, AbaDeObservacoesOlhaSoAsManuais) {
  const std::string so_robos =
      "<template class='obs-aba' data-chave=\"EURUSD|2024-03-01|2024-03-31\" "
      "data-rotulo=\"Observações\">";
  const std::string texto_robos =
      "Tudo o que esta conta operou em EURUSD neste período veio de robô — não há hábito seu"
      "              para observar aqui. As observações sobre cada robô estão no <b>modo robô</b>.";
  std::vector<Operacao> robos;
  // Of the 12 robot operations, indexes 0, 3, 6 and 9 lose 4 and the other eight win 5.
  for (int i = 0; i < 12; ++i) robos.push_back(op("2024-03-04", i % 3 ? 5 : -4, 77));
  // A manual GBPUSD operation must not count as a manual operation of EURUSD.
  robos.push_back(op("2024-03-04", 3, 0, "GBPUSD"));  // a manual operation of another symbol

  ResultadoAtivo monitor = montar_ativo(conta_com(robos), "EURUSD", "2024-03-01", "2024-03-31");
  EXPECT_TRUE(contem(monitor.html, so_robos));
  EXPECT_TRUE(contem(monitor.html, texto_robos));
  // The block itself counts the robots' operations.
  EXPECT_TRUE(contem(monitor.html, "<span>Operações</span><b>12</b>"));

  // Without magic numbers every operation is the trader's own.
  ResultadoAtivo relatorio =
      montar_ativo(conta_com(robos, {}, false), "EURUSD", "2024-03-01", "2024-03-31");
  // With `do_monitor` false the same magic numbers are ignored, so all 12 count as the trader's
  // own.
  EXPECT_FALSE(contem(relatorio.html, "veio de robô"));
  EXPECT_FALSE(contem(relatorio.html, so_robos));
  // ... and a report cannot send the reader to the robot mode.
  EXPECT_TRUE(contem(relatorio.html, "12 operações no período selecionado."));
  EXPECT_FALSE(contem(relatorio.html, "modo robô"));
}

// A range over more than one calendar year shows its years; a count of one reads singular.
TEST(MontarAtivo, IntervaloDeAnosDiferentesEContagemDeUm) {
  // The two operations are almost two years apart; only the first falls in December 2024.
  const ContaCarregada conta = conta_com({op("2024-12-20", 10), op("2026-12-01", -4)});
  ResultadoAtivo r = montar_ativo(conta, "EURUSD", "2024-12-11", "2026-12-11");
  ASSERT_TRUE(r.ok) << r.erro;
  // A range crossing years shows both years; within one year only day and month are shown.
  EXPECT_TRUE(contem(r.html, "<small>11/12/2024 a 11/12/2026</small>"));
  EXPECT_FALSE(contem(r.html, "11/12 a 11/12"));
  EXPECT_TRUE(contem(r.html, "<small>1 certa · 1 errada</small>"));
  r = montar_ativo(conta, "EURUSD", "2024-12-01", "2024-12-31");
  ASSERT_TRUE(r.ok) << r.erro;
  EXPECT_TRUE(contem(r.html, "<small>01/12 a 31/12</small>"));
  EXPECT_TRUE(contem(r.html, "1 operação no período selecionado."));
  // Only manual operations here: no robot to send the reader to.
  EXPECT_FALSE(contem(r.html, "as de robô"));
  // With a robot's operation on the asset, the trader's own are observed apart from it.
  const ContaCarregada mista =
      conta_com({op("2024-12-20", 10), op("2024-12-21", -4, 77), op("2026-12-01", -4)});
  // One manual operation plus one robot operation in December gives the wording for the mixed
  // case.
  r = montar_ativo(mista, "EURUSD", "2024-12-01", "2024-12-31");
  ASSERT_TRUE(r.ok) << r.erro;
  EXPECT_TRUE(contem(r.html, "1 operação sua — as de robô são avaliadas à parte"));
}

// The card needs two weekdays with at least five operations each.
TEST(MontarAtivo, CartaoDosDiasDaSemanaPedeDoisDiasComCincoOperacoes) {
  // 2024-03-04 is a Monday.
  auto dias = [](std::vector<std::pair<std::string, int>> grupos) {
    std::vector<Operacao> ops;
    for (const auto& [dia, n] : grupos)
      for (int i = 0; i < n; ++i) ops.push_back(op(dia, i % 2 ? 4 : -3));
    return ops;
  };
  struct Caso {
    std::vector<Operacao> ops;
    std::vector<std::string> rotulos;  // empty: no card
  };
  // With 4 each on three weekdays there is no card; Monday alone with 9 has no second day; Monday
  // 5 and Sunday 3 + 3 = 6 give a card, while Tuesday 2 and Wednesday 4 stay out.
  const Caso casos[] = {
      {dias({{"2024-03-04", 4}, {"2024-03-05", 4}, {"2024-03-06", 4}}), {}},
      {dias({{"2024-03-04", 9}, {"2024-03-05", 4}}), {}},
      {dias({{"2024-03-04", 5},
             {"2024-03-05", 2},
             {"2024-03-10", 3},
             {"2024-03-17", 3},
             {"2024-03-06", 4}}),
       {"segunda", "domingo"}},
  };
  for (const Caso& c : casos) {
    ResultadoAtivo r = montar_ativo(conta_com(c.ops), "EURUSD", "2024-03-01", "2024-03-31");
    ASSERT_TRUE(r.ok);
    const std::size_t cartao =
        r.html.find("<h4>Por dia da semana</h4><div class='cartao'><div class='p-barras'>");
    EXPECT_EQ(cartao != std::string::npos, !c.rotulos.empty()) << c.ops.size();
    if (cartao == std::string::npos) continue;
    // The card's text is taken up to its first double closing div, so the list further on does not
    // interfere.
    const std::string resto = r.html.substr(cartao, r.html.find("</div></div>", cartao) - cartao);
    std::size_t pos = 0;
    for (const std::string& rotulo : c.rotulos) {
      // Each label is searched from where the previous one was found, so the order of the labels
      // is checked too.
      pos = resto.find(">" + rotulo + "<", pos);
      EXPECT_NE(pos, std::string::npos) << rotulo;
    }
    for (std::string_view fora : {"terça", "quarta"}) EXPECT_FALSE(contem(resto, fora));
  }
}

// Closes at 03:30, 12:30 and 18:30 on the server clock; the sessions card needs
// `fuso_servidor_min` to place them.
TEST(MontarAtivo, CartaoDasSessoesSoComOFusoDoServidor) {
  std::vector<Operacao> ops = {op("2024-03-04", 5, 0, "EURUSD", 3),
                               op("2024-03-04", -2, 0, "EURUSD", 12),
                               op("2024-03-04", 4, 0, "EURUSD", 18)};
  const std::string cartao =
      "<h4>Por sessão do mercado</h4><div class='cartao'><div class='p-barras'>";
  ResultadoAtivo sem = montar_ativo(conta_com(ops), "EURUSD", "2024-03-01", "2024-03-31");
  // Without the server's time zone the sessions card is left out entirely.
  EXPECT_FALSE(contem(sem.html, "Por sessão do mercado"));
  ResultadoAtivo com = montar_ativo(conta_com(ops, {{"moeda", "R$"}, {"fuso_servidor_min", "120"}}),
                                    "EURUSD", "2024-03-01", "2024-03-31");
  const std::size_t i = com.html.find(cartao);
  ASSERT_NE(i, std::string::npos);
  // The time-zone note follows the bars inside the same card.
  EXPECT_NE(com.html.find("</div><p class='nota-fuso'>", i), std::string::npos);
  // Curve, sessions, then the list.
  EXPECT_LT(com.html.find("Como o lucro/prejuízo evoluiu"), i);
  EXPECT_LT(i, com.html.find("class='lista-ops"));
}

// Runs a successful result through `escrever_json` and reads it back, to check that the key order
// survives serialization.
TEST(MontarAtivo, RespostaJsonNaOrdemDasChaves) {
  ResultadoAtivo r =
      montar_ativo(conta_com({op("2024-03-04", 10)}), "EURUSD", "2024-03-04", "2024-03-04");
  ASSERT_TRUE(r.ok);
  const std::string html = r.html;
  // `html` is copied beforehand because the result is moved into the serializer.
  auto texto = escrever_json(serializar_resultado_ativo(std::move(r)));
  ASSERT_TRUE(texto);
  const Json lido = Json::parse(*texto);
  std::vector<std::string> chaves;
  for (const auto& [k, v] : lido.items()) chaves.push_back(k);
  EXPECT_EQ(chaves, (std::vector<std::string>{"ok", "erro", "html", "n"}));
  EXPECT_EQ(lido["html"], html);
  EXPECT_EQ(lido["n"], 1);
  EXPECT_EQ(lido["ok"], true);
}

}  // namespace
}  // namespace vuro
