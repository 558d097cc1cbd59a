/*
 * Tests the account page end to end: the document frame and the body cut the program's window
 * keeps, the content of an empty period, and the robot button's two modes. It also covers
 * escaping, the drawer label, and the history feeding the calendar. Tables of Metricas settings
 * check which optional cards appear and how their colours, words and percentages read. `contexto`
 * and `pagina` fix the inputs, while `corpo` and `visao_geral` cut the output so that each check
 * looks only at the part it concerns. Several tests build real Metricas through calcular_metricas
 * from operations; the card tables set fields by hand on a default Metricas.
 */
#include "painel/pagina_conta.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "estrutura_html.hpp"
#include "operacao_teste.hpp"
#include "painel/estilo_painel.hpp"
#include "painel/observacoes.hpp"

namespace vuro {
namespace {

using teste::ocorrencias;

// A fixed context: account 123, seven days, today 2025-03-10.
ContextoPainel contexto() {
  ContextoPainel c;
  c.conta = "123";
  c.corretora = "Corretora";
  c.moeda = "US$";
  c.texto_periodo = "2025-03-03 a 2025-03-07 · última semana";
  c.rotulo_origem = "operações suas";
  c.hoje = "2025-03-10";
  c.dias = 7;
  return c;
}

// Fixed verdict text and yellow light, so only the context, metrics and tips vary between calls.
std::string pagina(const ContextoPainel& c, const Metricas& m,
                   const std::vector<Dica>& dicas = {}) {
  return pagina_minha_conta(c, m, dicas, "<b>Ainda são poucas.</b>", "amarelo");
}

// The body as the program's window keeps it, without head and style sheet.
std::string corpo(const std::string& documento) {
  // Cuts from the header to the start of the final "</div></body>", dropping the doctype, head and
  // styles while keeping the footer's content.
  auto a = documento.find("<div class=\"topo\">");
  auto b = documento.rfind("</div></body>");
  return documento.substr(a, b - a);
}

// Everything from the general view on, so card checks never match text in the header, drawer or
// calendar.
std::string visao_geral(const Metricas& m) {
  std::string doc = pagina(contexto(), m);
  return doc.substr(doc.find("<div class=\"visao-geral\">"));
}

// The frame: doctype and language first, then the title, both style sheets, one colour variable of
// the sheet, the body opening straight into the header, and the closing.
TEST(PaginaMinhaConta, DocumentoComEstiloECorteDoCorpo) {
  const std::string doc = pagina(contexto(), Metricas{});
  EXPECT_TRUE(doc.starts_with("<!doctype html>\n<html lang=\"pt-BR\">"));
  EXPECT_NE(doc.find("<title>Minha conta — CADRIX Vuro</title>"), std::string::npos);
  EXPECT_NE(doc.find(ESTILO_PAINEL), std::string::npos);
  EXPECT_NE(doc.find(ESTILO_PAINEL_DOCUMENTO), std::string::npos);
  EXPECT_NE(doc.find("--pos:#2364b2"), std::string::npos);
  EXPECT_NE(doc.find("<body><div class=\"wrap\">\n<div class=\"topo\">"), std::string::npos);
  EXPECT_TRUE(doc.ends_with("</div></body>\n</html>\n"));
  // The window's cut keeps everything from the header to the footer.
  const std::string c = corpo(doc);
  EXPECT_EQ(ocorrencias(c, "<style"), 0u);
  EXPECT_NE(c.find("Seus dados não saem deste computador."), std::string::npos);
  EXPECT_EQ(teste::problemas_de_estrutura(c), "");
}

// With default Metricas, the drawer label has no count and the tips hold TEXTO_SEM_DICAS. The hit
// rate reads 0% and the drawdown card US$ 0,00 in class zero. Every optional card is absent, and
// the curve plus the four bar cards show their placeholders.
TEST(PaginaMinhaConta, CorteVazio) {
  const std::string c = corpo(pagina(contexto(), Metricas{}));
  EXPECT_NE(c.find("<span class=\"seta\"></span>Observações</label>"), std::string::npos);
  EXPECT_NE(c.find(std::string("<p class='vazio'>") + std::string(TEXTO_SEM_DICAS) + "</p>"),
            std::string::npos);
  EXPECT_NE(c.find("<b>0%</b>"), std::string::npos);
  EXPECT_NE(c.find("0 certas · 0 erradas"), std::string::npos);
  EXPECT_NE(c.find("<b class=\"zero\">US$ 0,00</b>"), std::string::npos);  // no drawdown
  for (std::string_view ausente : {"Retorno no período", "Fator de lucro", "Risco por operação",
                                   "class='explica'", "class='aviso'", "nota-dicas"})
    EXPECT_EQ(ocorrencias(c, ausente), 0u) << ausente;
  EXPECT_EQ(ocorrencias(c, "Ainda juntando dados para desenhar a curva."), 1u);
  // Sessions, weekdays, symbols and origin.
  EXPECT_EQ(ocorrencias(c, "<p class='vazio'>Ainda juntando dados.</p>"), 4u);
  EXPECT_NE(c.find("<div class=\"hero\"><span class=\"farol amarelo\"></span><p><b>Ainda são "
                   "poucas.</b></p></div>"),
            std::string::npos);
}

// The heading, the button's class and its words switch together with modo_robos, and title and
// aria-label carry the same words.
TEST(PaginaMinhaConta, ModoDoBotaoDoRobo) {
  ContextoPainel c = contexto();
  std::string conta = pagina(c, Metricas{});
  // An emoji alone is no name: the button says what it does in words too.
  EXPECT_NE(conta.find("<h1>Minha conta<button class=\"bt-robo\" id=\"bt-robo\" title=\"Ver a "
                       "análise separada por robô\" aria-label=\"Ver a análise separada por "
                       "robô\">🤖"),
            std::string::npos);
  c.modo_robos = true;
  std::string robo = pagina(c, Metricas{});
  EXPECT_NE(robo.find("<h1>Modo robô<button class=\"bt-robo on\" id=\"bt-robo\" title=\"Voltar "
                      "para a conta inteira\" aria-label=\"Voltar para a conta inteira\">🤖"),
            std::string::npos);
}

// Account and currency are escaped wherever they land, so the raw "R&$" never appears. nota_dicas
// keeps its <b> and sits right before the tips placeholder, and the terminal report notice appears
// once.
TEST(PaginaMinhaConta, TextosDeDadosEscapadosENotaComoHtml) {
  ContextoPainel c = contexto();
  c.conta = "<12&3>";
  c.moeda = "R&$";
  c.nota_dicas = "⚠ Este recorte tem <b>7 dias</b>";
  c.do_relatorio_terminal = true;
  const std::string doc = pagina(c, Metricas{});
  EXPECT_NE(doc.find("conta &lt;12&amp;3&gt; · Corretora"), std::string::npos);
  EXPECT_EQ(ocorrencias(doc, "R&$"), 0u);
  EXPECT_NE(doc.find("R&amp;$ 0,00"), std::string::npos);
  EXPECT_NE(doc.find("<p class='nota-dicas'>⚠ Este recorte tem <b>7 dias</b></p>\n  <p "
                     "class='vazio'>"),
            std::string::npos);
  EXPECT_EQ(ocorrencias(doc, "<div class='aviso'>Este arquivo não identifica"), 1u);
  EXPECT_EQ(teste::problemas_de_estrutura(corpo(doc)), "");
}

// With twelve tips, the label counts all twelve, while eight articles with class "dica a" are
// written.
TEST(PaginaMinhaConta, RotuloDoPuxadorContaTodasAsObservacoes) {
  std::vector<Dica> dicas(12, Dica{"t", "x", "a", "id", CorDica::Alerta, Severidade::DeOlho});
  const std::string doc = pagina(contexto(), Metricas{}, dicas);
  EXPECT_NE(doc.find("</span>12 observações</label>"), std::string::npos);
  EXPECT_EQ(ocorrencias(doc, "<article class='dica a'>"), 8u);
  EXPECT_EQ(rotulo_de_observacoes(1), "1 observação");
}

// Operations on 2025-01-06 and 2025-03-05; the period holds only the second.
TEST(PaginaMinhaConta, CalendarioEDiasUsamOHistoricoQuandoHa) {
  std::vector<Operacao> ops = {teste::operacao("2025.01.06 10:00:00", "2025.01.06 10:30:00", 5),
                               teste::operacao("2025.03.05 10:00:00", "2025.03.05 10:30:00", -3)};
  std::vector<const Operacao*> todas = {&ops[0], &ops[1]}, periodo = {&ops[1]};
  const Metricas historico = calcular_metricas(todas, 0);
  const Metricas m = calcular_metricas(periodo, 0);
  ContextoPainel c = contexto();
  std::string sem = pagina(c, m);
  // Without history, the January day is only a calendar entry, with no day view.
  EXPECT_EQ(ocorrencias(sem, "data-dia='2025-01-06'"), 1u);  // an empty calendar day
  EXPECT_EQ(ocorrencias(sem, "<div class='visao-dia' data-dia='2025-01-06'>"), 0u);
  // With history, that day gets a view and a pos button marked fora-periodo.
  c.metricas_historico = &historico;
  std::string com = pagina(c, m);
  EXPECT_EQ(ocorrencias(com, "<div class='visao-dia' data-dia='2025-01-06'>"), 1u);
  EXPECT_NE(com.find("<button type='button' class='dia pos fora-periodo' data-dia='2025-01-06'"),
            std::string::npos);
  EXPECT_EQ(teste::problemas_de_estrutura(corpo(com)), "");
}

// One card case: a name for failures, a function that sets fields on a default Metricas, and texts
// that must be present or absent in the general view.
struct CasoCartao {
  const char* nome;
  void (*preparar)(Metricas&);
  std::vector<std::string> presentes;
  std::vector<std::string> ausentes;
};

// Each case starts from a default Metricas, so only the fields it sets differ.
TEST(PaginaMinhaConta, CartoesOpcionaisDaVisaoGeral) {
  const std::vector<CasoCartao> casos = {
      // A factor is judged as written: what reads 1,00 won as much as it lost.
      {"fator 1",
       [](Metricas& m) { m.n = 20, m.fator_lucro = 1; },
       {"<b class=\"zero\">1,00</b><small>ganhou o mesmo que perdeu</small>"},
       {}},
      {"fator que se lê 1,00 por baixo",
       [](Metricas& m) { m.n = 20, m.fator_lucro = 0.99999999999; },
       {"<b class=\"zero\">1,00</b><small>ganhou o mesmo que perdeu</small>"},
       {"devolveu mais"}},
      {"fator 1,01",
       [](Metricas& m) { m.n = 20, m.fator_lucro = 1.006, m.resultado = 0.6; },
       {"<b class=\"pos\">1,01</b><small>ganhou isso para cada 1,00 que perdeu</small>"},
       {}},
      {"fator 0.5",
       [](Metricas& m) { m.n = 20, m.fator_lucro = 0.5, m.resultado = -50; },
       {"<b class=\"neg\">0,50</b><small>devolveu mais do que ganhou</small>"},
       {}},
      {"fator infinito",
       [](Metricas& m) { m.n = 20, m.fator_lucro = std::numeric_limits<double>::infinity(); },
       {},
       {"Fator de lucro"}},
      {"retorno",
       [](Metricas& m) { m.n = 20, m.resultado = 500, m.saldo_inicio = 10000; },
       {"<span>Retorno no período</span><b class=\"pos\">+5,0%</b>"},
       {}},
      {"retorno negativo",
       [](Metricas& m) { m.n = 20, m.resultado = -325, m.saldo_inicio = 10000; },
       {"<b class=\"neg\">−3,2%</b>"},
       {}},
      // +10,00 and −9,60 on a balance of 10.000: 0,004 % is a gain, too small to show; the words
      // say which way it went, whoever does not see the colour.
      {"retorno pequeno demais, ganhando",
       [](Metricas& m) { m.n = 2, m.resultado = 0.40, m.saldo_inicio = 10000; },
       {"<span>Retorno no período</span><b class=\"pos\">ganho de menos de 0,1%</b>"},
       {"0,00%"}},
      {"retorno pequeno demais, perdendo",
       [](Metricas& m) { m.n = 2, m.resultado = -0.40, m.saldo_inicio = 10000; },
       {"<span>Retorno no período</span><b class=\"neg\">perda de menos de 0,1%</b>"},
       {"0,00%"}},
      // A result that reads 0,00 returned nothing.
      {"retorno de um resultado que se lê zero",
       [](Metricas& m) { m.n = 2, m.resultado = 0.004, m.saldo_inicio = 9999.996; },
       {"<span>Retorno no período</span><b class=\"zero\">0%</b>"},
       {}},
      {"retorno grande",
       [](Metricas& m) { m.n = 20, m.resultado = 1366844.97, m.saldo_inicio = 10000; },
       {"<b class=\"pos\">+13.668%</b>"},
       {}},
      // A period without a win (a loss) has no average of it: the card says which it lacks, as
      // the comparison does, instead of 0,00.
      {"sem ganho nem queda",
       [](Metricas& m) { m.n = 2, m.perdas = 2, m.perda_media = -5; },
       {"<span>Quando ganha, leva</span><b class=\"zero\">—</b>\n<small>nenhuma operação deu "
        "ganho; quando perde, deixa US$ 5,00</small>",
        "<b class=\"zero\">US$ 0,00</b><small>o quanto a conta devolveu"},
       {}},
      {"sem perda",
       [](Metricas& m) { m.n = 2, m.ganhos = 2, m.ganho_medio = 5; },
       {"<b class=\"pos\">US$ 5,00</b>\n<small>nenhuma operação deu perda</small>"},
       {"deixa"}},
      {"só zeradas",
       [](Metricas& m) { m.n = 2; },
       {"<b class=\"zero\">—</b>\n<small>nenhuma operação deu ganho nem perda</small>"},
       {"deixa"}},
      {"sem saldo",
       [](Metricas& m) { m.n = 20, m.resultado = 500, m.saldo_inicio = 0; },
       {},
       {"Retorno no período"}},
      {"queda de 100%",
       [](Metricas& m) { m.queda = 80, m.queda_pct = 100; },
       {"Aqui foram <b>US$ 80,00</b> — mais do que tudo o que a conta tinha acumulado até ali. É"},
       {"Para voltar"}},
      {"queda de 50% do acumulado, saldo desconhecido",
       [](Metricas& m) { m.queda = 80, m.queda_pct = 50; },
       {"cerca de 50% do que a conta tinha acumulado naquele ponto. É o número"},
       {"sobre o que sobrou"}},
      {"queda de 100% do acumulado, 50% do saldo",
       [](Metricas& m) { m.queda = 80, m.queda_pct = 100, m.queda_pico = 80, m.saldo_inicio = 80; },
       {"acumulado até ali. Foram cerca de 50% do saldo que a conta tinha no ponto mais alto; "
        "para voltar a ele, é preciso ganhar cerca de 100% sobre o que sobrou"},
       {}},
      // US$ 3,00 on a balance of 100.000: too small a share for its decimal, never "0,0%".
      {"queda pequena num saldo grande",
       [](Metricas& m) {
         // A drop of 3 from a peak of 100.003 is about 0,003% both of the balance and of the gain
         // needed to recover, so both read "menos de 0,1%".
         m.queda = 3, m.queda_pct = 100, m.queda_pico = 3, m.saldo_inicio = 100000;
       },
       {"Foram menos de 0,1% do saldo", "é preciso ganhar menos de 0,1% sobre"},
       {"0,0%", "cerca de 0%"}},
      // 1,44 % down needs 1,46 % up: never "cerca de 1%" after "1,4%".
      {"queda de 1,44% do saldo",
       [](Metricas& m) {
         // The peak balance is 10.146, and 146 of it is 1,439%, read 1,4%. Recovering 146 on the
         // 10.000 left is 1,46%, read 1,5%.
         m.queda = 146, m.queda_pct = 100, m.queda_pico = 146, m.saldo_inicio = 10000;
       },
       {"Foram cerca de 1,4% do saldo", "é preciso ganhar cerca de 1,5% sobre"},
       {}},
      {"ruína 15",
       [](Metricas& m) { m.risco_n = 10, m.risco_ruina = 15; },
       {"<b class=\"neg\">15%</b><small>mantendo"},
       {}},
      {"ruína 14.9",
       [](Metricas& m) { m.risco_n = 10, m.risco_ruina = 14.9; },
       {"<b class=\"zero\">15%</b><small>mantendo"},
       {}},
      {"ruína 0",
       [](Metricas& m) { m.risco_n = 10, m.risco_ruina = 0; },
       {"varia 0% de uma para outra"},
       {"Risco de perder metade", "Retorno por risco"}},
      {"risco com saldo",
       [](Metricas& m) {
         // Twelve samples clear the 10 needed. risco_var 0,3 reads 30%, and r_medio −0,125 reads
         // −0,12× in class neg.
         m.risco_n = 12, m.risco_medio = 40, m.risco_pct = 1.25, m.risco_var = 0.3, m.r_desvio = 1,
         m.r_medio = -0.125;
       },
       {"<b>US$ 40,00</b><small>1,2% do saldo · varia 30% entre operações</small>",
        "<b class=\"neg\">−0,12×</b>"},
       {}},
      {"poucos riscos",
       [](Metricas& m) { m.risco_n = 9, m.risco_ruina = 40; },
       {},
       {"Risco por operação"}},
  };
  // Failures name the case and the text that was looked for.
  for (const CasoCartao& caso : casos) {
    Metricas m;
    caso.preparar(m);
    const std::string v = visao_geral(m);
    for (const std::string& p : caso.presentes)
      EXPECT_NE(v.find(p), std::string::npos) << caso.nome << ": " << p;
    for (const std::string& a : caso.ausentes)
      EXPECT_EQ(v.find(a), std::string::npos) << caso.nome << ": " << a;
  }
}

TEST(PaginaMinhaConta, QuedaEmPercentualDoSaldoSoQuandoOSaldoEConhecido) {
  // +1000, −3000, +500 on an account that ends with 6500: 8000 at the start, 9000 at the peak.
  // The drop of 3000 is 300 % of the profit at the peak, 33,3 % of the balance, and the 6000
  // left need 50 % to make 9000 again.
  const std::vector<Operacao> ops = {
      teste::operacao("2025.03.03 10:00:00", "2025.03.03 10:30:00", 1000),
      teste::operacao("2025.03.04 10:00:00", "2025.03.04 10:30:00", -3000),
      teste::operacao("2025.03.05 10:00:00", "2025.03.05 10:30:00", 500)};
  const std::vector<const Operacao*> todas = {&ops[0], &ops[1], &ops[2]};
  // Ending at 6.500 makes the starting and peak balances known, so the recovery sentence appears:
  // 3.000 is 33% of 9.000, and the 6.000 left need 50%.
  const std::string com = visao_geral(calcular_metricas(todas, 6500));
  EXPECT_NE(com.find("Aqui foram <b>US$ 3.000,00</b> — mais do que tudo o que a conta tinha "
                     "acumulado até ali. Foram cerca de 33% do saldo que a conta tinha no ponto "
                     "mais alto; para voltar a ele, é preciso ganhar cerca de 50% sobre o que "
                     "sobrou — sempre mais do que se perdeu, porque a base encolheu junto. É o"),
            std::string::npos)
      << com;
  // With 0 as the final balance, no share of the balance is written.
  const std::string sem = visao_geral(calcular_metricas(todas, 0));
  EXPECT_NE(sem.find("Aqui foram <b>US$ 3.000,00</b> — mais do que tudo o que a conta tinha "
                     "acumulado até ali. É o número"),
            std::string::npos)
      << sem;
  EXPECT_EQ(sem.find("% do saldo"), std::string::npos);
}

// Every share of the general view through the one rule: never "0%" nor "0,0%" for a share that
// is not zero, whole numbers from 10 %, one decimal below.
TEST(PaginaMinhaConta, PercentuaisDosCartoesPelaRegraUnica) {
  // Feeds the same share to four places: the hit rate, the drawdown's share of profit, the risk as
  // a share of the balance with its variation, and the ruin chance.
  struct Caso {
    double pct;
    std::string_view texto;
  };
  const Caso casos[] = {
      {0.03, "menos de 0,1%"}, {0.07, "0,1%"}, {0.5, "0,5%"}, {9.96, "10%"}, {10.4, "10%"},
  };
  for (const Caso& c : casos) {
    const std::string t(c.texto);
    const std::string cerca = c.texto.starts_with("menos") ? t : "cerca de " + t;
    Metricas m;
    m.n = 10000;
    // llround(pct × 100) wins out of 10.000 gives exactly pct percent; for example, 0,03 gives 3
    // wins.
    m.ganhos = static_cast<std::uint64_t>(std::llround(c.pct * 100));
    m.perdas = m.n - m.ganhos;
    m.queda = 3.5, m.queda_pct = c.pct;
    // risco_var is a fraction, so pct/100 reads back as pct.
    m.risco_n = 12, m.risco_medio = 10, m.risco_pct = c.pct, m.risco_var = c.pct / 100;
    m.risco_ruina = c.pct;
    const std::string v = visao_geral(m);
    for (const std::string& esperado :
         {"<span>Taxa de acerto</span><b>" + t + "</b>",
          "<b>US$ 3,50</b> — " + cerca + " do que a conta tinha acumulado naquele ponto.",
          "<small>" + t + " do saldo · varia " + t + " entre operações</small>",
          "<span>Risco de perder metade</span><b class=\"zero\">" + t + "</b>"})
      EXPECT_NE(v.find(esperado), std::string::npos) << c.pct << ": " << esperado;
    // No form that reads as zero may appear for any of these non-zero shares.
    for (std::string_view nunca : {">0%", " 0%", "0,0%"})
      EXPECT_EQ(v.find(nunca), std::string::npos) << c.pct << ": " << nunca;
  }
}

// A balance of 1.001.231,50 whose largest drop was 3,50 after a profit of 5.000,00: 0,07 % of
// what the account had made, a few millionths of its balance, and a risk of 10,00 an operation.
TEST(PaginaMinhaConta, SaldoGrandeQuedaPequena) {
  // 3.000 + 2.000 − 3,50 plus nine wins of 1 gives 5.005,50. The drop of 3,50 after a profit of
  // 5.000 is 0,07%, written "cerca de 0,1%".
  std::vector<Operacao> ops = {teste::operacao("2025.03.03 10:00:00", "2025.03.03 10:30:00", 3000),
                               teste::operacao("2025.03.03 11:00:00", "2025.03.03 11:30:00", 2000),
                               teste::operacao("2025.03.04 10:00:00", "2025.03.04 10:30:00", -3.5)};
  for (int i = 0; i < 9; ++i)
    ops.push_back(teste::operacao("2025.03.05 1" + std::to_string(i) + ":00:00",
                                  "2025.03.05 1" + std::to_string(i) + ":30:00", 1));
  std::vector<const Operacao*> todas;
  for (Operacao& op : ops) {
    // Gives each of the 12 operations a risk of 10: enough operations for the risk cards, with no
    // variation between them.
    op = teste::com_risco(op, 10);
    todas.push_back(&op);
  }
  // Ending at 1.001.231,50 puts the start at 996.226,00, so the result of 5.005,50 is about 0,50%,
  // read +0,5%.
  const std::string v = visao_geral(calcular_metricas(todas, 1001231.50));
  for (std::string_view esperado :
       {"<span>Lucro/prejuízo no período</span><b class=\"pos\">US$ 5.005,50</b>",
        "<b>US$ 10,00</b><small>menos de 0,1% do saldo · varia 0% entre operações</small>",
        "Aqui foram <b>US$ 3,50</b> — cerca de 0,1% do que a conta tinha acumulado naquele "
        "ponto. Foram menos de 0,1% do saldo que a conta tinha no ponto mais alto; para voltar "
        "a ele, é preciso ganhar menos de 0,1% sobre o que sobrou",
        "<span>Retorno no período</span><b class=\"pos\">+0,5%</b>"})
    EXPECT_NE(v.find(esperado), std::string::npos) << esperado << "\n" << v;
  for (std::string_view nunca : {"cerca de 0%", "0,0%"})
    EXPECT_EQ(v.find(nunca), std::string::npos) << nunca;
}

// The profit factor's words and colour follow the money as written, not the ratio rounded to
// two decimals: 100,40 won against 100,00 lost reads 1,00 and still won.
TEST(PaginaMinhaConta, FatorDeLucroSegueODinheiro) {
  // Each case is one win and one loss; the colour follows whether their sum reads positive,
  // negative or 0,00.
  struct Caso {
    double ganho, perda;
    std::string_view cartao;
  };
  const Caso casos[] = {
      {100.40, -100, "<b class=\"pos\">1,00</b><small>ganhou isso para cada 1,00 que perdeu"},
      {100.04, -100, "<b class=\"pos\">1,00</b><small>ganhou isso para cada 1,00 que perdeu"},
      {100, -100.04, "<b class=\"neg\">1,00</b><small>devolveu mais do que ganhou"},
      {100, -100, "<b class=\"zero\">1,00</b><small>ganhou o mesmo que perdeu"},
      {100.003, -100, "<b class=\"zero\">1,00</b><small>ganhou o mesmo que perdeu"},
  };
  for (const Caso& c : casos) {
    const std::vector<Operacao> ops = {
        teste::operacao("2025.03.03 10:00:00", "2025.03.03 10:30:00", c.ganho),
        teste::operacao("2025.03.04 10:00:00", "2025.03.04 10:30:00", c.perda)};
    const std::vector<const Operacao*> todas = {&ops[0], &ops[1]};
    const std::string v = visao_geral(calcular_metricas(todas, 0));
    EXPECT_NE(v.find(c.cartao), std::string::npos) << c.ganho << " " << c.perda;
  }
}

// The counts of operations, wins, losses and streaks, the symbol bar and the verdict all group
// thousands with a dot.
TEST(PaginaMinhaConta, ContagensAgrupamMilhares) {
  Metricas m;
  m.n = 100000, m.ganhos = 49564, m.perdas = 50365, m.maior_seq_ganhos = 1200,
  m.maior_seq_perdas = 15, m.resultado = 10, m.ganho_medio = 2, m.perda_media = -1;
  m.por_ativo = {{"WIN", {100000, 10, 49564}}};
  const std::string v = visao_geral(m);
  EXPECT_NE(v.find("<small>100.000 operações</small>"), std::string::npos);
  EXPECT_NE(v.find("<small>49.564 certas · 50.365 erradas</small>"), std::string::npos);
  EXPECT_NE(v.find("<b>1.200 / 15</b>"), std::string::npos);
  EXPECT_NE(v.find("class='p-qtd'>100.000 op</span>"), std::string::npos);
  EXPECT_NE(veredito_periodo(m, "US$", "Você").texto.find("das 100.000 operações"),
            std::string::npos);
}

TEST(PaginaMinhaConta, BarrasPorDiaAtivoEOrigem) {
  Metricas m;
  m.n = 9;
  // Weekday 0 has 4 operations and gets no bar; weekday 4 has 5 and gets one.
  m.por_dia_semana[0] = {4, 10, 2};
  m.por_dia_semana[4] = {5, -20, 1};
  m.por_ativo = {{"AUDUSD", {1, 7, 1}}, {"EURUSD", {1, 7, 1}}, {"WIN", {3, -2, 0}}};
  m.por_robo = {{-7, {2, 1, 1}}, {0, {5, 3, 2}}, {12, {2, -1, 0}}};
  const std::string v = visao_geral(m);
  EXPECT_EQ(ocorrencias(v, ">segunda<"), 0u);
  EXPECT_EQ(ocorrencias(v, ">sexta<"), 1u);
  const auto win = v.find(">WIN<"), aud = v.find(">AUDUSD<"), eur = v.find(">EURUSD<");
  EXPECT_LT(win, aud);
  EXPECT_LT(aud, eur);
  // The origin bars keep por_robo's order: magic −7, then manual (0), then 12.
  const auto r7 = v.find(">robô -7<"), manual = v.find(">você (manual)<"),
             r12 = v.find(">robô 12<");
  EXPECT_LT(r7, manual);
  EXPECT_LT(manual, r12);
  // With no robots beyond those named, there is no summed bar.
  EXPECT_EQ(ocorrencias(v, "outro"), 0u);

  // The robots the statistics did not keep by name come last, summed in one bar.
  for (const auto& [n, texto] : {std::pair<std::uint64_t, std::string_view>{1, ">outro robô<"},
                                 {2500, ">outros 2.500 robôs<"}}) {
    m.n_outros_robos = n;
    m.outros_robos = {2600, -40, 900};
    const std::string com_outros = visao_geral(m);
    const auto outros = com_outros.find(texto);
    ASSERT_NE(outros, std::string::npos) << texto;
    EXPECT_LT(com_outros.find(">robô 12<"), outros);
    EXPECT_NE(com_outros.find("2.600 op", outros), std::string::npos);
  }
}

}  // namespace
}  // namespace vuro
