/*
 * Tests each discipline rule's grade bands and exact texts. The Faixas tests feed verificar_faixas
 * a default Metricas and one mutation per case, expecting a grade or NADA. The text tests compare
 * title, text and action in the trader's and the robot's voices, and for the rules that read
 * operators, also with several operators. The builders contagem, contagem_opcional and the base_*
 * functions set only the fields a rule reads. The edge cases cover counts just under each limit,
 * missing data and NaN.
 */
#include <gtest/gtest.h>

#include <limits>

#include "dicas_apoio.hpp"

namespace vuro::teste {
namespace {

using namespace dicas;
// Quiet NaN, used to check that a non-finite value gives no card.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// n operations, k of them counted by the rule.
auto contagem(std::uint64_t Metricas::*campo, std::uint64_t n, std::uint64_t k) {
  // Returns a mutation that sets the total and one counter chosen by pointer to member, so one
  // helper serves every plain counting field.
  return [=](Metricas& m) {
    m.n = n;
    m.*campo = k;
  };
}
// Same for counters held in an optional, where std::nullopt means the source had no such data.
auto contagem_opcional(std::optional<std::uint64_t> Metricas::*campo, std::uint64_t n,
                       std::optional<std::uint64_t> k) {
  return [=](Metricas& m) {
    m.n = n;
    m.*campo = k;
  };
}

TEST(RegraSemStop, Faixas) {
  auto c = [](std::uint64_t n, std::optional<std::uint64_t> k) {
    return contagem_opcional(&Metricas::sem_stop, n, k);
  };
  // With 60 or more operations the 75 % band is the top grade, and 40 operations drop it one step;
  // 45 % reaches ATRAPALHA at 100 operations but only DE_OLHO at 20. Below 10 operations nothing
  // shows, even at 100 %.
  verificar_faixas(regra_sem_stop, Metricas{},
                   {
                       {"75% de 60", c(60, 45), PRIORIDADE},
                       {"75% de 40", c(40, 30), ATRAPALHA},
                       {"74% de 100", c(100, 74), ATRAPALHA},
                       {"45% de 100", c(100, 45), ATRAPALHA},
                       {"45% de 20", c(20, 9), DE_OLHO},
                       {"44% de 100", c(100, 44), DE_OLHO},
                       {"20% de 100", c(100, 20), DE_OLHO},
                       {"19% de 100", c(100, 19), NADA},
                       {"20% de 10", c(10, 2), DE_OLHO},
                       {"100% de 9", c(9, 9), NADA},
                       {"nenhuma sem stop", c(100, 0), NADA},
                       {"sem dados de stop", c(100, std::nullopt), NADA},
                   });
}

// Only the pronoun phrase changes between the voices: "nem eu nem você" against "nem eu nem o
// robô".
TEST(RegraSemStop, TextoNasDuasVozes) {
  Metricas m;
  m.n = 100;
  m.sem_stop = 30;
  const char* titulo = "O stop é o que transforma risco em número";
  const char* acao =
      "Coloque o stop na mesma ordem da entrada. Se a distância parecer grande demais para o lote, "
      "o lote é que está grande — não o stop.";
  verificar_texto(regra_sem_stop, m, SUJEITO_VOCE,
                  {DE_OLHO, titulo,
                   "30 das 100 operações entraram sem stop (30%). Isso tem uma consequência "
                   "prática além do risco: sem a distância até o stop não existe cálculo de "
                   "tamanho de posição — nem eu nem você conseguimos dizer quanto cada operação "
                   "estava arriscando. Todo o resto da gestão depende desse número existir.",
                   acao});
  verificar_texto(regra_sem_stop, m, SUJEITO_ROBO,
                  {DE_OLHO, titulo,
                   "30 das 100 operações entraram sem stop (30%). Isso tem uma consequência "
                   "prática além do risco: sem a distância até o stop não existe cálculo de "
                   "tamanho de posição — nem eu nem o robô conseguimos dizer quanto cada operação "
                   "estava arriscando. Todo o resto da gestão depende desse número existir.",
                   acao});
  // Counts group their thousands.
  m.n = 12000;
  m.sem_stop = 3000;
  // 3000 of 12000 is 25 %, inside the lowest band, so rodar must return a card.
  const auto d = rodar(regra_sem_stop, m);
  ASSERT_TRUE(d);
  EXPECT_TRUE(d->texto.starts_with("3.000 das 12.000 operações entraram sem stop (25%)."))
      << d->texto;
}

TEST(RegraStopArrastado, Faixas) {
  auto c = [](std::uint64_t n, std::optional<std::uint64_t> k) {
    return contagem_opcional(&Metricas::stop_afastado, n, k);
  };
  // Without a low limit, every count of three or more shows, down to 3 of 1000 (0.3 %); 2 never
  // shows.
  verificar_faixas(regra_stop_arrastado, Metricas{},
                   {
                       {"30% de 100", c(100, 30), PRIORIDADE},
                       {"30% de 50", c(50, 15), ATRAPALHA},
                       {"29% de 100", c(100, 29), ATRAPALHA},
                       {"15% de 100", c(100, 15), ATRAPALHA},
                       {"15% de 20", c(20, 3), DE_OLHO},
                       {"14% de 100", c(100, 14), DE_OLHO},
                       {"0,3% de 1000", c(1000, 3), DE_OLHO},
                       {"2 afastados", c(100, 2), NADA},
                       {"sem dados de stop", c(100, std::nullopt), NADA},
                   });
}

TEST(RegraStopArrastado, TextoNasDuasVozes) {
  // The sentence says what is counted: stops the monitor saw moved (whatever the operation made
  // after), or losses past the initial stop of a report, which has no stop history.
  const std::string vistos = "Em algumas operações o stop foi afastado";
  const std::string afastado =
      "o stop foi afastado depois da entrada. Mesmo quando a operação acaba no lucro, nesse "
      "tempo a perda ficou sem o limite combinado na entrada.";
  const std::string alem = " a perda ficou maior do que o stop inicial autorizava.";
  // Each case gives the total of moved stops and how many of them are known only by loss. (20, 20)
  // has every case by loss and switches title; (20, 3) leaves 17 seen; (3, 2) reads singular for 1
  // with "outras 2"; (4, 1) gives 3 seen and "outra" for a lone by-loss case.
  const struct {
    std::uint64_t afastados, pela_perda;
    std::string titulo, texto;
  } casos[] = {
      {20, 0, vistos, "Em 20 operações " + afastado},
      {20, 20, "Em algumas operações a perda passou do combinado",
       "Em 20 operações" + alem +
           " Isso costuma significar que o stop foi afastado no meio da operação."},
      {20, 3, vistos, "Em 17 operações " + afastado + " Em outras 3," + alem},
      {3, 2, vistos, "Em 1 operação " + afastado + " Em outras 2," + alem},
      {4, 1, vistos, "Em 3 operações " + afastado + " Em outra," + alem},
  };
  for (const auto& caso : casos) {
    Metricas m;
    // The small cases run on 20 operations, so 3 or 4 moved (15–20 %) stay DE_OLHO for the short
    // sample; 20 of 100 (20 %) reads ATRAPALHA.
    m.n = caso.afastados < 20 ? 20 : 100;
    m.stop_afastado = caso.afastados;
    m.stop_afastado_pela_perda = caso.pela_perda;
    // The text does not depend on the voice, so both subjects must read the same.
    for (const Sujeito* s : {&SUJEITO_VOCE, &SUJEITO_ROBO})
      verificar_texto(regra_stop_arrastado, m, *s,
                      {caso.afastados < 20 ? DE_OLHO : ATRAPALHA, caso.titulo, caso.texto,
                       "O stop só anda a favor. Se ele precisou ser afastado, a entrada é que "
                       "estava errada."});
  }
}

TEST(RegraMaoCrescente, Faixas) {
  auto c = [](std::uint64_t n, std::uint64_t k) {
    return contagem(&Metricas::mao_crescente, n, k);
  };
  // Bands at 15 % and 8 % with no low limit: 3 of 25 (12 %) falls to DE_OLHO for the small sample,
  // 3 of 1000 still shows, and 2 events never do.
  verificar_faixas(regra_mao_crescente, Metricas{},
                   {
                       {"15% de 100", c(100, 15), PRIORIDADE},
                       {"15% de 40", c(40, 6), ATRAPALHA},
                       {"14% de 100", c(100, 14), ATRAPALHA},
                       {"8% de 100", c(100, 8), ATRAPALHA},
                       {"12% de 25", c(25, 3), DE_OLHO},
                       {"7% de 100", c(100, 7), DE_OLHO},
                       {"3 de 1000", c(1000, 3), DE_OLHO},
                       {"2 eventos", c(100, 2), NADA},
                   });
}

// The origin sentence sits between the opening and the coincidence remark, and the martingale
// remark goes at the end; each assertion below checks one such assembly.
TEST(RegraMaoCrescente, TextosPorVozEOperadores) {
  const std::string inicio =
      "Em 5 momentos o valor arriscado até o stop subiu 20% ou mais em relação à operação "
      "anterior, logo após duas ou mais perdas seguidas do mesmo operador.";
  const std::string meio = " Pode ser coincidência de setup — mas vale saber que aconteceu.";
  const char* titulo = "O tamanho variou logo depois das perdas";
  const char* acao_voce =
      "Se você tem um critério que faz o lote crescer nessas horas, ele está escrito em algum "
      "lugar? Regra que só existe na cabeça vira improviso no dia ruim.";
  const char* acao_robo =
      "Vale procurar multiplicação de lote após perda nos parâmetros do robô. Se houver, é uma "
      "escolha de projeto — e dá para testar com lote fixo ao lado.";
  const char* acao_multi =
      "Abra o modo robô (o botão ao lado do título) para ver de onde vem o padrão. Regra que só "
      "existe na cabeça — ou escondida no parâmetro de um robô — vira improviso no dia ruim.";

  Metricas m;
  m.n = 100;
  m.mao_crescente = 5;
  // One operator keeps the single-operator texts: the trader gets the written-rule action, while
  // the robot and the account get the martingale sentence and the robot action.
  m.operadores = 1;
  verificar_texto(regra_mao_crescente, m, SUJEITO_VOCE,
                  {DE_OLHO, titulo, inicio + meio, acao_voce});
  verificar_texto(
      regra_mao_crescente, m, SUJEITO_ROBO,
      {DE_OLHO, titulo, inicio + meio + " Num robô, esse padrão tem nome: martingale.", acao_robo});
  verificar_texto(
      regra_mao_crescente, m, SUJEITO_CONTA,
      {DE_OLHO, titulo, inicio + meio + " Num robô, esse padrão tem nome: martingale.", acao_robo});

  // With two operators and no highlighted one, there is no origin sentence, and the martingale
  // remark is dropped even for the robot.
  m.operadores = 2;
  verificar_texto(regra_mao_crescente, m, SUJEITO_ROBO,
                  {DE_OLHO, titulo, inicio + meio, acao_multi});
  // Magic 0 reads as the trader's manual operations; 4 is the event count shown in parentheses.
  m.operador_destaque = OperadorDestaque{0, 4};
  verificar_texto(
      regra_mao_crescente, m, SUJEITO_VOCE,
      {DE_OLHO, titulo, inicio + " A maior parte (4) veio das suas operações manuais." + meio,
       acao_multi});
  // Any nonzero magic, a negative one included, names the robot by its number.
  m.operador_destaque = OperadorDestaque{-7, 4};
  verificar_texto(regra_mao_crescente, m, SUJEITO_ROBO,
                  {DE_OLHO, titulo, inicio + " A maior parte (4) veio do robô de magic -7." + meio,
                   acao_multi});
}

// Same 15 % and 8 % bands as the growing-size rule, plus the checks on the sign and finiteness of
// the reentries' sum.
TEST(RegraVinganca, Faixas) {
  auto c = [](std::uint64_t n, std::uint64_t k) {
    return [=](Metricas& m) {
      m.n = n;
      m.vingancas = k;
      // Every case carries a loss, so only the count and the share decide the grade.
      m.resultado_vingancas = -50;
    };
  };
  verificar_faixas(regra_vinganca, Metricas{},
                   {
                       {"15% de 100", c(100, 15), PRIORIDADE},
                       {"15% de 40", c(40, 6), ATRAPALHA},
                       {"14% de 100", c(100, 14), ATRAPALHA},
                       {"8% de 100", c(100, 8), ATRAPALHA},
                       {"12% de 25", c(25, 3), DE_OLHO},
                       {"7% de 100", c(100, 7), DE_OLHO},
                       {"2 reentradas", c(100, 2), NADA},
                       {"reentradas que somaram zero",
                        [](Metricas& m) {
                          // resultado_vingancas is left at its default here, and the rule must
                          // stay quiet, since only a negative sum gives a card.
                          m.n = 100;
                          m.vingancas = 5;
                        },
                        NADA},
                       {"reentradas que ganharam",
                        [](Metricas& m) {
                          m.n = 100;
                          m.vingancas = 5;
                          m.resultado_vingancas = 30;
                        },
                        NADA},
                       {"resultado NaN",
                        [](Metricas& m) {
                          m.n = 100;
                          m.vingancas = 5;
                          m.resultado_vingancas = NaN;
                        },
                        NADA},
                   });
}

TEST(RegraVinganca, TextosPorVozEOperadores) {
  Metricas m;
  m.n = 100;
  m.vingancas = 5;
  // Negative money prints with the Unicode minus sign (U+2212), as the expected strings show.
  m.resultado_vingancas = -250;
  m.operadores = 1;
  const std::string texto =
      "Depois de uma perda, houve reentrada em até 15 minutos por 5 vezes, arriscando até o stop "
      "20% ou mais do que a operação que acabou de perder. Esse grupo de operações somou "
      "R$ \u2212250,00. ";
  const std::string texto_multi =
      "Depois de uma perda do mesmo operador, houve reentrada em até 15 minutos por 5 vezes, "
      "arriscando até o stop 20% ou mais do que a operação que acabou de perder. Esse grupo de "
      "operações somou R$ \u2212250,00. ";
  const std::string fecho_voce =
      "Não é falta de técnica: a decisão tomada em cima de uma perda fresca usa uma parte "
      "diferente da cabeça — e ela quer resolver, não analisar.";
  const std::string fecho_robo =
      "Num robô isso raramente é sinal novo: é o mesmo sinal ainda válido, disparando de novo "
      "sobre o preço que acabou de se mover contra.";
  const char* acao_multi =
      "Abra o modo robô para ver de onde vem. Se for seu, combine um tempo mínimo entre uma perda "
      "grande e a próxima ordem; se for de robô, procure o intervalo mínimo entre entradas nos "
      "parâmetros.";

  verificar_texto(regra_vinganca, m, SUJEITO_VOCE,
                  {DE_OLHO, "Você volta rápido demais depois de perder", texto + fecho_voce,
                   "Combine consigo mesmo um tempo mínimo entre uma perda grande e a próxima "
                   "ordem. Não precisa ser longo; precisa ser inegociável."});
  verificar_texto(regra_vinganca, m, SUJEITO_ROBO,
                  {DE_OLHO, "O robô volta rápido demais depois de perder", texto + fecho_robo,
                   "Veja se o robô tem intervalo mínimo entre entradas. Se não tiver, é o "
                   "parâmetro mais barato de testar — não muda a estratégia, só espaça o "
                   "gatilho."});
  // Three operators switch to the generic title, the "do mesmo operador" wording and the multi
  // action, while the closing sentence still follows the voice.
  m.operadores = 3;
  verificar_texto(regra_vinganca, m, SUJEITO_VOCE,
                  {DE_OLHO, "Reentradas rápidas logo depois de uma perda", texto_multi + fecho_voce,
                   acao_multi});
  verificar_texto(regra_vinganca, m, SUJEITO_CONTA,
                  {DE_OLHO, "Reentradas rápidas logo depois de uma perda", texto_multi + fecho_robo,
                   acao_multi});
}

// Busy days lose 30 a day on average (5 days); normal days make `media_normal` (10 days).
Metricas base_dia_pesado(double media_normal) {
  // The median of 3 gives the text's "até 3 operações"; n = 100 is above the 59 at which the tests
  // see the top grade drop.
  Metricas m;
  m.n = 100;
  m.ops_por_dia_mediana = 3;
  m.dias_cheios = 5;
  m.resultado_dias_cheios = -150;
  m.dias_normais = 10;
  m.resultado_dias_normais = media_normal * 10;
  return m;
}

TEST(RegraDiaPesado, Faixas) {
  auto b = [](double media) { return [=](Metricas& m) { m = base_dia_pesado(media); }; };
  // r = (b − a) / |b| with a = −30. media 16 gives 46 / 16 = 2.875; 60 gives 90 / 60 = 1.5; 61
  // gives about 1.49; −20 gives 10 / 20 = 0.5; −21 gives about 0.43, graded as praise; 0 hits the
  // 1e-9 floor; −30 equals the busy days, so b > a fails.
  verificar_faixas(regra_dia_pesado, Metricas{},
                   {
                       {"r = 3", b(15), PRIORIDADE},
                       {"r = 3, 59 operações",
                        [](Metricas& m) {
                          m = base_dia_pesado(15);
                          // 59 operations lower the top band one step, as in the other rules.
                          m.n = 59;
                        },
                        ATRAPALHA},
                       {"r = 2,875", b(16), ATRAPALHA},
                       {"r = 1,5", b(60), ATRAPALHA},
                       {"r = 1,49", b(61), DE_OLHO},
                       {"r = 0,5", b(-20), DE_OLHO},
                       {"r = 0,43: elogio, que o filtro tira", b(-21), MANDOU_BEM},
                       {"dias normais no zero", b(0), PRIORIDADE},
                       {"dias normais tão ruins quanto os cheios", b(-30), NADA},
                       {"dias cheios sem perda",
                        [](Metricas& m) {
                          m = base_dia_pesado(15);
                          m.resultado_dias_cheios = 0;
                        },
                        NADA},
                       {"mediana zero",
                        [](Metricas& m) {
                          m = base_dia_pesado(15);
                          m.ops_por_dia_mediana = 0;
                        },
                        NADA},
                       {"4 dias cheios",
                        [](Metricas& m) {
                          m = base_dia_pesado(15);
                          m.dias_cheios = 4;
                        },
                        NADA},
                       {"4 dias normais",
                        [](Metricas& m) {
                          m = base_dia_pesado(15);
                          m.dias_normais = 4;
                        },
                        NADA},
                       {"resultado NaN",
                        [](Metricas& m) {
                          m = base_dia_pesado(15);
                          m.resultado_dias_normais = NaN;
                        },
                        NADA},
                   });
}

// Top grade at r = 3 with 100 operations; the voices differ only in who passed the median.
TEST(RegraDiaPesado, TextoNasDuasVozes) {
  const Metricas m = base_dia_pesado(15);
  const char* acao =
      "Estabeleça um teto de operações por dia e pare ao atingir, mesmo que o dia esteja bom. O "
      "teto vale principalmente nos dias bons; nos ruins você já ia parar.";
  verificar_texto(regra_dia_pesado, m, SUJEITO_VOCE,
                  {PRIORIDADE, "Operar mais não está trazendo mais",
                   "No seu ritmo normal — até 3 operações por dia — a média dos 10 dias foi "
                   "R$ 15,00. Nos 5 dias em que você passou disso, a média foi R$ \u221230,00. "
                   "Passado certo ponto, cada operação a mais no dia vale menos que a anterior — "
                   "porque as boas já foram feitas.",
                   acao});
  verificar_texto(regra_dia_pesado, m, SUJEITO_ROBO,
                  {PRIORIDADE, "Operar mais não está trazendo mais",
                   "No seu ritmo normal — até 3 operações por dia — a média dos 10 dias foi "
                   "R$ 15,00. Nos 5 dias em que o robô passou disso, a média foi R$ \u221230,00. "
                   "Passado certo ponto, cada operação a mais no dia vale menos que a anterior — "
                   "porque as boas já foram feitas.",
                   acao});
}

TEST(RegraDiaPesado, UmaOperacaoPorDiaNoSingular) {
  Metricas m = base_dia_pesado(15);
  m.ops_por_dia_mediana = 1;
  // rfind from position 0 returns 0 only when the text starts with the phrase, so this checks the
  // singular at 1 and the plural at 2.
  EXPECT_EQ(
      rodar(regra_dia_pesado, m)->texto.rfind("No seu ritmo normal — até 1 operação por dia", 0),
      0u);
  m.ops_por_dia_mediana = 2;
  EXPECT_EQ(
      rodar(regra_dia_pesado, m)->texto.rfind("No seu ritmo normal — até 2 operações por dia", 0),
      0u);
}

// One losing day per case, set against a fixed average loss of 100 per losing day.
Metricas base_limite(double pior) {
  Metricas m;
  m.n = 100;
  // The date is stored year-first, and the text shows it day-first, as the expected sentence below
  // checks.
  m.pior_dia = "2026-03-12";
  m.pior_dia_resultado = pior;
  m.perda_media_dia = -100;
  return m;
}

TEST(RegraLimiteDiario, Faixas) {
  auto p = [](double pior) { return [=](Metricas& m) { m = base_limite(pior); }; };
  // x is the worst day over the average loss of −100: −800 gives 8, −799 gives 7.99, −500 gives 5,
  // −300 gives 3, and −299 falls under the gate. With 29 operations a 5 drops to DE_OLHO, and with
  // 59 an 8 drops to ATRAPALHA.
  verificar_faixas(regra_limite_diario, Metricas{},
                   {
                       {"8 dias comuns", p(-800), PRIORIDADE},
                       {"8 dias comuns, 59 operações",
                        [](Metricas& m) {
                          m = base_limite(-800);
                          m.n = 59;
                        },
                        ATRAPALHA},
                       {"7,99", p(-799), ATRAPALHA},
                       {"5", p(-500), ATRAPALHA},
                       {"5, 29 operações",
                        [](Metricas& m) {
                          m = base_limite(-500);
                          m.n = 29;
                        },
                        DE_OLHO},
                       {"4,99", p(-499), DE_OLHO},
                       {"3", p(-300), DE_OLHO},
                       {"2,99", p(-299), NADA},
                       {"sem dia negativo", p(0), NADA},
                       {"sem perda média",
                        [](Metricas& m) {
                          // A zero average loss is not below zero, so the ratio is never computed.
                          m = base_limite(-300);
                          m.perda_media_dia = 0;
                        },
                        NADA},
                       {"pior dia NaN", p(NaN), NADA},
                   });
}

TEST(RegraLimiteDiario, TextoNasDuasVozes) {
  // Ratio 3 falls in the lowest band, and the action doubles the average of 100 into R$ 200,00.
  const Metricas m = base_limite(-300);
  const char* acao =
      "Defina um limite de perda no dia (por exemplo, R$ 200,00) e pare ao atingir. Dias assim "
      "são o que separa uma sequência ruim de um estrago real.";
  verificar_texto(regra_limite_diario, m, SUJEITO_VOCE,
                  {DE_OLHO, "Um único dia pesou muito mais que os outros",
                   "No dia 12/03/2026 você perdeu R$ 300,00 — 3 vezes a perda média dos dias "
                   "negativos do período, que é de R$ 100,00.",
                   acao});
  verificar_texto(regra_limite_diario, m, SUJEITO_ROBO,
                  {DE_OLHO, "Um único dia pesou muito mais que os outros",
                   "No dia 12/03/2026 o robô perdeu R$ 300,00 — 3 vezes a perda média dos dias "
                   "negativos do período, que é de R$ 100,00.",
                   acao});
}

}  // namespace
}  // namespace vuro::teste
