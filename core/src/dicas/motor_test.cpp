/*
 * Tests the card helpers and the rule engine. The money tests check the typographic minus and the
 * Brazilian number format, and the grading tests check each limit edge and the 60 and 30 operation
 * counts. The engine tests cover the split at 30 operations and at 20 measured risks, ordering by
 * grade with ties left in rule order, the praise filter, and results that do not depend on the
 * voice. A final test checks that non-finite metrics produce no card. Every engine call goes
 * through `gerar`, which also checks that each card's colour matches its grade.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <limits>

#include "dicas_apoio.hpp"

namespace vuro::teste {
namespace {

using Ids = std::vector<std::string>;

// Money inside a sentence takes the minus of the card beside it.
TEST(ValorComMoeda, MoedaEspacoENumeroBrasileiro) {
  // Dot groups the thousands, comma marks the decimals, and the sign is U+2212, not a hyphen.
  EXPECT_EQ(valor_com_moeda("US$", -1234.5), "US$ \u22121.234,50");
  EXPECT_EQ(valor_com_moeda("R$", 0), "R$ 0,00");
  // −0.004 rounds to zero and loses its sign, so no "−0,00" appears.
  EXPECT_EQ(valor_com_moeda("R$", -0.004), "R$ 0,00");
  // An empty currency still leaves the blank in front of the number.
  EXPECT_EQ(valor_com_moeda("", 1000000), " 1.000.000,00");
}

// The sentences that carry a loss: the period's result beside its drawdown, the revenge trades'
// sum, the result without the best trade, the heavy days' mean. Each reads "USD −245,00" as the
// card "USD −245,00" does, never with a hyphen.
TEST(ValorComMoeda, PerdasNasFrasesComOSinalDosCartoes) {
  // Each Metricas sets only what one rule reads. Examples: result 100 minus best trade 150 gives
  // the −50 sentence, and −330 over 10 full days gives the −33 mean.
  Metricas recuo;
  recuo.n = 40;
  recuo.resultado = -245;
  recuo.queda = 600;
  Metricas vinganca;
  vinganca.n = 100;
  vinganca.vingancas = 5;
  vinganca.resultado_vingancas = -250;
  Metricas depende;
  depende.n = 40;
  depende.resultado = 100;
  depende.dependencia = 150;
  depende.maior_ganho = 150;
  Metricas dia_pesado;
  dia_pesado.n = 60;
  dia_pesado.ops_por_dia_mediana = 2;
  dia_pesado.dias_normais = 11;
  dia_pesado.resultado_dias_normais = 88.55;
  dia_pesado.dias_cheios = 10;
  dia_pesado.resultado_dias_cheios = -330;
  struct Caso {
    Regra regra;
    // Holds references to the locals above, which outlive the array.
    const Metricas& m;
    const char* frase;
  };
  const Caso casos[] = {
      {dicas::regra_recuo_forte, recuo, "e o resultado do período foi R$ \u2212245,00 —"},
      {dicas::regra_vinganca, vinganca, "Esse grupo de operações somou R$ \u2212250,00."},
      {dicas::regra_depende_de_uma, depende, "Sem ela o resultado seria R$ \u221250,00 —"},
      {dicas::regra_dia_pesado, dia_pesado, "a média foi R$ \u221233,00."},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.frase);
    const std::optional<Dica> d = rodar(c.regra, c.m);
    ASSERT_TRUE(d);
    EXPECT_NE(d->texto.find(c.frase), std::string::npos) << d->texto;
    // Every hyphen in title, text and action is checked; one followed by a digit would be an ASCII
    // minus inside a number.
    for (const std::string* t : {&d->titulo, &d->texto, &d->acao})
      for (std::size_t i = t->find('-'); i != std::string::npos; i = t->find('-', i + 1))
        EXPECT_FALSE(i + 1 < t->size() && std::isdigit(static_cast<unsigned char>((*t)[i + 1])))
            << *t;
  }
}

TEST(GrauPorFaixa, BordasDasFaixasENumeroDeOperacoes) {
  struct Caso {
    double x;
    std::uint64_t c;
    Sentido sentido;
    Severidade esperado;
  };
  constexpr auto M = Sentido::MaiorPior;
  constexpr auto m = Sentido::MenorPior;
  // Each case sits exactly on a limit or just past it, at the operation counts where the grade
  // splits. The NaN case shows that a missing measure grades as praise.
  const Caso casos[] = {
      {3, 60, M, PRIORIDADE},
      {3, 59, M, ATRAPALHA},
      {abaixo(3), 60, M, ATRAPALHA},
      {2, 30, M, ATRAPALHA},
      {2, 29, M, DE_OLHO},
      {abaixo(2), 100, M, DE_OLHO},
      {1, 0, M, DE_OLHO},
      {abaixo(1), 100, M, MANDOU_BEM},
      {1, 60, m, PRIORIDADE},
      {acima(1), 60, m, ATRAPALHA},
      {2, 29, m, DE_OLHO},
      {3, 100, m, DE_OLHO},
      {acima(3), 100, m, MANDOU_BEM},
      {std::numeric_limits<double>::quiet_NaN(), 100, M, MANDOU_BEM},
  };
  for (const auto& c : casos) {
    const bool maior = c.sentido == Sentido::MaiorPior;
    // The top and low limits swap with the direction while the middle stays at 2: MaiorPior uses
    // 3/2/1 and MenorPior uses 1/2/3.
    EXPECT_EQ(grau_por_faixa(c.x, maior ? 3 : 1, 2, maior ? 1 : 3, c.c, c.sentido), c.esperado)
        << c.x << " com " << c.c << (maior ? " (maior pior)" : " (menor pior)");
  }
}

TEST(CorDaSeveridade, SegueOGrau) {
  EXPECT_EQ(cor_da_severidade(Severidade::Prioridade), CorDica::Negativa);
  EXPECT_EQ(cor_da_severidade(Severidade::Atrapalha), CorDica::Alerta);
  EXPECT_EQ(cor_da_severidade(Severidade::DeOlho), CorDica::Alerta);
  EXPECT_EQ(cor_da_severidade(Severidade::MandouBem), CorDica::Positiva);
  EXPECT_EQ(cor_da_severidade(Severidade::Evoluiu), CorDica::Positiva);
}

// Fixes the currency to MOEDA and uses a default FusoConta, so only the metrics and the voice
// vary.
std::vector<Dica> gerar(const Metricas& m, const Sujeito& s = SUJEITO_VOCE) {
  auto dicas = gerar_dicas(m, MOEDA, s, FusoConta{});
  for (const auto& d : dicas) EXPECT_EQ(d.cor, cor_da_severidade(d.severidade)) << d.id;
  return dicas;
}

// With n at 0 the engine takes the short-sample branch. Every other rule stays silent or is
// filtered, and the card's text starts with the count.
TEST(GerarDicas, SemOperacoesSoAAmostraCurta) {
  const auto dicas = gerar(Metricas{});
  ASSERT_EQ(ids(dicas), Ids{"ainda-juntando"});
  EXPECT_EQ(dicas[0].texto.rfind("0 operações suas — ", 0), 0u);
}

// Thirty clean operations reach the full-period branch. The one card left is praise that survives
// only because its id is always kept.
TEST(GerarDicas, CorteLimpoDeTrintaOperacoesRecebeElogio) {
  Metricas m;
  m.n = 30;
  m.ganhos = 20;
  m.perdas = 10;
  m.resultado = 300;
  m.expectativa = 10;
  m.sem_stop = 0;
  m.stop_afastado = 0;
  const auto dicas = gerar(m);
  ASSERT_EQ(ids(dicas), Ids{"bem-feito"});
  EXPECT_EQ(dicas[0].severidade, MANDOU_BEM);
  EXPECT_EQ(dicas[0].cor, CorDica::Positiva);
}

// Statistics on which rules 14 to 22 all have something to say.
Metricas tudo_a_dizer(std::uint64_t n, std::uint64_t risco_n) {
  Metricas m;
  m.n = n;
  m.risco_n = risco_n;
  m.risco_pct = 9;
  m.risco_medio = 50;
  m.risco_var = 1.2;
  m.risco_maximo = 200;
  m.risco_ruina = 40;
  m.r_medio = 0.1;
  m.r_desvio = 1;
  m.qualidade = 0.5;
  m.pedagio = 60;
  m.custos = -100;
  m.resultado = 100;
  m.maior_ganho = 95;
  m.dependencia = 95;
  m.queda = 500;
  m.retorno_queda = 0.2;
  m.sem_stop = 0;
  m.stop_afastado = 0;
  return m;
}

TEST(GerarDicas, TrintaOperacoesSeparamOsDoisRamos) {
  const Ids depois_de_30 = {"qualidade-sistema", "pedagio", "depende-de-uma", "retorno-x-queda",
                            "bem-feito"};
  // risco_n 25 keeps the risk gate open in both calls, so only the 29/30 operation split changes
  // which branch runs.
  const auto com_29 = ids(gerar(tudo_a_dizer(29, 25)));
  EXPECT_NE(std::find(com_29.begin(), com_29.end(), "ainda-juntando"), com_29.end());
  for (const auto& id : depois_de_30)
    EXPECT_EQ(std::find(com_29.begin(), com_29.end(), id), com_29.end()) << id;

  const auto com_30 = ids(gerar(tudo_a_dizer(30, 25)));
  EXPECT_EQ(std::find(com_30.begin(), com_30.end(), "ainda-juntando"), com_30.end());
  for (const auto& id : depois_de_30)
    EXPECT_NE(std::find(com_30.begin(), com_30.end(), id), com_30.end()) << id;
}

TEST(GerarDicas, RegrasDeRiscoPedemVinteOperacoesComRisco) {
  const Ids de_risco = {"risco-alto", "risco-inconsistente", "risco-de-ruina", "qualidade-sistema"};
  // n is 100 so the full-period branch always runs. Only the 19/20 step in risco_n changes, and it
  // turns on all four risk rules together.
  const auto com_19 = ids(gerar(tudo_a_dizer(100, 19)));
  for (const auto& id : de_risco)
    EXPECT_EQ(std::find(com_19.begin(), com_19.end(), id), com_19.end()) << id;
  const auto com_20 = ids(gerar(tudo_a_dizer(100, 20)));
  for (const auto& id : de_risco)
    EXPECT_NE(std::find(com_20.begin(), com_20.end(), id), com_20.end()) << id;
}

TEST(GerarDicas, MaisGraveAntesEEmpatesNaOrdemDasRegras) {
  Metricas m;
  m.n = 100;
  // payoff (regra 1): r = 2 → Atrapalha.
  m.ganhos = 40;
  m.perdas = 60;
  m.expectativa = -1;
  m.ganho_medio = 10;
  m.perda_media = -8;
  m.payoff = 0.75;
  m.payoff_empate = 1.5;
  // sem-stop (regra 5): 30% → DeOlho; vinganca (regra 8): 5% → DeOlho.
  m.sem_stop = 30;
  m.stop_afastado = 0;
  m.vingancas = 5;
  m.resultado_vingancas = -40;
  // limite-diario (regra 10): 10 dias comuns → Prioridade.
  m.pior_dia = "2026-01-05";
  m.pior_dia_resultado = -1000;
  m.perda_media_dia = -100;
  // dia-pesado (regra 9): r = 0,43 → elogio, que o filtro tira.
  m.ops_por_dia_mediana = 2;
  m.dias_cheios = 5;
  m.resultado_dias_cheios = -150;
  m.dias_normais = 10;
  m.resultado_dias_normais = -210;
  const auto dicas = gerar(m);
  // limite-diario runs tenth but comes first as Prioridade. sem-stop and vinganca share DeOlho and
  // keep rule order 5 then 8, so ties must not be reordered.
  EXPECT_EQ(ids(dicas), (Ids{"limite-diario", "payoff", "sem-stop", "vinganca"}));

  // A payoff graded as praise never reaches the list.
  m.payoff_empate = 0.8;
  EXPECT_EQ(ids(gerar(m)), (Ids{"limite-diario", "sem-stop", "vinganca"}));
}

TEST(GerarDicas, ElogioMantidoVaiDepoisDosAlertas) {
  Metricas m;
  m.n = 300;
  m.resultado = 900;
  m.sem_stop = 0;
  m.stop_afastado = 3;  // 1 %: still "bem-feito", and "stop-arrastado" as DeOlho
  const auto dicas = gerar(m);
  // A kept praise card sorts after every alert, because MandouBem ranks below DeOlho.
  ASSERT_EQ(ids(dicas), (Ids{"stop-arrastado", "bem-feito"}));
  EXPECT_EQ(dicas[0].severidade, DE_OLHO);
}

TEST(GerarDicas, MesmosIdsEGrausEmQualquerVoz) {
  // Only ids and grades are compared across voices. Requiring at least 10 cards stops two empty
  // lists from passing as equal.
  Metricas m = tudo_a_dizer(100, 25);
  m.mao_crescente = 12;
  m.vingancas = 4;
  m.resultado_vingancas = -30;
  m.maior_seq_perdas = 9;
  m.ganhos = 50;
  auto resumo = [&](const Sujeito& s) {
    std::vector<std::pair<std::string, Severidade>> r;
    for (const auto& d : gerar(m, s)) r.emplace_back(d.id, d.severidade);
    return r;
  };
  const auto voce = resumo(SUJEITO_VOCE);
  EXPECT_GE(voce.size(), 10u);
  EXPECT_EQ(resumo(SUJEITO_ROBO), voce);
  EXPECT_EQ(resumo(SUJEITO_CONTA), voce);
}

TEST(GerarDicas, NumerosQueNaoSaoNumerosNaoViramCartao) {
  constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
  constexpr double INF = std::numeric_limits<double>::infinity();
  for (double ruim : {NaN, INF, -INF}) {
    Metricas m;
    m.n = 100;
    m.ganhos = 40;
    m.perdas = 40;
    m.risco_n = 50;
    m.operadores = 2;
    m.maior_seq_perdas = 3;
    m.ops_por_dia_mediana = 2;
    m.dias_cheios = m.dias_normais = 10;
    // Every double metric gets the same bad value in one pass. The counts and operadores stay
    // finite, so the rules get past their sample checks and reach the poisoned numbers.
    for (double* campo : {&m.resultado,
                          &m.ganho_medio,
                          &m.perda_media,
                          &m.maior_ganho,
                          &m.expectativa,
                          &m.payoff,
                          &m.payoff_empate,
                          &m.custos,
                          &m.pedagio,
                          &m.dependencia,
                          &m.retorno_queda,
                          &m.queda,
                          &m.queda_pct,
                          &m.resultado_dias_normais,
                          &m.resultado_dias_cheios,
                          &m.pior_dia_resultado,
                          &m.perda_media_dia,
                          &m.resultado_vingancas,
                          &m.duracao_media_ganho,
                          &m.duracao_media_perda,
                          &m.risco_medio,
                          &m.risco_maximo,
                          &m.risco_var,
                          &m.risco_pct,
                          &m.r_medio,
                          &m.r_desvio,
                          &m.qualidade,
                          &m.risco_ruina,
                          &m.fracao_volume_minimo})
      *campo = ruim;
    // Each grouped table mixes one non-finite result with finite ones. The expected empty list
    // means no comparison between groups yields a card when a bad value is present.
    for (auto& d : m.por_dia_semana) d = {20, ruim, 10};
    m.por_ativo = {{"A", {20, ruim, 1}},
                   {"B", {20, -5, 1}},
                   {"C", {20, 1, 1}},
                   {"D", {20, 1, 1}},
                   {"E", {20, 1, 1}}};
    m.por_hora = {{2, {20, ruim, 1}}, {15, {20, -50, 1}}};
    const auto dicas = gerar_dicas(m, MOEDA, SUJEITO_VOCE, {0, 0, true, true});
    EXPECT_EQ(ids(dicas), Ids{}) << ruim;
  }
}

}  // namespace
}  // namespace vuro::teste
