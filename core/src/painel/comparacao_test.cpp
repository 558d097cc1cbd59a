#include "painel/comparacao.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <regex>

#include "estrutura_html.hpp"
#include "metricas/comparaveis.hpp"
#include "metricas/metricas.hpp"
#include "metricas/metricas_semanais.hpp"
#include "operacao_teste.hpp"
#include "periodos.hpp"

namespace vuro {
namespace {

constexpr double NAN_ = std::numeric_limits<double>::quiet_NaN();
constexpr double INF = std::numeric_limits<double>::infinity();

// A record whose comparable metrics are only the win rate (n = 100) and what is set after.
Metricas com_acerto(std::uint64_t ganhos) {
  Metricas m;
  m.n = 100;
  m.ganhos = ganhos;
  return m;
}

// The statistics of `ganhos` trades of +30 followed by `perdas` of −45: a payoff of 0,67.
Metricas periodo(int ganhos, int perdas) {
  std::vector<Operacao> ops;
  for (int i = 0; i < ganhos + perdas; ++i)
    ops.push_back(
        teste::operacao("2025.03.10 10:00:00", "2025.03.10 10:30:00", i < ganhos ? 30 : -45));
  return calcular_metricas(referencias(ops), 0);
}

ComparacaoPeriodos comparar(const Metricas& a, const Metricas& b) {
  return pagina_comparacao(a, b, "2025-03-08", "2025-03-14", "2025-03-01", "2025-03-07", 40, 42,
                           "R$");
}

// Every attribute value of the text, in order.
std::vector<std::string> atributos(const std::string& html) {
  std::vector<std::string> v;
  static const std::regex re("=(['\"])([^'\"]*)\\1");
  for (auto it = std::sregex_iterator(html.begin(), html.end(), re); it != std::sregex_iterator();
       ++it)
    v.push_back((*it)[2]);
  return v;
}

void sem_numero_quebrado(const std::string& html) {
  for (const std::string& a : atributos(html)) {
    std::string baixo = a;
    for (char& c : baixo) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(baixo.find("nan"), std::string::npos) << a;
    EXPECT_EQ(baixo.find("inf"), std::string::npos) << a;
  }
}

TEST(MetricasSemanais, ChavesSaoAsDasMetricasComparaveisMenosPedagio) {
  Metricas m = com_acerto(50);
  m.ganho_medio = 1;
  m.perdas = 50;
  m.perda_media = -1;
  m.risco_n = 1;
  m.risco_pct = 1;
  m.sem_stop = 0;
  MetricasComparaveis c = metricas_comparaveis(m);
  c.erase("pedagio");
  ASSERT_EQ(c.size(), METRICAS_SEMANAIS.size());
  for (const MetricaSemanal& linha : METRICAS_SEMANAIS)
    EXPECT_TRUE(c.count(std::string(linha.chave)));
  EXPECT_EQ(METRICAS_SEMANAIS[3].chave, "perda_media");
  for (std::size_t i = 0; i < METRICAS_SEMANAIS.size(); ++i)
    EXPECT_EQ(METRICAS_SEMANAIS[i].como_perda, i == 3);
}

TEST(NivelEvolucao, CadaFaixaNaBorda) {
  const double abaixo = 1e-9;
  struct Caso {
    double s;
    NivelEvolucao g;
  };
  const Caso casos[] = {
      {INF, NivelEvolucao::Excelente},
      {100, NivelEvolucao::Excelente},
      {85, NivelEvolucao::Excelente},
      {85 - abaixo, NivelEvolucao::Otimo},
      {60, NivelEvolucao::Otimo},
      {60 - abaixo, NivelEvolucao::FoiBom},
      {40, NivelEvolucao::FoiBom},
      {40 - abaixo, NivelEvolucao::NoCaminho},
      {0, NivelEvolucao::NoCaminho},
      {-0.0, NivelEvolucao::NoCaminho},
      {-abaixo, NivelEvolucao::Recuada},
      {-15, NivelEvolucao::Recuada},
      {-15 - abaixo, NivelEvolucao::ValeOlhada},
      {-40, NivelEvolucao::ValeOlhada},
      {-40 - abaixo, NivelEvolucao::HoraDeAjustar},
      {-INF, NivelEvolucao::HoraDeAjustar},
      {NAN_, NivelEvolucao::HoraDeAjustar},
  };
  for (const Caso& c : casos) EXPECT_EQ(nivel_de_evolucao(c.s), c.g) << c.s;
  const char* farois[] = {"verde",    "verde",    "amarelo", "amarelo",
                          "vermelho", "vermelho", "vermelho"};
  for (std::size_t i = 0; i < 7; ++i)
    EXPECT_EQ(textos_do_nivel(static_cast<NivelEvolucao>(i)).farol, farois[i]);
}

TEST(Velocimetro, ArcosComOsPontosDoMostrador) {
  const std::string svg = velocimetro("taxa de acerto", 10, 10);
  const char* arcos[] = {
      "<path d='M 26.0 92.0 A 74 74 0 0 1 56.5 32.1' fill='none' stroke='var(--neg)' "
      "stroke-width='13' stroke-linecap='butt' opacity='.85'/>",
      "<path d='M 56.5 32.1 A 74 74 0 0 1 100.0 18.0' fill='none' stroke='var(--alerta)' "
      "stroke-width='13' stroke-linecap='butt' opacity='.85'/>",
      "<path d='M 100.0 18.0 A 74 74 0 0 1 143.5 32.1' fill='none' stroke='var(--alerta)' "
      "stroke-width='13' stroke-linecap='butt' opacity='.85'/>",
      "<path d='M 143.5 32.1 A 74 74 0 0 1 172.0 74.7' fill='none' stroke='var(--pos)' "
      "stroke-width='13' stroke-linecap='butt' opacity='.85'/>",
      "<path d='M 172.0 74.7 A 74 74 0 0 1 174.0 92.0' fill='none' stroke='var(--pos)' "
      "stroke-width='13' stroke-linecap='butt' opacity='.85'/>",
  };
  std::string todos;
  for (const char* a : arcos) todos += a;
  EXPECT_NE(svg.find("aria-label='taxa de acerto — 10% de melhora'>" + todos + "<circle"),
            std::string::npos)
      << svg;
  EXPECT_EQ(teste::problemas_de_estrutura(svg), "");
}

TEST(Velocimetro, AgulhaLegendaECor) {
  struct Caso {
    double s, v;
    const char* ponta;
    const char* legenda;
    const char* classe;
  };
  const Caso casos[] = {
      // A figure that held is no grade's colour.
      {0, 0, "x2='100.0' y2='31.3'", ">não mudou<", "zero"},
      {0.4, 0.4, "x2='100.4' y2='31.3'", ">não mudou<", "zero"},
      {-100, 100, "x2='39.3' y2='92.0'", ">subiu 100%<", "neg"},
      {100, 100, "x2='160.7' y2='92.0'", ">subiu 100%<", "pos"},
      {250, 250, "x2='160.7' y2='92.0'", ">subiu 250%<", "pos"},
      {20, -20, "x2='118.8' y2='34.3'", ">caiu 20%<", "alerta"},
      {-50, 50, "x2='57.1' y2='49.1'", ">subiu 50%<", "neg"},
      // Not reachable from the page, yet the drawing must stay valid.
      {NAN_, NAN_, "x2='39.3' y2='92.0'", ">caiu 100%<", "neg"},
      {INF, INF, "x2='160.7' y2='92.0'", ">subiu 100%<", "pos"},
      {-INF, -INF, "x2='39.3' y2='92.0'", ">caiu 100%<", "neg"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.s);
    const std::string svg = velocimetro("x", c.s, c.v);
    EXPECT_NE(svg.find(std::string("x1='100' y1='92' ") + c.ponta), std::string::npos) << svg;
    EXPECT_NE(svg.find(c.legenda), std::string::npos) << svg;
    EXPECT_NE(svg.find(std::string("class='vel-num ") + c.classe + "'>"), std::string::npos);
    sem_numero_quebrado(svg);
  }
}

TEST(PaginaComparacao, UmaMetricaPorCasoDoTexto) {
  struct Caso {
    const char* nome;
    Metricas antes, agora;
    const char* chave;
    double variacao;
    bool melhorou;
    const char* nivel;
    const char* legenda;
    const char* valores;  // "now" paragraph then "before" paragraph
  };
  Metricas perda_antes = {}, perda_agora = {};
  perda_antes.perdas = perda_agora.perdas = 10;
  perda_antes.perda_media = -100;
  perda_agora.perda_media = -80;
  Metricas risco_antes = {}, risco_agora = {};
  risco_antes.risco_n = risco_agora.risco_n = 5;
  risco_antes.risco_pct = 2;
  risco_agora.risco_pct = 3;
  const Caso casos[] = {
      {"acerto sobe", com_acerto(50), com_acerto(55), "acerto", 10, true, "Está no caminho 😉",
       "subiu 10%",
       "<p class='vel-agora'>08/03 a 14/03: <b>55%</b></p><p class='vel-antes'>antes, de "
       "01/03 a 07/03: <b>50%</b></p>"},
      {"perda cai", perda_antes, perda_agora, "perda_media", -20, true, "Está no caminho 😉",
       "caiu 20%", "<b>−80,00</b></p><p class='vel-antes'>antes, de 01/03 a 07/03: <b>−100,00</b>"},
      {"risco sobe", risco_antes, risco_agora, "risco_pct", 50, false, "Hora de ajustar",
       "subiu 50%", "<b>3,0%</b></p><p class='vel-antes'>antes, de 01/03 a 07/03: <b>2,0%</b>"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    const ComparacaoPeriodos r = comparar(c.antes, c.agora);
    ASSERT_EQ(r.deltas.size(), 1u);
    EXPECT_EQ(r.deltas[0].chave, c.chave);
    EXPECT_DOUBLE_EQ(r.deltas[0].variacao_pct, c.variacao);
    EXPECT_EQ(r.deltas[0].melhorou, c.melhorou);
    // The grade's colour is a class: the window's policy drops inline style attributes.
    const std::string classe = c.melhorou ? "alerta" : "neg";
    EXPECT_NE(r.cards.find("<div class='vel-nivel " + classe + "'>" + c.nivel + "</div>"),
              std::string::npos)
        << r.cards;
    EXPECT_EQ(r.html.find("style="), std::string::npos);
    EXPECT_NE(r.cards.find(std::string(">") + c.legenda + "</text>"), std::string::npos);
    EXPECT_NE(r.cards.find(c.valores), std::string::npos) << r.cards;
    EXPECT_NE(r.html.find(r.cards), std::string::npos);
    EXPECT_EQ(teste::problemas_de_estrutura(r.html), "");
  }
  EXPECT_EQ(comparar(com_acerto(50), com_acerto(55)).deltas[0].valor, "55%");
  EXPECT_EQ(comparar(perda_antes, perda_agora).deltas[0].valor, "−80,00");
}

// Shares and changes as every page writes them: "−" for a fall, one decimal below 10 %, never
// "0%" for a share that is not zero.
TEST(PaginaComparacao, PercentuaisComoNasOutrasPaginas) {
  struct Caso {
    std::uint64_t ganhos_antes, ganhos_agora;
    std::vector<std::string> presentes;
  };
  const Caso casos[] = {
      // 50,0 % -> 36,5 %: 27 % less, a step back.
      {500,
       365,
       {"média de −27% na única medida comparável", "aria-label='taxa de acerto — −27% de melhora'",
        ">caiu 27%</text>",
        "<b>36%</b></p><p class='vel-antes'>antes, de 01/03 a 07/03: <b>50%</b>"}},
      // 50,0 % -> 51,6 %: a small rise keeps its decimal, and so do the values it reads from
      // ("52%" against "50%" would read 4 %).
      {500,
       516,
       {"média de +3,2% na única medida comparável", "— 3,2% de melhora'", ">subiu 3,2%</text>",
        "<b>51,6%</b></p><p class='vel-antes'>antes, de 01/03 a 07/03: <b>50,0%</b>"}},
      // 0,4 % -> 0,7 %: small shares, never "0%".
      {4, 7, {"<b>0,7%</b></p><p class='vel-antes'>antes, de 01/03 a 07/03: <b>0,4%</b>"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.ganhos_agora);
    Metricas antes = com_acerto(c.ganhos_antes), agora = com_acerto(c.ganhos_agora);
    antes.n = agora.n = 1000;
    const ComparacaoPeriodos r = comparar(antes, agora);
    for (const std::string& p : c.presentes) EXPECT_NE(r.html.find(p), std::string::npos) << p;
    EXPECT_FALSE(std::regex_search(r.html, std::regex("-[0-9.,]+%"))) << r.html;
  }
  // 0,02 % -> 0,03 %: too small for the rule's decimal, told apart with their own.
  Metricas antes = com_acerto(2), agora = com_acerto(3);
  antes.n = agora.n = 10000;
  const ComparacaoPeriodos r = comparar(antes, agora);
  ASSERT_EQ(r.deltas.size(), 1u);
  EXPECT_EQ(r.deltas[0].valor, "0,03%");
  EXPECT_NE(r.cards.find("<b>0,03%</b></p><p class='vel-antes'>antes, de 01/03 a 07/03: "
                         "<b>0,02%</b>"),
            std::string::npos)
      << r.cards;

  // 0,44 % -> 0,58 %: "0,4%" and "0,6%" would read 50 % beside the card's 32 %. The two values
  // carry the decimals that make the stated change read from them, as the notes' do.
  Metricas risco_antes = com_acerto(50), risco_agora = com_acerto(50);
  risco_antes.risco_n = risco_agora.risco_n = 12;
  risco_antes.risco_pct = 0.44;
  risco_agora.risco_pct = 0.58;
  const ComparacaoPeriodos risco = comparar(risco_antes, risco_agora);
  EXPECT_NE(risco.cards.find(">subiu 32%</text>"), std::string::npos) << risco.cards;
  EXPECT_NE(risco.cards.find("<b>0,58%</b></p><p class='vel-antes'>antes, de 01/03 a 07/03: "
                             "<b>0,44%</b>"),
            std::string::npos)
      << risco.cards;
  ASSERT_EQ(risco.deltas.size(), 2u);
  EXPECT_EQ(risco.deltas[1].valor, "0,58%");
}

// A card that compares shows values the reader can tell apart, and never a share of 100 % or
// 0 % that is not: 58,62 % against 59,38 % under "subiu 1,3%", 199 wins and one loss.
TEST(PaginaComparacao, ValoresQueSeDistinguem) {
  struct Caso {
    std::uint64_t n, ganhos_antes, ganhos_agora;
    const char* agora;
    const char* antes;
    const char* legenda;
  };
  const Caso casos[] = {
      {10000, 5862, 5938, "59,4%", "58,6%", "subiu 1,3%"},
      {201, 190, 200, "99,5%", "95%", "subiu 5,3%"},
      {201, 200, 180, "90%", "99,5%", "caiu 10%"},
      {100000, 99998, 99990, "99,99%", "99,998%", "não mudou"},
      // 0,01 % is too small to divide by: both values, no change.
      {10000, 1, 3, "0,03%", "0,01%", "sem base"},
      // A change too small to count is shown as the rule writes it: the card says it held.
      {10000, 5000, 5010, "50%", "50%", "não mudou"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.agora);
    Metricas antes = com_acerto(c.ganhos_antes), agora = com_acerto(c.ganhos_agora);
    antes.n = agora.n = c.n;
    const ComparacaoPeriodos r = comparar(antes, agora);
    ASSERT_EQ(r.deltas.size(), 1u);
    EXPECT_EQ(r.deltas[0].valor, c.agora);
    EXPECT_DOUBLE_EQ(r.deltas[0].numero, 100.0 * c.ganhos_agora / c.n);
    EXPECT_NE(r.cards.find(std::string("<b>") + c.agora +
                           "</b></p><p class='vel-antes'>antes, de "
                           "01/03 a 07/03: <b>" +
                           c.antes + "</b>"),
              std::string::npos)
        << r.cards;
    EXPECT_NE(r.cards.find(std::string(">") + c.legenda + "</text>"), std::string::npos);
  }
}

// A change too small to count says the figure held, in the voice of the other grades; the mean
// counts it as 0.
TEST(PaginaComparacao, MudancaPequenaContaComoNenhuma) {
  for (const std::uint64_t ganhos : {500u, 502u}) {  // 50,0 -> 50,0 and 50,0 -> 50,2: +0,4 %
    SCOPED_TRACE(ganhos);
    Metricas antes = com_acerto(500), agora = com_acerto(ganhos);
    antes.n = agora.n = 1000;
    Metricas risco_antes = antes, risco_agora = agora;
    const ComparacaoPeriodos r = comparar(antes, agora);
    ASSERT_EQ(r.deltas.size(), 1u);
    EXPECT_EQ(r.deltas[0].variacao_pct, 0);
    EXPECT_TRUE(r.deltas[0].melhorou);
    EXPECT_NE(r.cards.find(">não mudou</text>"), std::string::npos);
    EXPECT_NE(r.cards.find("<div class='vel-nivel zero'>Ficou igual</div><p class='vel-frase'>Não "
                           "mudou neste ponto: ficou onde estava no período anterior.</p>"),
              std::string::npos)
        << r.cards;
    EXPECT_EQ(r.cards.find("Melhorou"), std::string::npos);
    EXPECT_EQ(r.cards.find("Está no caminho"), std::string::npos);
    // Nothing moved: the verdict says so, in no grade's colour.
    EXPECT_EQ(r.veredito, "Ficou igual");
    EXPECT_NE(r.html.find("<span class=\"farol \"></span><p><b>No conjunto: Ficou igual</b> — a "
                          "única medida comparável não mudou."),
              std::string::npos)
        << r.html;
    EXPECT_EQ(r.html.find("Está no caminho"), std::string::npos);

    // Beside a rise of 20 %, the mean of the two is 10 %.
    risco_antes.risco_n = risco_agora.risco_n = 10;
    risco_antes.risco_pct = 2.5;
    risco_agora.risco_pct = 2;
    EXPECT_DOUBLE_EQ(comparar(risco_antes, risco_agora).media_pct, 10);
  }
}

// The verdict grades the mean it computed: +0,6 and −0,9 give −0,15, a step back, and a single
// card that moved back beside cards that held pulls the whole back; only when every card held
// does the verdict say that nothing moved.
TEST(PaginaComparacao, VereditoDaMediaComoCalculada) {
  Metricas antes = com_acerto(500), agora = com_acerto(503);
  antes.n = agora.n = 1000;  // 50.0 -> 50.3: +0.6
  antes.risco_n = agora.risco_n = 10;
  antes.risco_pct = 2.0, agora.risco_pct = 2.018;  // +0.9, worse
  ComparacaoPeriodos r = comparar(antes, agora);
  ASSERT_EQ(r.deltas.size(), 2u);
  EXPECT_NEAR(r.media_pct, -0.15, 1e-9);
  EXPECT_EQ(r.veredito, "Deu uma recuada");
  EXPECT_NE(r.html.find("<span class=\"farol vermelho\"></span><p><b>No conjunto: Deu uma "
                        "recuada</b> — média de −0,1% entre as 2 medidas comparáveis."),
            std::string::npos)
      << r.html;

  // Five cards, four held and one 3 % back: the mean is −0,6.
  Metricas todas = periodo(10, 10), recuo = todas;
  recuo.ganho_medio *= 0.97;
  r = comparar(todas, recuo);
  ASSERT_EQ(r.deltas.size(), 5u);
  EXPECT_NEAR(r.media_pct, -0.6, 1e-9);
  EXPECT_EQ(r.veredito, "Deu uma recuada");
  EXPECT_NE(r.html.find("No conjunto: Deu uma recuada</b> — média de −0,6% entre as 5 medidas "
                        "comparáveis."),
            std::string::npos)
      << r.html;
  EXPECT_EQ(teste::ocorrencias(r.cards, ">Ficou igual<"), 4u);

  // All five held.
  r = comparar(todas, todas);
  EXPECT_EQ(r.veredito, "Ficou igual");
  EXPECT_EQ(r.media_pct, 0);
  EXPECT_NE(r.html.find("<span class=\"farol \"></span><p><b>No conjunto: Ficou igual</b> — "
                        "nenhuma das 5 medidas comparáveis mudou. O lucro"),
            std::string::npos)
      << r.html;
  EXPECT_EQ(r.html.find("média de"), std::string::npos);
  EXPECT_EQ(r.html.find("Está no caminho"), std::string::npos);
}

// Periods that cross a year boundary show their years on the cards.
TEST(PaginaComparacao, CartoesComAnoQuandoOPeriodoAtravessaAnos) {
  const ComparacaoPeriodos r =
      pagina_comparacao(com_acerto(50), com_acerto(55), "2024-12-11", "2026-12-11", "2022-12-10",
                        "2024-12-10", 1, 1, "R$");
  EXPECT_NE(r.cards.find("<p class='vel-agora'>11/12/2024 a 11/12/2026: <b>"), std::string::npos);
  EXPECT_NE(r.cards.find("antes, de 10/12/2022 a 10/12/2024: <b>"), std::string::npos);
  EXPECT_NE(r.html.find("11/12/2024 a 11/12/2026 · 1 operação — comparadas com 10/12/2022 a "
                        "10/12/2024 · 1 operação"),
            std::string::npos);
}

// A measure one period could not take (no losing trade leaves the payoff and the average loss
// nothing to divide by; no winning trade, no average gain) says so on its card and stays out of
// the mean, on either side; a payoff that was never zero never reads "Antes era zero".
TEST(PaginaComparacao, MedidaQueUmPeriodoNaoCalcula) {
  const std::string payoff = "<h4>payoff — ganho a cada 1 de prejuízo</h4>";
  const std::string sem_calculo =
      "<div class='vel-nivel zero'>Não dá para calcular</div><p class='vel-frase'>";
  struct Caso {
    const char* nome;
    Metricas antes, agora;
    std::vector<std::string> presentes;
    std::vector<std::string> fora;  // the keys whose card says it
    double media;
  };
  const Caso casos[] = {
      {"sem perda agora",
       periodo(10, 10),
       periodo(12, 0),
       {payoff + "<svg viewBox='0 0 200 118' class='velocimetro' role='img' aria-label='payoff — "
                 "ganho a cada 1 de prejuízo — não dá para calcular'>",
        ">sem cálculo</text></svg>" + sem_calculo +
            "Neste período nenhuma operação deu perda, e sem isso este número não dá para "
            "calcular. Ele fica fora da média.</p><p class='vel-agora'>08/03 a 14/03: <b>não dá "
            "para calcular</b></p><p class='vel-antes'>antes, de 01/03 a 07/03: <b>0,67</b>",
        "<h4>perda média por operação</h4>",
        "<b>não dá para calcular</b></p><p class='vel-antes'>antes, de 01/03 a 07/03: "
        "<b>−45,00</b>",
        // acerto +100, ganho médio held, queda −100 (better lower): +66,7.
        "média de +67% entre as 3 medidas comparáveis; as outras 2 ficaram de fora, sem uma "
        "mudança que dê para medir em percentual."},
       {"payoff", "perda_media"},
       200.0 / 3},
      {"sem perda antes",
       periodo(12, 0),
       periodo(10, 10),
       {sem_calculo + "No período anterior nenhuma operação deu perda, e sem isso este número "
                      "não dá para calcular. Ele fica fora da média.</p><p "
                      "class='vel-agora'>08/03 a 14/03: <b>0,67</b></p><p class='vel-antes'>antes, "
                      "de 01/03 a 07/03: <b>não dá para calcular</b>",
        "<b>−45,00</b></p><p class='vel-antes'>antes, de 01/03 a 07/03: <b>não dá para "
        "calcular</b>",
        // acerto −50, ganho médio held; no drawdown before: no base for it.
        "média de −25% entre as 2 medidas comparáveis; as outras 3 ficaram de fora"},
       {"payoff", "perda_media", "queda"},
       -25},
      // Without a win there is no gain for each 1 lost: the payoff is not 0, as the average gain
      // beside it is not.
      {"sem ganho agora",
       periodo(10, 10),
       periodo(0, 12),
       {"<h4>ganho médio por operação</h4>",
        sem_calculo + "Neste período nenhuma operação deu ganho, e sem isso este número não dá "
                      "para calcular. Ele fica fora da média.</p><p class='vel-agora'>08/03 a "
                      "14/03: <b>não dá para calcular</b></p><p class='vel-antes'>antes, de 01/03 "
                      "a 07/03: <b>0,67</b>",
        "<b>não dá para calcular</b></p><p class='vel-antes'>antes, de 01/03 a 07/03: "
        "<b>30,00</b>",
        "entre as 3 medidas comparáveis; as outras 2 ficaram de fora"},
       {"payoff", "ganho_medio"},
       std::nan("")},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    const ComparacaoPeriodos r = comparar(c.antes, c.agora);
    for (const std::string& p : c.presentes) EXPECT_NE(r.html.find(p), std::string::npos) << p;
    const std::size_t inicio = r.cards.find(payoff);
    const std::string cartao_payoff =
        r.cards.substr(inicio, r.cards.find("</b></p></div>", inicio) - inicio);
    EXPECT_EQ(cartao_payoff.find("Não dá para calcular") != std::string::npos,
              c.fora[0] == "payoff");
    EXPECT_EQ(cartao_payoff.find("Antes era zero"), std::string::npos);
    EXPECT_EQ(cartao_payoff.find("Sem base"), std::string::npos);
    if (!std::isnan(c.media)) EXPECT_NEAR(r.media_pct, c.media, 1e-9);
    std::vector<std::string> fora;
    for (const DeltaMetrica& d : r.deltas) {
      if (!std::isnan(d.variacao_pct)) continue;
      fora.emplace_back(d.chave);
      EXPECT_FALSE(d.melhorou) << d.chave;
      // The saved row carries what the card says: no value now is no number.
      const bool agora_sem = r.cards.find("Neste período") != std::string::npos;
      EXPECT_EQ(d.valor == "não dá para calcular", agora_sem) << d.chave;
      EXPECT_EQ(std::isnan(d.numero), agora_sem) << d.chave;
    }
    EXPECT_EQ(fora, c.fora);
    sem_numero_quebrado(r.html);
    EXPECT_EQ(teste::problemas_de_estrutura(r.html), "");
  }
  // The payoff of a period without losses never reads as a fall of 100 %.
  const ComparacaoPeriodos r = comparar(periodo(10, 10), periodo(12, 0));
  EXPECT_EQ(r.cards.find("Hora de ajustar"), std::string::npos);
  EXPECT_EQ(r.veredito, "Ótimo");
  // An earlier period without a win has no payoff either: not a base of 0, but why it has none.
  const ComparacaoPeriodos antes_sem_ganho = comparar(periodo(0, 12), periodo(10, 10));
  EXPECT_NE(antes_sem_ganho.cards.find(sem_calculo +
                                       "No período anterior nenhuma operação deu ganho, e sem "
                                       "isso este número não dá para calcular. Ele fica fora da "
                                       "média.</p><p class='vel-agora'>08/03 a 14/03: "
                                       "<b>0,67</b></p><p class='vel-antes'>antes, de 01/03 a "
                                       "07/03: <b>não dá para calcular</b>"),
            std::string::npos)
      << antes_sem_ganho.cards;

  // Both periods without a measure (no losses: no payoff), or both at zero, leave it out.
  const ComparacaoPeriodos so_acerto = comparar(com_acerto(50), com_acerto(60));
  ASSERT_EQ(so_acerto.deltas.size(), 1u);
  EXPECT_EQ(so_acerto.deltas[0].chave, "acerto");
  EXPECT_NE(so_acerto.html.find("na única medida comparável."), std::string::npos);
}

// An earlier value too small to divide by (0,004 %, an amount that reads 0,00) is no base for
// a change in percent, as zero is not: both values, each share with the decimals it needs.
TEST(PaginaComparacao, ValorAnteriorPequenoDemais) {
  Metricas antes = com_acerto(12500), agora = com_acerto(12500);
  antes.n = agora.n = 25000;
  antes.sem_stop = 1;     // 0,004 %
  agora.sem_stop = 1250;  // 5 %
  antes.queda = 0.004;    // reads 0,00
  agora.queda = 35.5;
  const ComparacaoPeriodos r = comparar(antes, agora);
  ASSERT_EQ(r.deltas.size(), 3u);
  for (const std::string p : {
           "<h4>operações sem proteção</h4>",
           "<div class='vel-nivel zero'>Sem base de comparação</div><p class='vel-frase'>Antes "
           "era quase zero: pequeno demais para medir a mudança em percentual.</p><p "
           "class='vel-agora'>08/03 a 14/03: <b>5,0%</b></p><p class='vel-antes'>antes, de 01/03 "
           "a 07/03: <b>0,004%</b>",
           "<b>35,50</b></p><p class='vel-antes'>antes, de 01/03 a 07/03: <b>0,00</b>",
           // The win rate held, and is the only change measured.
           "<b>No conjunto: Ficou igual</b> — a única medida comparável não mudou; as outras 2 "
           "ficaram de fora",
       })
    EXPECT_NE(r.html.find(p), std::string::npos) << p;
  EXPECT_EQ(r.html.find("124.900"), std::string::npos);
  EXPECT_EQ(r.html.find("5,000%"), std::string::npos);
  EXPECT_EQ(r.veredito, "Ficou igual");
  EXPECT_EQ(r.media_pct, 0);
  EXPECT_TRUE(std::isnan(r.deltas[1].variacao_pct));
  EXPECT_EQ(r.deltas[1].valor, "5,0%");
  EXPECT_TRUE(std::isnan(r.deltas[2].variacao_pct));

  // The risk is a share of the balance, a size: 0,04 % of a large account is an ordinary one, and
  // halving it is a change like any other. Only one that reads 0,00 is no base.
  struct Caso {
    double antes, agora;
    const char* cartao;
  };
  for (const Caso& c : {Caso{0.04, 0.02,
                             "<div class='vel-nivel alerta'>Foi bom</div><p class='vel-frase'>"
                             "Melhorou de forma consistente.</p><p class='vel-agora'>08/03 a "
                             "14/03: <b>0,02%</b></p><p class='vel-antes'>antes, de 01/03 a "
                             "07/03: <b>0,04%</b>"},
                        Caso{0.004, 0.5, "Antes era quase zero"}}) {
    SCOPED_TRACE(c.antes);
    Metricas risco_antes = com_acerto(50), risco_agora = com_acerto(50);
    risco_antes.risco_n = risco_agora.risco_n = 12;
    risco_antes.risco_pct = c.antes;
    risco_agora.risco_pct = c.agora;
    const ComparacaoPeriodos risco = comparar(risco_antes, risco_agora);
    ASSERT_EQ(risco.deltas.size(), 2u);
    EXPECT_EQ(risco.deltas[1].chave, "risco_pct");
    EXPECT_NE(risco.cards.find(c.cartao), std::string::npos) << risco.cards;
    if (c.antes == 0.04) {
      EXPECT_DOUBLE_EQ(risco.deltas[1].variacao_pct, -50);
      EXPECT_EQ(risco.cards.find("quase zero"), std::string::npos);
    } else {
      EXPECT_TRUE(std::isnan(risco.deltas[1].variacao_pct));
    }
  }
}

TEST(PaginaComparacao, NadaComparavel) {
  const ComparacaoPeriodos r = comparar(Metricas{}, Metricas{});
  EXPECT_EQ(r.html, "<div class='aviso'>Não há métricas comparáveis entre os dois períodos.</div>");
  EXPECT_EQ(r.cards, "");
  EXPECT_EQ(r.veredito, "");
  EXPECT_TRUE(r.deltas.empty());
  EXPECT_EQ(r.media_pct, 0);
}

TEST(PaginaComparacao, VereditoGeralComResultadoNegativo) {
  const std::string extra =
      " O caminho melhorou, mas a conta ainda fechou negativa no período: a direção mudou, o "
      "resultado ainda não.";
  struct Caso {
    std::uint64_t ganhos_agora;
    double resultado;
    const char* veredito;
    const char* farol;
    const char* nome;
    bool com_extra;
  };
  const Caso casos[] = {
      {85, -10, "Foi bom", "amarelo", "Foi bom", true},                    // +70
      {85, 10, "Ótimo", "verde", "Ótimo", false},                          // +70
      {45, -10, "Deu uma recuada", "vermelho", "Deu uma recuada", false},  // -10
      {52, -10, "Está no caminho", "amarelo", "Está no caminho 😉", true},  // +4
      {100, -1, "Foi bom", "amarelo", "Foi bom", true},                    // +100
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.ganhos_agora);
    Metricas agora = com_acerto(c.ganhos_agora);
    agora.resultado = c.resultado;
    const ComparacaoPeriodos r = comparar(com_acerto(50), agora);
    EXPECT_EQ(r.veredito, c.veredito);
    EXPECT_NE(r.html.find(std::string("<span class=\"farol ") + c.farol +
                          "\"></span><p><b>No "
                          "conjunto: " +
                          c.nome + "</b>"),
              std::string::npos)
        << r.html;
    EXPECT_EQ(r.html.find(extra) != std::string::npos, c.com_extra);
  }
}

TEST(PaginaComparacao, PaginaInteira) {
  Metricas antes = com_acerto(50), agora = com_acerto(55);
  antes.queda = 200;
  agora.queda = 100;  // better lower: +50
  agora.resultado = -1234.5;
  const ComparacaoPeriodos r = pagina_comparacao(antes, agora, "2025-03-08", "2025-03-14",
                                                 "2025-03-01", "2025-03-07", 40, 42, "R$<b>");
  EXPECT_EQ(r.html.substr(0, r.html.find("<div class=\"vel-grade\">")),
            "<div class=\"topo\"><div><h1>Como foi este período</h1><div class=\"meta\">08/03/2025 "
            "a 14/03/2025 · 42 operações — comparadas com 01/03/2025 a 07/03/2025 · 40 "
            "operações</div></div><div class=\"meta\">CADRIX Vuro</div></div><p "
            "class=\"isencao\">Comparação por <b>cálculo matemático</b> entre o período que você "
            "escolheu e o período imediatamente anterior, do mesmo tamanho. <b>Não é recomendação "
            "de investimento</b> nem promessa de resultado.</p><div class=\"hero\"><span "
            "class=\"farol amarelo\"></span><p><b>No conjunto: Está no caminho 😉</b> — média de "
            "+30% entre as 2 medidas comparáveis. O lucro/prejuízo do período foi R$&lt;b&gt; "
            "−1.234,50. O caminho melhorou, mas a conta ainda fechou negativa no período: a "
            "direção mudou, o resultado ainda não.</p></div><h2>Métrica por métrica</h2>");
  EXPECT_EQ(r.html.substr(r.html.size() - r.cards.size() - 29),
            "<div class=\"vel-grade\">" + r.cards + "</div>");
  EXPECT_EQ(teste::ocorrencias(r.cards, "<div class='cartao vel-cartao'>"), 2u);
  EXPECT_LT(r.cards.find("<h4>taxa de acerto</h4>"),
            r.cards.find("<h4>maior queda desde o topo (drawdown)</h4>"));
  EXPECT_DOUBLE_EQ(r.media_pct, 30);
  EXPECT_EQ(teste::problemas_de_estrutura(r.html), "");
}

TEST(PaginaComparacao, MediaSemLimiteAgulhaNoFim) {
  Metricas antes = com_acerto(20), agora = com_acerto(70);  // +250
  const ComparacaoPeriodos r = comparar(antes, agora);
  EXPECT_DOUBLE_EQ(r.media_pct, 250);
  EXPECT_NE(r.cards.find("x2='160.7' y2='92.0'"), std::string::npos);
  EXPECT_NE(r.cards.find("aria-label='taxa de acerto — 250% de melhora'"), std::string::npos);
  EXPECT_EQ(r.veredito, "Excelente");
}

// A change from nothing is no percentage: an earlier value of zero (or too small to divide by)
// or one not known shows both values and says there is nothing to measure the change against;
// such a card stays out of the mean, and the verdict says how many did.
TEST(PaginaComparacao, SemValorAnteriorNaoHaPercentual) {
  Metricas acerto_zero = com_acerto(0), acerto = com_acerto(10);
  Metricas risco_desconhecido = com_acerto(50), risco = com_acerto(55);  // +10 %
  risco_desconhecido.risco_n = risco.risco_n = 12;  // risks, but no balance known before
  risco.risco_pct = 0.4;
  Metricas risco_zero = risco_desconhecido;
  risco_zero.queda = 1e-12;  // too small to divide by
  risco_zero.risco_pct = 0.4;
  Metricas queda = risco;
  queda.queda = 35.5;
  struct Caso {
    const char* nome;
    Metricas antes, agora;
    std::vector<std::string> presentes;
    const char* veredito;
    double media;
    std::size_t sem_base;  // cards out of the mean
  };
  const Caso casos[] = {
      {"acerto de zero",
       acerto_zero,
       acerto,
       {"<div class='vel-nivel zero'>Sem base de comparação</div><p class='vel-frase'>Antes era "
        "zero: não há valor anterior para medir a mudança.</p><p class='vel-agora'>08/03 a "
        "14/03: <b>10%</b></p><p class='vel-antes'>antes, de 01/03 a 07/03: <b>0%</b>",
        "aria-label='taxa de acerto — sem valor anterior para comparar'", ">sem base</text>",
        "<b>No conjunto:</b> nenhuma das 2 medidas comparadas tem uma mudança que dê para medir "
        "em percentual. O lucro"},
       "",
       0,
       2},  // and the average gain, which a period without wins could not take
      {"risco de um saldo desconhecido",
       risco_desconhecido,
       risco,
       {"<h4>risco por operação</h4>",
        "<p class='vel-frase'>O saldo do período anterior não é conhecido: não há valor "
        "anterior para medir a mudança.</p><p class='vel-agora'>08/03 a 14/03: <b>0,4%</b></p><p "
        "class='vel-antes'>antes, de 01/03 a 07/03: <b>não se sabe</b>",
        "<b>No conjunto: Está no caminho 😉</b> — média de +10% na única medida comparável; a "
        "outra ficou de fora, sem uma mudança que dê para medir em percentual. O lucro"},
       "Está no caminho",
       10,
       1},
      {"queda de quase nada",
       risco_zero,
       queda,
       {"<h4>maior queda desde o topo (drawdown)</h4>",
        "<b>35,50</b></p><p class='vel-antes'>antes, de 01/03 a 07/03: <b>0,00</b>",
        "média de +5,0% entre as 2 medidas comparáveis; a outra ficou de fora"},
       "Está no caminho",
       5,
       1},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    const ComparacaoPeriodos r = comparar(c.antes, c.agora);
    for (const std::string& p : c.presentes) EXPECT_NE(r.html.find(p), std::string::npos) << p;
    EXPECT_EQ(r.html.find("subiu 1.000"), std::string::npos);
    EXPECT_EQ(r.veredito, c.veredito);
    EXPECT_NEAR(r.media_pct, c.media, 1e-9);
    sem_numero_quebrado(r.html);
    EXPECT_EQ(teste::problemas_de_estrutura(r.html), "");
    std::size_t sem_base = 0;
    for (const DeltaMetrica& d : r.deltas) sem_base += std::isnan(d.variacao_pct);
    EXPECT_EQ(sem_base, c.sem_base);
  }
  // The card without a change has the dial, not the needle.
  const ComparacaoPeriodos r = comparar(acerto_zero, acerto);
  EXPECT_EQ(r.cards.find("<line"), std::string::npos);
  EXPECT_NE(r.cards.find("<path"), std::string::npos);
  EXPECT_TRUE(r.deltas[0].melhorou);  // it went the better way, by no measurable share
  EXPECT_EQ(r.deltas[0].numero, 10);

  // Only the earlier value missing makes such a card: one not known now is left out.
  EXPECT_TRUE(comparar(risco, risco_desconhecido).cards.find("risco por operação") ==
              std::string::npos);
}

TEST(PaginaComparacao, ValorQueNaoENumeroNaoQuebraODesenho) {
  for (double ruim : {NAN_, INF, -INF}) {
    SCOPED_TRACE(ruim);
    Metricas antes = com_acerto(50), agora = com_acerto(55);
    antes.queda = 100;
    agora.queda = ruim;
    antes.perdas = agora.perdas = 10;  // a payoff to measure
    antes.payoff = ruim;
    agora.payoff = 2;
    ComparacaoPeriodos r = comparar(antes, agora);
    ASSERT_EQ(r.deltas.size(), 1u);
    EXPECT_EQ(r.deltas[0].chave, "acerto");
    sem_numero_quebrado(r.html);
    EXPECT_TRUE(std::isfinite(r.media_pct));

    // Finite values whose change does not fit in a double.
    antes = com_acerto(50);
    agora = com_acerto(50);
    agora.queda = std::numeric_limits<double>::max();
    antes.queda = -std::numeric_limits<double>::max();
    r = comparar(antes, agora);
    sem_numero_quebrado(r.html);
    EXPECT_TRUE(std::isfinite(r.media_pct));
  }
}

}  // namespace
}  // namespace vuro
