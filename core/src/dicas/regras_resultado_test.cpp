/*
 * Unit tests for the result rules: payoff, one asset draining the account, loss runs, strong
 * drawdown, dependence on a single trade, and return against drop. Each rule gets a builder that
 * fills a base Metricas. Each Faixas test gives verificar_faixas that base and a list of named
 * cases, each a lambda that edits the metrics and names the severity the rule must yield, so band
 * edges, operation-count gates and zero or NaN inputs sit side by side. The text tests give
 * verificar_texto a Metricas and a Sujeito and compare title, text and action word for word in
 * both voices. rodar returns the optional Dica for checks on one fragment.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "dicas_apoio.hpp"

namespace vuro::teste {
namespace {

using namespace dicas;
// Quiet NaN dropped into a single field to check that a rule returns NADA when one of its inputs
// is not a number.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Base that makes the payoff rule fire: 40 wins in 100 with an expectancy of −8. Because payoff is
// 1.0, the break-even payoff of 2.2 is also the ratio the bands read, and 2.2 is the top band
// edge.
Metricas base_payoff() {
  Metricas m;
  m.n = 100;
  m.ganhos = 40;
  m.perdas = 60;
  m.expectativa = -8;
  m.ganho_medio = 100;
  m.perda_media = -80;
  m.payoff = 1.0;  // r = payoff_empate exactly
  m.payoff_empate = 2.2;
  return m;
}

TEST(RegraPayoff, Faixas) {
  // Band trace. A ratio of 2.2 is PRIORIDADE only with at least 60 operations, and 59 drops it to
  // ATRAPALHA. From 1.5 up to just under 2.2 it is ATRAPALHA, even at 30 operations. From 1.15 up
  // to just under 1.5 it is DE_OLHO. Just under 1.15 the rule returns MANDOU_BEM, a praise removed
  // later. Fewer than 30 operations, zero expectancy, no wins, no losses or a NaN give NADA.
  verificar_faixas(
      regra_payoff, base_payoff(),
      {
          {"topo, 60 operações", [](Metricas& m) { m.n = 60; }, PRIORIDADE},
          {"topo, 59 operações", [](Metricas& m) { m.n = 59; }, ATRAPALHA},
          {"logo abaixo do topo", [](Metricas& m) { m.payoff_empate = abaixo(2.2); }, ATRAPALHA},
          {"no meio", [](Metricas& m) { m.payoff_empate = 1.5; }, ATRAPALHA},
          {"no meio, 30 operações",
           [](Metricas& m) {
             m.payoff_empate = 1.5;
             m.n = 30;
           },
           ATRAPALHA},
          {"logo abaixo do meio", [](Metricas& m) { m.payoff_empate = abaixo(1.5); }, DE_OLHO},
          {"no limite baixo", [](Metricas& m) { m.payoff_empate = 1.15; }, DE_OLHO},
          {"abaixo do limite baixo: elogio, que o filtro tira",
           [](Metricas& m) { m.payoff_empate = abaixo(1.15); }, MANDOU_BEM},
          {"29 operações", [](Metricas& m) { m.n = 29; }, NADA},
          {"expectativa zero", [](Metricas& m) { m.expectativa = 0; }, NADA},
          {"sem ganhos", [](Metricas& m) { m.ganhos = 0; }, NADA},
          {"sem perdas", [](Metricas& m) { m.perdas = 0; }, NADA},
          {"payoff abaixo do piso",
           [](Metricas& m) {
             // A zero payoff with a break-even of only 1e-9 lands on the praise side rather than
             // on NADA.
             m.payoff = 0;
             m.payoff_empate = 1e-9;
           },
           MANDOU_BEM},
          {"expectativa NaN", [](Metricas& m) { m.expectativa = NaN; }, NADA},
          {"payoff NaN", [](Metricas& m) { m.payoff = NaN; }, NADA},
      });
}

TEST(RegraPayoff, TextoNasDuasVozes) {
  // These values fall in the DE_OLHO band, between 1.15 and 1.5. The text's figures trace back to
  // the base: 100 over 80 gives the 1,25 losses each win covers, 1/(1 + 1.25) ≈ 44% is the
  // break-even hit rate, and the expectancy of −8 is shown as a cost of R$ 8,00 per operation.
  Metricas m = base_payoff();
  m.payoff = 1.25;
  m.payoff_empate = 1.5;  // r = 1.2
  verificar_texto(
      regra_payoff, m, SUJEITO_VOCE,
      {DE_OLHO, "Você acerta poucas vezes, e cada acerto não compensa",
       "Acertar 40% é pouco — e uma frequência assim só fecha a conta se cada acerto valer bem "
       "mais "
       "que cada erro. O resultado não vem do quanto você acerta, vem do tamanho de cada acerto "
       "contra o tamanho de cada erro. Os ganhos valem em média R$ 100,00 e as perdas R$ 80,00: "
       "cada ganho cobre 1,25 perdas. Com essa proporção, seria preciso acertar 44% para ficar no "
       "zero a zero — e cada operação hoje custa, em média, R$ 8,00.",
       "Escolha UMA das duas pontas para mexer neste mês — deixar o ganho correr mais, ou encurtar "
       "a perda. Mexer nas duas ao mesmo tempo impede você de saber qual funcionou."});
  // In the robot voice only the subject in the title and the second sentence changes; the action
  // still speaks to the reader as "você".
  verificar_texto(
      regra_payoff, m, SUJEITO_ROBO,
      {DE_OLHO, "O robô acerta poucas vezes, e cada acerto não compensa",
       "Acertar 40% é pouco — e uma frequência assim só fecha a conta se cada acerto valer bem "
       "mais "
       "que cada erro. O resultado não vem do quanto o robô acerta, vem do tamanho de cada acerto "
       "contra o tamanho de cada erro. Os ganhos valem em média R$ 100,00 e as perdas R$ 80,00: "
       "cada ganho cobre 1,25 perdas. Com essa proporção, seria preciso acertar 44% para ficar no "
       "zero a zero — e cada operação hoje custa, em média, R$ 8,00.",
       "Escolha UMA das duas pontas para mexer neste mês — deixar o ganho correr mais, ou encurtar "
       "a perda. Mexer nas duas ao mesmo tempo impede você de saber qual funcionou."});
}

// The title and the opening follow the hit rate. n stays 100 and perdas stays 60, so the printed
// percentage equals ganhos and the rate is wins over n. A rate over wins plus losses would print
// 48% for 55 wins. 55 and above reads as high, 45 to 54 as about even, and 44 and below as low.
TEST(RegraPayoff, TituloEAberturaPelaTaxaDeAcerto) {
  struct Caso {
    std::uint64_t ganhos;
    const char* titulo;
    const char* abertura;
  };
  const Caso casos[] = {
      {55, "O acerto está alto, mas não é ele que paga a conta",
       "Acertar 55% é bastante — o robô acerta bem mais vezes do que erra, e mesmo assim a conta "
       "não fecha. "},
      {54, "O que decide não é quantas vezes o robô acerta",
       "O robô acerta 54% das vezes, quase o mesmo tanto que erra. Esse número sozinho não diz se "
       "a conta fecha. "},
      {45, "O que decide não é quantas vezes o robô acerta",
       "O robô acerta 45% das vezes, quase o mesmo tanto que erra. Esse número sozinho não diz se "
       "a conta fecha. "},
      {44, "O robô acerta poucas vezes, e cada acerto não compensa",
       "Acertar 44% é pouco — e uma frequência assim só fecha a conta se cada acerto valer bem "
       "mais "
       "que cada erro. "},
  };
  for (const auto& c : casos) {
    Metricas m = base_payoff();
    m.ganhos = c.ganhos;
    auto d = rodar(regra_payoff, m, SUJEITO_ROBO);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->titulo, c.titulo);
    // rfind from position 0 can only match at index 0, so this checks that the text begins with
    // the expected opening.
    EXPECT_EQ(d->texto.rfind(c.abertura, 0), 0u) << d->texto;
  }
}

TEST(RegraPayoff, PerdaIgualAoGanhoApagaUmGanho) {
  Metricas m = base_payoff();
  m.perda_media = -100;
  auto d = rodar(regra_payoff, m);
  ASSERT_TRUE(d);
  EXPECT_NE(d->texto.find(": cada perda apaga 1,00 ganhos."), std::string::npos) << d->texto;
  m.perda_media = -250;
  d = rodar(regra_payoff, m);
  EXPECT_NE(d->texto.find(": cada perda apaga 2,50 ganhos."), std::string::npos) << d->texto;
}

// EURUSD takes `prejuizo` of a total loss of 100 (AUDUSD, with too few operations, takes the
// rest); three winning assets complete the five.
Metricas base_ativo(double prejuizo, std::uint64_t n_ativo) {
  // The account-wide n of 500 is what the 59-operation case contrasts with: the gates use the
  // asset's own operation count.
  Metricas m;
  m.n = 500;
  m.por_ativo["AUDUSD"] = {5, -(100 - prejuizo), 1};
  m.por_ativo["EURUSD"] = {n_ativo, -prejuizo, 3};
  m.por_ativo["GBPUSD"] = {10, 30, 6};
  m.por_ativo["USDJPY"] = {10, 20, 6};
  m.por_ativo["XAUUSD"] = {10, 5, 6};
  return m;
}

// Bands on EURUSD's share of the total loss. 80% is PRIORIDADE only when the asset itself has 60
// operations. 65% with 30 operations is ATRAPALHA and with 29 drops to DE_OLHO. 50% still flags
// with 20 operations. 49.9%, or an asset with 19 operations, gives NADA.
TEST(RegraAtivoSangra, Faixas) {
  auto com = [](double prejuizo, std::uint64_t n) {
    return [=](Metricas& m) { m = base_ativo(prejuizo, n); };
  };
  verificar_faixas(regra_ativo_sangra, Metricas{},
                   {
                       {"80%, ativo com 60", com(80, 60), PRIORIDADE},
                       {"80%, ativo com 59 (n da conta 500)", com(80, 59), ATRAPALHA},
                       {"79,9%, ativo com 60", com(79.9, 60), ATRAPALHA},
                       {"65%, ativo com 30", com(65, 30), ATRAPALHA},
                       {"65%, ativo com 29", com(65, 29), DE_OLHO},
                       {"64,9%, ativo com 100", com(64.9, 100), DE_OLHO},
                       {"50%, ativo com 20", com(50, 20), DE_OLHO},
                       {"49,9%", com(49.9, 100), NADA},
                       {"ativo com 19", com(100, 19), NADA},
                       {"quatro ativos",
                        [](Metricas& m) {
                          // The same full concentration as elsewhere, but with only four symbols
                          // the rule stays silent.
                          m = base_ativo(100, 100);
                          m.por_ativo.erase("XAUUSD");
                        },
                        NADA},
                       {"nenhum ativo perdeu",
                        [](Metricas& m) {
                          // EURUSD at −0 and AUDUSD turned positive leave no symbol with a loss.
                          m = base_ativo(0, 100);
                          m.por_ativo["AUDUSD"].resultado = 10;
                        },
                        NADA},
                       // Its trades cancel out: what their sum left is no loss.
                       {"nenhum ativo perdeu mais que a sobra de uma soma",
                        [](Metricas& m) {
                          m = base_ativo(0, 100);
                          m.por_ativo["AUDUSD"].resultado = 10;
                          m.por_ativo["EURUSD"].resultado = -2.7755575615628914e-17;
                        },
                        NADA},
                       {"um resultado NaN",
                        [](Metricas& m) {
                          m = base_ativo(80, 60);
                          // A NaN in a winning symbol silences the rule, although EURUSD alone
                          // would be PRIORIDADE with these figures.
                          m.por_ativo["GBPUSD"].resultado = NaN;
                        },
                        NADA},
                   });
}

TEST(RegraAtivoSangra, EmpateNaMetadeFicaComOPrimeiroSimbolo) {
  // AUDUSD and EURUSD each lose 50 in 40 operations. On this tie the action names AUDUSD, the one
  // of the two that comes first alphabetically.
  Metricas m = base_ativo(50, 40);
  m.por_ativo["AUDUSD"].n = 40;
  auto d = rodar(regra_ativo_sangra, m);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->acao.rfind("Suspenda o AUDUSD ", 0), 0u) << d->acao;
}

TEST(RegraAtivoSangra, TextoNasDuasVozes) {
  // The total loss is 1234.5 + 308.625 = 1543.125. With 40 operations the asset is between the 30
  // and 60 gates, hence ATRAPALHA. Money is shown with the U+2212 minus and a dot for thousands.
  Metricas m = base_ativo(0, 40);
  m.por_ativo["EURUSD"].resultado = -1234.5;
  m.por_ativo["AUDUSD"].resultado = -308.625;  // EURUSD holds exactly 80 %
  for (const Sujeito* s : {&SUJEITO_VOCE, &SUJEITO_ROBO})
    verificar_texto(
        regra_ativo_sangra, m, *s,
        {ATRAPALHA, "A perda não está espalhada — está num lugar só",
         "O EURUSD responde por 80% do prejuízo do período, em 40 operações (R$ \u22121.234,50). "
         "Isso é uma boa notícia disfarçada: problema concentrado é problema fácil de testar. "
         "Ativos diferentes pedem stops e tamanhos diferentes, e o que funciona num pode "
         "simplesmente não caber no outro.",
         "Suspenda o EURUSD por duas semanas — só ele, sem mudar mais nada. Duas semanas depois a "
         "comparação responde sozinha."});
}

// Builder for the loss-run rule. It sets only n, the win count and the longest runs. The longest
// winning run is fixed at 7 so that the text's comparison has a known figure.
Metricas base_sequencia(std::uint64_t n, std::uint64_t ganhos, std::uint64_t seq) {
  Metricas m;
  m.n = n;
  m.ganhos = ganhos;
  m.maior_seq_perdas = seq;
  m.maior_seq_ganhos = 7;
  return m;
}

TEST(RegraSequenciaPerdas, Faixas) {
  // 100 operações com 50% de acerto: E = ln 50 / ln 2 ≈ 5,64; 1,5 × E ≈ 8,47.
  auto com = [](std::uint64_t n, std::uint64_t ganhos, std::uint64_t seq) {
    return [=](Metricas& m) { m = base_sequencia(n, ganhos, seq); };
  };
  // Trace with E ≈ 5.64. A run of 5 gives NADA, 6 to 8 are DE_OLHO, 9/5.64 ≈ 1.59 and 12/5.64 ≈
  // 2.13 are still DE_OLHO, 13/5.64 ≈ 2.30 is ATRAPALHA, and 17/5.64 ≈ 3.01 is PRIORIDADE at 100
  // operations. The expected figures here match ln(n·q)/ln(1/q) with q the loss fraction. 60
  // operations at q = 0.5 give 4.91, so 15 is a ratio of about 3.06 and PRIORIDADE, while 59
  // operations are held at ATRAPALHA. q = 0.02 gives ln 2 / ln 50 ≈ 0.18, so the ratio is the run
  // itself. q = 0.98 gives about 227. Cases with no expected run stay at DE_OLHO.
  verificar_faixas(regra_sequencia_perdas, Metricas{},
                   {
                       {"sequência de 5", com(100, 50, 5), NADA},
                       {"sequência de 6, dentro do esperado", com(100, 50, 6), DE_OLHO},
                       {"8: ainda dentro de 1,5 × E", com(100, 50, 8), DE_OLHO},
                       {"9: razão 1,59, banda baixa", com(100, 50, 9), DE_OLHO},
                       {"12: razão 2,13, abaixo do meio", com(100, 50, 12), DE_OLHO},
                       {"13: razão 2,30, meio", com(100, 50, 13), ATRAPALHA},
                       {"16: razão 2,83, abaixo do topo", com(100, 50, 16), ATRAPALHA},
                       {"17: razão 3,01, topo com 100", com(100, 50, 17), PRIORIDADE},
                       {"topo com 59 operações", com(59, 30, 15), ATRAPALHA},
                       {"topo com 60 operações", com(60, 30, 15), PRIORIDADE},
                       {"19 operações: sem esperado", com(19, 5, 8), DE_OLHO},
                       {"q = 0,02: esperado < 1, razão = L", com(100, 98, 6), PRIORIDADE},
                       {"q = 0,01: sem esperado", com(100, 99, 40), DE_OLHO},
                       {"q = 0,98: esperado enorme", com(100, 2, 40), DE_OLHO},
                       {"q = 0,99: sem esperado", com(100, 1, 40), DE_OLHO},
                   });
}

TEST(RegraSequenciaPerdas, TextoNasDuasVozes) {
  // A run of 13 gives a ratio of about 2.30, which is ATRAPALHA. The text rounds E ≈ 5.64 to 6 and
  // says the run passed it. The shared text is the same in both voices; only the action's subject
  // changes.
  const Metricas m = base_sequencia(100, 50, 13);
  const std::string texto =
      "A maior sequência de erros no período foi de 13 operações — contra 7 acertos seguidos no "
      "melhor momento. Para um acerto de 50% em 100 operações, o esperado seria algo perto de 6 — "
      "a sua passou disso. O perigo de uma sequência raramente é ela: é a reação a ela, que quase "
      "sempre vem junto com aumento de mão.";
  verificar_texto(
      regra_sequencia_perdas, m, SUJEITO_VOCE,
      {ATRAPALHA, "Sequência ruim não é, por si, um sinal", texto,
       "Deixe escrito, hoje, com a conta fria, o que você fará na próxima sequência de 13. Decisão "
       "tomada antes vale mais que decisão tomada no meio — e se o valor perdido nessa conta "
       "assustar, o tamanho da operação é que está grande demais."});
  verificar_texto(
      regra_sequencia_perdas, m, SUJEITO_ROBO,
      {ATRAPALHA, "Sequência ruim não é, por si, um sinal", texto,
       "Deixe escrito, hoje, com a conta fria, o que o robô fará na próxima sequência de 13. "
       "Decisão tomada antes vale mais que decisão tomada no meio — e se o valor perdido nessa "
       "conta assustar, o tamanho da operação é que está grande demais."});
}

TEST(RegraSequenciaPerdas, UmAcertoSeguidoNoSingular) {
  // With 19 operations there is no expected run, yet the rule still answers, so only the longest
  // winning run varies here. 1 takes the singular form, while 0 and 2 take the plural.
  Metricas m = base_sequencia(19, 1, 8);
  for (const auto& [seguidos, trecho] :
       std::vector<std::pair<std::uint64_t, std::string>>{{1, "contra 1 acerto seguido no"},
                                                          {0, "contra 0 acertos seguidos no"},
                                                          {2, "contra 2 acertos seguidos no"}}) {
    m.maior_seq_ganhos = seguidos;
    const auto d = rodar(regra_sequencia_perdas, m, SUJEITO_VOCE, {});
    ASSERT_TRUE(d.has_value());
    EXPECT_NE(d->texto.find(trecho), std::string::npos) << d->texto;
  }
}

TEST(RegraSequenciaPerdas, FraseDeComparacaoEProximaSequencia) {
  struct Caso {
    Metricas m;
    const char* comparacao;  // between "momento." and " O perigo"
    const char* proxima;
  };
  const Caso casos[] = {
      {base_sequencia(100, 50, 8),
       " Para um acerto de 50% em 100 operações, o esperado é justamente algo perto de 6: essa "
       "sequência é ruído estatístico, não um sinal de que algo quebrou.",
       "próxima sequência de 8."},
      // The expected run (about 227) is longer than the one seen: the action speaks of it.
      {base_sequencia(100, 2, 6),
       " Para um acerto de 2,0% em 100 operações, o esperado é justamente algo perto de 227: essa "
       "sequência é ruído estatístico, não um sinal de que algo quebrou.",
       "próxima sequência de 227."},
      {base_sequencia(19, 5, 8), "", "próxima sequência de 8."},
  };
  for (const auto& c : casos) {
    auto d = rodar(regra_sequencia_perdas, c.m);
    ASSERT_TRUE(d);
    // Matching between the two fixed neighbours also proves that an empty comparison leaves no
    // stray space.
    const std::string esperado = std::string("melhor momento.") + c.comparacao + " O perigo";
    EXPECT_NE(d->texto.find(esperado), std::string::npos) << d->texto;
    EXPECT_NE(d->acao.find(c.proxima), std::string::npos) << d->acao;
  }
}

// Base for the drawdown rule. The ratio is the drop over the absolute result, as the
// negative-result case shows, so these values sit on the top edge.
Metricas base_recuo() {
  Metricas m;
  m.n = 100;
  m.resultado = 100;
  m.queda = 400;  // x = 4
  return m;
}

TEST(RegraRecuoForte, Faixas) {
  // Bands on the ratio. 4 and up is PRIORIDADE only with 60 operations. 2.5 up to just under 4 is
  // ATRAPALHA, even at 30 operations. 1.5 up to just under 2.5 is DE_OLHO. Below 1.5, or below 30
  // operations, gives NADA. A result of 1e-9 would make the ratio huge, yet it yields NADA, as do
  // a zero or NaN drop.
  verificar_faixas(
      regra_recuo_forte, base_recuo(),
      {
          {"topo, 100 operações", [](Metricas&) {}, PRIORIDADE},
          {"topo, 59 operações", [](Metricas& m) { m.n = 59; }, ATRAPALHA},
          {"logo abaixo do topo", [](Metricas& m) { m.queda = abaixo(400); }, ATRAPALHA},
          {"meio", [](Metricas& m) { m.queda = 250; }, ATRAPALHA},
          {"meio, 30 operações",
           [](Metricas& m) {
             m.queda = 250;
             m.n = 30;
           },
           ATRAPALHA},
          {"logo abaixo do meio", [](Metricas& m) { m.queda = abaixo(250); }, DE_OLHO},
          {"limite baixo", [](Metricas& m) { m.queda = 150; }, DE_OLHO},
          {"logo abaixo do limite baixo", [](Metricas& m) { m.queda = abaixo(150); }, NADA},
          {"29 operações", [](Metricas& m) { m.n = 29; }, NADA},
          {"resultado negativo conta pelo valor absoluto", [](Metricas& m) { m.resultado = -100; },
           PRIORIDADE},
          {"resultado de 1e-9", [](Metricas& m) { m.resultado = 1e-9; }, NADA},
          {"sem queda", [](Metricas& m) { m.queda = 0; }, NADA},
          {"queda NaN", [](Metricas& m) { m.queda = NaN; }, NADA},
          {"resultado NaN", [](Metricas& m) { m.resultado = NaN; }, NADA},
      });
}

TEST(RegraRecuoForte, TextoNasDuasVozes) {
  // A drop of 600 over a result of 200 is a ratio of 3, which is ATRAPALHA. Climbing back from
  // 2400 − 600 = 1800 to 2400 takes 600/1800 ≈ 33%, the recovery the text quotes.
  Metricas m = base_recuo();
  m.resultado = 200;
  m.queda = 600;
  m.queda_pico = 400;
  m.saldo_inicio = 2000;  // 2400 at the peak: the drop is 25 % of it
  for (const Sujeito* s : {&SUJEITO_VOCE, &SUJEITO_ROBO})
    verificar_texto(
        regra_recuo_forte, m, *s,
        {ATRAPALHA, "O quanto a conta recuou no pior momento",
         "Em algum momento o resultado recuou R$ 600,00 desde o ponto mais alto, e o resultado "
         "do período foi R$ 200,00 — houve um trecho bem pior do que o número final mostra. A "
         "queda foi de 25% do melhor saldo, e desfazer isso pediria 33% de ganho. Esse recuo "
         "merece atenção por uma razão aritmética: cair e voltar não custam a mesma coisa. Uma "
         "queda de 25% exige 33% de ganho para empatar; uma de 50% exige 100%. É por isso que "
         "segurar a queda vem antes de buscar o ganho.",
         "Defina qual queda você aceita ver sem mudar nada — e qual queda te faz reduzir o tamanho "
         "pela metade. Ter os dois números escritos evita decidir isso no pior dia."});
}

// Trace with a drop of 400. A balance of 1000 and no gain before the peak give 400/1000 = 40% and
// 400/600 ≈ 67% to recover. 950/3 + 100 ≈ 416.67 gives 96% and 400/16.67 = 2.400%. 300 + 100 = 400
// is the whole balance, so the recovery clause is dropped. A zero or negative saldo_inicio drops
// the sentence. The percentage comes from the drop and the peak balance, whatever queda_pct holds.
TEST(RegraRecuoForte, FraseDaQuedaPercentual) {
  struct Caso {
    const char* nome;
    double queda_pct, queda_pico, saldo_inicio;
    const char* frase;  // sentence D, or "" when it is left out
  };
  // base_recuo: result 100 and a drop of 400.
  const std::vector<Caso> casos = {
      {"saldo desconhecido: nenhuma porcentagem, mesmo com a do acumulado", 99, 300, 0, ""},
      {"saldo de 1000 no topo: 40%, 67% para voltar", 0, 0, 1000,
       " A queda foi de 40% do melhor saldo, e desfazer isso pediria 67% de ganho."},
      {"96% do saldo: a volta sem o teto de 95%", 0, 950.0 / 3, 100,
       " A queda foi de 96% do melhor saldo, e desfazer isso pediria 2.400% de ganho."},
      {"todo o saldo: nenhuma volta", 0, 300, 100, " A queda foi de 100% do melhor saldo."},
      {"saldo antes do corte zero ou negativo conta como desconhecido", 50, 500, -1e-9, ""},
  };
  for (const Caso& c : casos) {
    Metricas m = base_recuo();
    m.queda_pct = c.queda_pct;
    m.queda_pico = c.queda_pico;
    m.saldo_inicio = c.saldo_inicio;
    const auto d = rodar(regra_recuo_forte, m);
    ASSERT_TRUE(d) << c.nome;
    const std::string antes = "do que o número final mostra.";
    EXPECT_NE(d->texto.find(antes + c.frase + " Esse recuo"), std::string::npos) << c.nome << "\n"
                                                                                 << d->texto;
  }
}

// Base for dependence on one trade: a best trade of 700 against a result of 1000. dependencia is
// set on its own at 90, the top edge.
Metricas base_depende() {
  Metricas m;
  m.n = 100;
  m.resultado = 1000;
  m.maior_ganho = 700;
  m.dependencia = 90;
  return m;
}

TEST(RegraDependeDeUma, Faixas) {
  // Bands on dependencia. 90 and up is PRIORIDADE with at least 60 operations. 65 up to just under
  // 90 is ATRAPALHA. Anything above 40 up to just under 65 is DE_OLHO. Exactly 40 is NADA, so this
  // low edge is exclusive. A zero result or a NaN also gives NADA.
  verificar_faixas(
      regra_depende_de_uma, base_depende(),
      {
          {"topo, 60 operações", [](Metricas& m) { m.n = 60; }, PRIORIDADE},
          {"topo, 59 operações", [](Metricas& m) { m.n = 59; }, ATRAPALHA},
          {"logo abaixo do topo", [](Metricas& m) { m.dependencia = abaixo(90); }, ATRAPALHA},
          {"meio", [](Metricas& m) { m.dependencia = 65; }, ATRAPALHA},
          {"logo abaixo do meio", [](Metricas& m) { m.dependencia = abaixo(65); }, DE_OLHO},
          {"logo acima de 40", [](Metricas& m) { m.dependencia = acima(40); }, DE_OLHO},
          {"40", [](Metricas& m) { m.dependencia = 40; }, NADA},
          {"resultado zero", [](Metricas& m) { m.resultado = 0; }, NADA},
          {"dependência NaN", [](Metricas& m) { m.dependencia = NaN; }, NADA},
      });
}

TEST(RegraDependeDeUma, TextoNasDuasVozes) {
  // The title quotes dependencia, and the text quotes 1000 − 700 = 300 as the result without the
  // best trade.
  Metricas m = base_depende();
  m.dependencia = 70;
  for (const Sujeito* s : {&SUJEITO_VOCE, &SUJEITO_ROBO})
    verificar_texto(
        regra_depende_de_uma, m, *s,
        {ATRAPALHA, "70% do lucro veio de uma única operação",
         "A melhor operação sozinha rendeu R$ 700,00, e o período inteiro fechou em R$ 1.000,00. "
         "Sem ela o resultado seria R$ 300,00 — o que está medido aqui pode ser mais sorte do que "
         "método que se repete.",
         "Olhe o resultado sem a melhor operação. Se o que sobra não paga o trabalho, o que "
         "precisa "
         "melhorar é a operação comum, não a excepcional."});
}

// At exactly 100 the title keeps the percentage. Past 100 the best trade outdid the whole period,
// and the title says so in words. rodar's result is dereferenced unchecked, so both calls must
// yield a tip.
TEST(RegraDependeDeUma, TituloAcimaDeCem) {
  Metricas m = base_depende();
  m.dependencia = 100;
  EXPECT_EQ(rodar(regra_depende_de_uma, m)->titulo, "100% do lucro veio de uma única operação");
  m.dependencia = acima(100);
  EXPECT_EQ(rodar(regra_depende_de_uma, m)->titulo,
            "Uma única operação rendeu mais que o período inteiro");
}

// Base for return against drop. 300 over 500 would be 0.6, but retorno_queda is set directly to
// 0.4, the top edge: the bands move with this field alone while result and drop stay fixed.
Metricas base_retorno() {
  Metricas m;
  m.n = 100;
  m.resultado = 300;
  m.queda = 500;
  m.retorno_queda = 0.4;
  return m;
}

TEST(RegraRetornoXQueda, Faixas) {
  // Lower is worse. 0.4 or less is PRIORIDADE with 60 operations. Just above 0.4 to 0.8 is
  // ATRAPALHA. Just above 0.8 to 1.5 is DE_OLHO. Above 1.5 is NADA. A zero result, no drop, a dust
  // drop with the ratio left at 0, or a NaN also give NADA, although a ratio of 0 would fall in
  // the top band.
  verificar_faixas(
      regra_retorno_x_queda, base_retorno(),
      {
          {"topo, 60 operações", [](Metricas& m) { m.n = 60; }, PRIORIDADE},
          {"topo, 59 operações", [](Metricas& m) { m.n = 59; }, ATRAPALHA},
          {"logo acima do topo", [](Metricas& m) { m.retorno_queda = acima(0.4); }, ATRAPALHA},
          {"meio", [](Metricas& m) { m.retorno_queda = 0.8; }, ATRAPALHA},
          {"logo acima do meio", [](Metricas& m) { m.retorno_queda = acima(0.8); }, DE_OLHO},
          {"limite baixo", [](Metricas& m) { m.retorno_queda = 1.5; }, DE_OLHO},
          {"logo acima do limite baixo", [](Metricas& m) { m.retorno_queda = acima(1.5); }, NADA},
          {"1,51", [](Metricas& m) { m.retorno_queda = 1.51; }, NADA},
          {"resultado zero", [](Metricas& m) { m.resultado = 0; }, NADA},
          {"sem queda", [](Metricas& m) { m.queda = 0; }, NADA},
          // calcular_metricas leaves the ratio at 0 for a drawdown of rounding dust.
          {"queda de poeira",
           [](Metricas& m) {
             m.queda = 1e-10;
             m.retorno_queda = 0;
           },
           NADA},
          {"queda de 1e-9",
           [](Metricas& m) {
             m.queda = 1e-9;
             m.retorno_queda = 0;
           },
           NADA},
          {"retorno NaN", [](Metricas& m) { m.retorno_queda = NaN; }, NADA},
      });
}

TEST(RegraRetornoXQueda, TextoNasDuasVozes) {
  // 0.6 is ATRAPALHA. The R$ 1,67 of drop per real of profit is 1/0.6, that is 500/300.
  Metricas m = base_retorno();
  m.retorno_queda = 0.6;
  for (const Sujeito* s : {&SUJEITO_VOCE, &SUJEITO_ROBO})
    verificar_texto(
        regra_retorno_x_queda, m, *s,
        {ATRAPALHA, "O lucro do período é pequeno perto do susto que ele deu",
         "O período fechou em R$ 300,00, mas em algum momento o resultado recuou R$ 500,00 desde o "
         "topo. Para cada R$ 1,00 de lucro, o caminho teve R$ 1,67 de queda.",
         "Uma conta assim é difícil de aguentar até quando dá certo. Reduzir o tamanho da operação "
         "encolhe a queda mais rápido do que encolhe o lucro."});
}

}  // namespace
}  // namespace vuro::teste
