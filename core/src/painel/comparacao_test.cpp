#include "painel/comparacao.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <regex>

#include "estrutura_html.hpp"
#include "metricas/comparaveis.hpp"
#include "metricas/metricas.hpp"
#include "metricas/metricas_semanais.hpp"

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
      // 50,0 % -> 51,6 %: a small rise keeps its decimal.
      {500,
       516,
       {"média de +3,2% na única medida comparável", "— 3,2% de melhora'", ">subiu 3,2%</text>",
        "<b>52%</b>"}},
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
      {10000, 1, 3, "0,03%", "0,01%", "subiu 200%"},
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
    EXPECT_EQ(r.veredito, "Está no caminho");
    EXPECT_NE(r.html.find("média de 0% na única medida comparável."), std::string::npos);

    // Beside a rise of 20 %, the mean of the two is 10 %.
    risco_antes.risco_n = risco_agora.risco_n = 10;
    risco_antes.risco_pct = 2.5;
    risco_agora.risco_pct = 2;
    EXPECT_DOUBLE_EQ(comparar(risco_antes, risco_agora).media_pct, 10);
  }
}

// A mean the page writes as 0% (here +0.6 and -0.9 give -0.15) is graded as no change, not as
// a step back.
TEST(PaginaComparacao, MediaQueArredondaParaZeroNaoEhRecuo) {
  Metricas antes = com_acerto(500), agora = com_acerto(503);
  antes.n = agora.n = 1000;  // 50.0 -> 50.3: +0.6
  antes.risco_n = agora.risco_n = 10;
  antes.risco_pct = 2.0, agora.risco_pct = 2.018;  // +0.9, worse
  const ComparacaoPeriodos r = comparar(antes, agora);
  ASSERT_EQ(r.deltas.size(), 2u);
  EXPECT_EQ(r.media_pct, 0);
  EXPECT_EQ(r.veredito, "Está no caminho");
  EXPECT_NE(r.html.find("farol amarelo"), std::string::npos);
  EXPECT_NE(r.html.find("média de 0% entre as 2 medidas comparáveis"), std::string::npos);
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

TEST(PaginaComparacao, MetricaAusenteOuZeradaNosDoisFicaDeFora) {
  Metricas antes = com_acerto(50), agora = com_acerto(60);
  antes.payoff = 1.5;  // payoff only before: still compared (present in both, 0 now)
  antes.perdas = 10;   // loss average only before: left out
  antes.perda_media = -5;
  // queda 0 and 0: left out
  const ComparacaoPeriodos r = comparar(antes, agora);
  ASSERT_EQ(r.deltas.size(), 2u);
  EXPECT_EQ(r.deltas[0].chave, "acerto");
  EXPECT_EQ(r.deltas[1].chave, "payoff");
  EXPECT_DOUBLE_EQ(r.deltas[1].variacao_pct, -100);
  EXPECT_NE(r.html.find("entre as 2 medidas comparáveis"), std::string::npos);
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
  };
  const Caso casos[] = {
      {"acerto de zero",
       acerto_zero,
       acerto,
       {"<div class='vel-nivel zero'>Sem base de comparação</div><p class='vel-frase'>Antes era "
        "zero: não há valor anterior para medir a mudança.</p><p class='vel-agora'>08/03 a "
        "14/03: <b>10%</b></p><p class='vel-antes'>antes, de 01/03 a 07/03: <b>0%</b>",
        "aria-label='taxa de acerto — sem valor anterior para comparar'", ">sem base</text>",
        "<b>No conjunto:</b> a única medida comparada não tinha valor anterior para medir a "
        "mudança. O lucro"},
       "",
       0},
      {"risco de um saldo desconhecido",
       risco_desconhecido,
       risco,
       {"<h4>risco por operação</h4>",
        "<p class='vel-frase'>O saldo do período anterior não é conhecido: não há valor "
        "anterior para medir a mudança.</p><p class='vel-agora'>08/03 a 14/03: <b>0,4%</b></p><p "
        "class='vel-antes'>antes, de 01/03 a 07/03: <b>não se sabe</b>",
        "<b>No conjunto: Está no caminho 😉</b> — média de +10% na única medida comparável; a "
        "outra ficou de fora, sem valor anterior para medir a mudança. O lucro"},
       "Está no caminho",
       10},
      {"queda de quase nada",
       risco_zero,
       queda,
       {"<h4>maior queda desde o topo (drawdown)</h4>",
        "<b>35,50</b></p><p class='vel-antes'>antes, de 01/03 a 07/03: <b>0,00</b>",
        "média de +5,0% entre as 2 medidas comparáveis; a outra ficou de fora"},
       "Está no caminho",
       5},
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
    EXPECT_EQ(sem_base, 1u);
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
