/*
 * Checks the sample rule and the praise rule against their thresholds and their exact wording.
 * Each Faixas test starts from a default Metricas, applies one named mutation per case and expects
 * a grade or NADA through verificar_faixas. The text tests run the same metrics under the trader's
 * voice and the robot's voice through verificar_texto, and compare title, text and action whole.
 */
#include <gtest/gtest.h>

#include <limits>

#include "dicas_apoio.hpp"

namespace vuro::teste {
namespace {

using namespace dicas;

TEST(RegraAindaJuntando, Faixas) {
  // The card appears for any count under 30, including none at all; 30 is the first count that
  // stays quiet.
  verificar_faixas(regra_ainda_juntando, Metricas{},
                   {
                       {"nenhuma operação", [](Metricas& m) { m.n = 0; }, DE_OLHO},
                       {"29", [](Metricas& m) { m.n = 29; }, DE_OLHO},
                       {"30", [](Metricas& m) { m.n = 30; }, NADA},
                   });
}

TEST(RegraAindaJuntando, TextoNasDuasVozes) {
  Metricas m;
  const char* acao =
      "Aumentar a janela de análise no seletor acima costuma resolver, se houver histórico mais "
      "antigo nesta conta. Se não houver, é só continuar: o tempo resolve sozinho.";
  // A default Metricas holds no operations, so this first call already has to read "0 operações"
  // in the plural; this trader's voice has its robots set apart, so the text points to the robot
  // mode.
  verificar_texto(regra_ainda_juntando, m, SUJEITO_VOCE,
                  {DE_OLHO, "Amostra curta",
                   "0 operações suas — as de robô são avaliadas à parte, no modo robô no período "
                   "selecionado. Abaixo de umas 30, qualquer padrão pode ser sorte — inclusive um "
                   "resultado bom.",
                   acao});
  m.n = 12;
  verificar_texto(regra_ainda_juntando, m, SUJEITO_ROBO,
                  {DE_OLHO, "Amostra curta",
                   "12 operações no período selecionado. Abaixo de umas 30, qualquer padrão pode "
                   "ser sorte — inclusive um resultado bom.",
                   acao});
}

// One operation reads singular; a source without magic numbers (a terminal's report) keeps the
// trader's voice but never sends the reader to the robot mode it cannot fill.
TEST(RegraAindaJuntando, UmaOperacaoEFonteSemRobos) {
  // Each case pairs a count and a subject with the opening the text must have; the closing
  // sentence is the same for all of them.
  const struct {
    std::uint64_t n;
    const Sujeito* sujeito;
    const char* inicio;
  } casos[] = {
      {1, &SUJEITO_VOCE, "1 operação sua — as de robô são avaliadas à parte, no modo robô no "},
      {1, &SUJEITO_ROBO, "1 operação no "},
      {1, &SUJEITO_VOCE_SEM_ROBOS, "1 operação no "},
      {0, &SUJEITO_VOCE_SEM_ROBOS, "0 operações no "},
      {2, &SUJEITO_VOCE_SEM_ROBOS, "2 operações no "},
  };
  for (const auto& c : casos) {
    Metricas m;
    m.n = c.n;
    // ASSERT stops the loop at the first missing card, so the EXPECT below never dereferences an
    // empty optional.
    const auto d = rodar(regra_ainda_juntando, m, *c.sujeito, {});
    ASSERT_TRUE(d.has_value());
    EXPECT_EQ(d->texto, std::string(c.inicio) +
                            "período selecionado. Abaixo de umas 30, qualquer padrão pode ser "
                            "sorte — inclusive um resultado bom.")
        << c.n << " " << c.sujeito->nome;
  }
}

// Metrics that meet the praise rule's stop and result conditions (positive result, no operation
// without a stop); each case sets the count and the number of stops moved away.
Metricas base_bem_feito(std::uint64_t n, std::uint64_t afastados) {
  Metricas m;
  m.n = n;
  m.resultado = 500;
  m.sem_stop = 0;
  m.stop_afastado = afastados;
  return m;
}

TEST(RegraBemFeito, Faixas) {
  auto b = [](std::uint64_t n, std::uint64_t afastados) {
    return [=](Metricas& m) { m = base_bem_feito(n, afastados); };
  };
  // The tolerance is the larger of 1 % of n and one. 150 operations allow 1.5, so 1 passes and 2
  // fails; 250 allow 2.5, so 2 passes and 3 fails; 30 allow 0.3, raised to 1, so a single moved
  // stop still passes.
  verificar_faixas(regra_bem_feito, Metricas{},
                   {
                       {"150 com 1 afastado", b(150, 1), MANDOU_BEM},
                       {"150 com 2 afastados", b(150, 2), NADA},
                       {"250 com 2 afastados", b(250, 2), MANDOU_BEM},
                       {"250 com 3 afastados", b(250, 3), NADA},
                       {"30 com 1 afastado", b(30, 1), MANDOU_BEM},
                       {"29 operações", b(29, 0), NADA},
                       {"uma sem stop",
                        [](Metricas& m) {
                          m = base_bem_feito(100, 0);
                          m.sem_stop = 1;
                        },
                        NADA},
                       {"sem dados de stop",
                        [](Metricas& m) {
                          m = base_bem_feito(100, 0);
                          // An empty optional means the source gave no stop data, which is not the
                          // same as zero and gives no praise.
                          m.sem_stop.reset();
                          m.stop_afastado.reset();
                        },
                        NADA},
                       {"resultado zero",
                        [](Metricas& m) {
                          m = base_bem_feito(100, 0);
                          m.resultado = 0;
                        },
                        NADA},
                       {"resultado NaN",
                        [](Metricas& m) {
                          m = base_bem_feito(100, 0);
                          // A NaN result must not read as positive, so no card is built.
                          m.resultado = std::numeric_limits<double>::quiet_NaN();
                        },
                        NADA},
                   });
}

TEST(RegraBemFeito, TextoNasDuasVozes) {
  // 1234.5 exercises the money format, with a thousands dot and a decimal comma.
  Metricas m = base_bem_feito(150, 0);
  m.resultado = 1234.5;
  const char* titulo = "Você fechou o período no positivo, com o risco sob controle";
  const char* acao =
      "Continue exatamente assim. Anote o que está funcionando agora — é o que você vai querer "
      "lembrar no próximo mês difícil.";
  verificar_texto(regra_bem_feito, m, SUJEITO_VOCE,
                  {MANDOU_BEM, titulo,
                   "Você fechou o período em R$ 1.234,50 com 150 operações, todas com stop "
                   "definido e nenhuma perda além do combinado. É assim que uma conta cresce sem "
                   "sustos.",
                   acao});
  verificar_texto(regra_bem_feito, m, SUJEITO_ROBO,
                  {MANDOU_BEM, titulo,
                   "O robô fechou o período em R$ 1.234,50 com 150 operações, todas com stop "
                   "definido e nenhuma perda além do combinado. É assim que uma conta cresce sem "
                   "sustos.",
                   acao});
}

}  // namespace
}  // namespace vuro::teste
