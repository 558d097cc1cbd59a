/*
 * Unit tests for the risk, system-quality and cost rules, in the same two shapes as the other rule
 * tests: band tables for verificar_faixas and word-for-word texts in both voices for
 * verificar_texto. base_risco puts risco_pct on the 8% top edge with an asset below the heavy
 * threshold. Each case moves one field onto, or just beside, a band edge, an operation gate or a
 * NaN. Further checks cover the band phrase inside the text, the no-edge branch of the ruin rule
 * and the U+2212 minus in negative figures.
 */
#include <gtest/gtest.h>

#include <limits>

#include "dicas_apoio.hpp"

namespace vuro::teste {
namespace {

using namespace dicas;
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// risco_pct 8 at n 100 is the top band. fracao_volume_minimo 0.5 stays below the 0.7 that marks a
// heavy asset, so the cap does not apply to the base.
Metricas base_risco() {
  Metricas m;
  m.n = 100;
  m.risco_n = 25;
  m.risco_pct = 8;
  m.risco_medio = 50;
  m.fracao_volume_minimo = 0.5;
  return m;
}

TEST(RegraRiscoAlto, Faixas) {
  // 8% and up is PRIORIDADE only with 60 operations. 4% up to just under 8% is ATRAPALHA, falling
  // to DE_OLHO with 25 operations. 2% up to just under 4% is DE_OLHO. Below 2%, or a zero
  // risco_pct for an unknown balance, gives NADA.
  verificar_faixas(
      regra_risco_alto, base_risco(),
      {
          {"8%, 60 operações", [](Metricas& m) { m.n = 60; }, PRIORIDADE},
          {"8%, 59 operações", [](Metricas& m) { m.n = 59; }, ATRAPALHA},
          {"logo abaixo de 8%", [](Metricas& m) { m.risco_pct = abaixo(8); }, ATRAPALHA},
          {"4%", [](Metricas& m) { m.risco_pct = 4; }, ATRAPALHA},
          {"4%, 25 operações",
           [](Metricas& m) {
             m.risco_pct = 4;
             m.n = 25;
           },
           DE_OLHO},
          {"logo abaixo de 4%", [](Metricas& m) { m.risco_pct = abaixo(4); }, DE_OLHO},
          {"2%", [](Metricas& m) { m.risco_pct = 2; }, DE_OLHO},
          {"logo abaixo de 2%", [](Metricas& m) { m.risco_pct = abaixo(2); }, NADA},
          {"sem saldo conhecido", [](Metricas& m) { m.risco_pct = 0; }, NADA},
          {"ativo pesado, 9%",
           [](Metricas& m) {
             // At 0.7 the asset counts as heavy and 9% is capped at DE_OLHO. Just under 0.7, the
             // same 9% stays PRIORIDADE.
             m.risco_pct = 9;
             m.fracao_volume_minimo = 0.7;
           },
           DE_OLHO},
          {"quase pesado, 9%",
           [](Metricas& m) {
             m.risco_pct = 9;
             m.fracao_volume_minimo = abaixo(0.7);
           },
           PRIORIDADE},
          {"ativo pesado, 1,9%",
           [](Metricas& m) {
             // The cap only lowers a grade: 1.9% is under the 2% edge, so even a fully heavy asset
             // yields nothing.
             m.risco_pct = 1.9;
             m.fracao_volume_minimo = 1;
           },
           NADA},
          {"risco NaN", [](Metricas& m) { m.risco_pct = NaN; }, NADA},
      });
}

// The phrase after the percentage follows the grade, not the percentage: the same 5% reads "um
// pouco" with 25 operations and "bastante" with 100.
TEST(RegraRiscoAlto, FaixaDeRiscoNoTexto) {
  struct Caso {
    std::uint64_t n;
    double pct;
    Severidade grau;
    const char* faixa;
  };
  const Caso casos[] = {
      {25, 5, DE_OLHO, "um pouco fora do saudável"},
      {100, 5, ATRAPALHA, "bastante fora do saudável"},
      {100, 9, PRIORIDADE, "muito fora do saudável"},
  };
  for (const auto& c : casos) {
    Metricas m = base_risco();
    m.n = c.n;
    m.risco_pct = c.pct;
    auto d = rodar(regra_risco_alto, m);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->severidade, c.grau);
    EXPECT_NE(d->texto.find(std::string("do saldo daquele momento, ") + c.faixa + ". Isso"),
              std::string::npos)
        << d->texto;
  }
}

TEST(RegraRiscoAlto, TextosNasDuasVozes) {
  Metricas m = base_risco();
  // 5% with an average risk of 50 means a balance near 1000, so 2% of it is R$ 20,00, which is 2 ×
  // 50 / 5.
  m.risco_pct = 5;
  for (const Sujeito* s : {&SUJEITO_VOCE, &SUJEITO_ROBO})
    verificar_texto(
        regra_risco_alto, m, *s,
        {ATRAPALHA, "O tamanho da aposta decide mais que o método",
         "Cada operação coloca em média R$ 50,00 em risco — 5,0% do saldo daquele momento, "
         "bastante fora do saudável. Isso importa mais do que parece: com o MESMO sistema — mesmo "
         "acerto, mesmo alvo — a chance de perder um quarto da conta cresce muito rápido conforme "
         "o risco por operação sobe. Não é o método que quebra a conta, é a dose. Quem opera com "
         "resultado auditado trabalha entre 1% e 2%, e REDUZ esse tamanho quando está perdendo.",
         "Defina antes de abrir a tela: cada operação arrisca no máximo um valor fixo. Para ficar "
         "em 2% do saldo, esse valor seria perto de R$ 20,00 — e o lote passa a ser consequência "
         "da distância do stop, não uma escolha à parte."});

  // Heavy asset at 9%. The balance at which a risk of 50 would be 2% is 50 × 50 = 2500, quoted as
  // R$ 2.500,00.
  m.risco_pct = 9;
  m.fracao_volume_minimo = 0.8;
  for (const Sujeito* s : {&SUJEITO_VOCE, &SUJEITO_ROBO})
    verificar_texto(
        regra_risco_alto, m, *s,
        {DE_OLHO, "O ativo é pesado para o tamanho da conta",
         "Cada operação coloca em média R$ 50,00 em risco — 9,0% do saldo. Só que esse percentual "
         "não é uma escolha: as operações já estão no menor tamanho possível, e não existe meio "
         "lote. O que você vê aqui é a divisão entre um ativo pesado e um capital pequeno — para "
         "essa mesma operação representar 2% da conta, o saldo precisaria ser de cerca de "
         "R$ 2.500,00. Isso não quer dizer que a operação não deva ser feita; quer dizer que ela "
         "expõe mais do que a referência comum, e você precisa saber disso ao decidir quantas "
         "fazer.",
         "Como o tamanho não dá para reduzir, o que resta no seu controle é a quantidade: quantas "
         "operações por dia, e quanto o dia inteiro pode perder. Duas operações erradas seguidas "
         "aqui já pesam como uma semana em conta maior — vale ter esse limite escrito antes de "
         "começar o dia."});
}

TEST(RegraRiscoInconsistente, Faixas) {
  // Bands at 1.0, 0.6 and 0.35 on risco_var. Each edge is inclusive, so 0.35 flags while 0.34 and
  // anything just under 0.35 do not.
  Metricas base = base_risco();
  base.risco_var = 1.0;
  verificar_faixas(
      regra_risco_inconsistente, base,
      {
          {"1,0", [](Metricas&) {}, PRIORIDADE},
          {"1,0, 59 operações", [](Metricas& m) { m.n = 59; }, ATRAPALHA},
          {"logo abaixo de 1,0", [](Metricas& m) { m.risco_var = abaixo(1.0); }, ATRAPALHA},
          {"0,6", [](Metricas& m) { m.risco_var = 0.6; }, ATRAPALHA},
          {"0,6, 29 operações",
           [](Metricas& m) {
             m.risco_var = 0.6;
             m.n = 29;
           },
           DE_OLHO},
          {"logo abaixo de 0,6", [](Metricas& m) { m.risco_var = abaixo(0.6); }, DE_OLHO},
          {"0,35", [](Metricas& m) { m.risco_var = 0.35; }, DE_OLHO},
          {"0,34", [](Metricas& m) { m.risco_var = 0.34; }, NADA},
          {"logo abaixo de 0,35", [](Metricas& m) { m.risco_var = abaixo(0.35); }, NADA},
          {"variação NaN", [](Metricas& m) { m.risco_var = NaN; }, NADA},
      });
}

TEST(RegraRiscoInconsistente, TextoNasDuasVozes) {
  Metricas m = base_risco();
  // 0.5 is DE_OLHO and reads as "cerca de 50%". risco_maximo 150 is quoted as the biggest bet of
  // the period.
  m.risco_var = 0.5;
  m.risco_medio = 40;
  m.risco_maximo = 150;
  for (const Sujeito* s : {&SUJEITO_VOCE, &SUJEITO_ROBO})
    verificar_texto(
        regra_risco_inconsistente, m, *s,
        {DE_OLHO, "O valor arriscado muda muito de uma operação para outra",
         "O risco médio é R$ 40,00, mas varia cerca de 50% em torno disso — a maior "
         "aposta do período foi R$ 150,00. Quando o tamanho oscila, o resultado passa a "
         "depender de QUAIS operações deram certo, não de quantas.",
         "Calcule o lote a partir da distância do stop, para que todas as operações "
         "arrisquem o mesmo dinheiro. Lote fixo com stop variável não é risco fixo."});
}

TEST(RegraRiscoDeRuina, Faixas) {
  // 30 and 15 are the upper edges. The gate is strictly above 5, so 5 gives NADA and 5.01 gives
  // DE_OLHO.
  Metricas base = base_risco();
  base.risco_ruina = 30;
  verificar_faixas(
      regra_risco_de_ruina, base,
      {
          {"30%", [](Metricas&) {}, PRIORIDADE},
          {"30%, 59 operações", [](Metricas& m) { m.n = 59; }, ATRAPALHA},
          {"logo abaixo de 30%", [](Metricas& m) { m.risco_ruina = abaixo(30); }, ATRAPALHA},
          {"15%", [](Metricas& m) { m.risco_ruina = 15; }, ATRAPALHA},
          {"15%, 29 operações",
           [](Metricas& m) {
             m.risco_ruina = 15;
             m.n = 29;
           },
           DE_OLHO},
          {"logo abaixo de 15%", [](Metricas& m) { m.risco_ruina = abaixo(15); }, DE_OLHO},
          {"5,01%", [](Metricas& m) { m.risco_ruina = 5.01; }, DE_OLHO},
          {"5%", [](Metricas& m) { m.risco_ruina = 5; }, NADA},
          {"NaN", [](Metricas& m) { m.risco_ruina = NaN; }, NADA},
      });
}

TEST(RegraRiscoDeRuina, TextoNasDuasVozes) {
  Metricas m = base_risco();
  // 12.4 is DE_OLHO and is printed rounded as 12% in both title and text.
  m.risco_ruina = 12.4;
  for (const Sujeito* s : {&SUJEITO_VOCE, &SUJEITO_ROBO})
    verificar_texto(regra_risco_de_ruina, m, *s,
                    {DE_OLHO, "Risco de perder metade da conta: 12%",
                     "Mantendo este tamanho de risco e este desempenho, a chance de a conta cair à "
                     "metade antes de crescer é de cerca de 12%. É uma projeção do padrão atual, "
                     "não uma previsão — mas ela responde a uma coisa só: o tamanho da aposta.",
                     "Reduzir o risco por operação pela metade derruba esse número muito mais do "
                     "que acertar mais vezes. É o ajuste mais barato que existe."});

  // Without an edge per operation the account halves at any size: the advice is the edge.
  m.ganhos = 40;
  // 40 wins of 10 against 60 losses of 10 average −2 per operation, so the no-edge text is used.
  // 100 is PRIORIDADE at 100 operations.
  m.perdas = 60;
  m.ganho_medio = 10;
  m.perda_media = -10;
  m.risco_ruina = 100;
  for (const Sujeito* s : {&SUJEITO_VOCE, &SUJEITO_ROBO})
    verificar_texto(
        regra_risco_de_ruina, m, *s,
        {PRIORIDADE, "Risco de perder metade da conta: 100%",
         "Com este desempenho, em média as operações não ganham mais do que perdem: mantido esse "
         "padrão, a conta chega à metade cedo ou tarde, com qualquer tamanho de risco — operar "
         "menor só faz demorar mais. É uma projeção do padrão atual, não uma previsão.",
         "O que muda esse número é a vantagem de cada operação: mais acertos com o mesmo ganho "
         "médio, ou um ganho médio maior diante da perda média. Até lá, reduzir o risco só compra "
         "tempo para fazer esse ajuste."});
}

TEST(RegraQualidadeSistema, Faixas) {
  // A quality of 0.8 or lower is the top band, with 0.8, 1.5 and 2.0 inclusive. A negative score
  // is PRIORIDADE. A zero deviation or a NaN gives NADA.
  Metricas base = base_risco();
  base.r_desvio = 1;
  base.qualidade = 0.8;
  verificar_faixas(
      regra_qualidade_sistema, base,
      {
          {"0,8", [](Metricas&) {}, PRIORIDADE},
          {"0,8, 59 operações", [](Metricas& m) { m.n = 59; }, ATRAPALHA},
          {"logo acima de 0,8", [](Metricas& m) { m.qualidade = acima(0.8); }, ATRAPALHA},
          {"1,5", [](Metricas& m) { m.qualidade = 1.5; }, ATRAPALHA},
          {"logo acima de 1,5", [](Metricas& m) { m.qualidade = acima(1.5); }, DE_OLHO},
          {"2,0", [](Metricas& m) { m.qualidade = 2.0; }, DE_OLHO},
          {"2,01", [](Metricas& m) { m.qualidade = 2.01; }, NADA},
          {"logo acima de 2,0", [](Metricas& m) { m.qualidade = acima(2.0); }, NADA},
          {"sistema perdedor", [](Metricas& m) { m.qualidade = -0.5; }, PRIORIDADE},
          {"sem desvio", [](Metricas& m) { m.r_desvio = 0; }, NADA},
          {"qualidade NaN", [](Metricas& m) { m.qualidade = NaN; }, NADA},
      });
}

TEST(RegraQualidadeSistema, TextoNasDuasVozes) {
  Metricas m = base_risco();
  m.r_medio = 0.25;
  m.r_desvio = 1.5;
  // 1.2 lies between 0.8 and 1.5, so it is ATRAPALHA. The text prints r_medio and r_desvio with
  // two decimals and the score with one.
  m.qualidade = 1.2;
  for (const Sujeito* s : {&SUJEITO_VOCE, &SUJEITO_ROBO})
    verificar_texto(regra_qualidade_sistema, m, *s,
                    {ATRAPALHA, "A vantagem por operação é pequena perto do sobe-e-desce",
                     "Cada operação devolve em média 0,25 vez o que arriscou, mas o resultado "
                     "individual varia 1,50 para cima e para baixo. Na régua mais usada para isso, "
                     "o sistema pontua 1,2 — abaixo de 1,5 é considerado difícil de operar, porque "
                     "a sequência ruim chega antes de a vantagem aparecer.",
                     "Ou o ganho médio sobe, ou a variação cai (mesmo alvo, mesmo stop, mesma "
                     "regra). Operar mais não melhora este número."});
}

// A system that loses: its figures carry the minus of every other figure the trader reads.
TEST(RegraQualidadeSistema, NegativosComOSinalDasPaginas) {
  Metricas m = base_risco();
  m.r_medio = -0.44;
  m.r_desvio = 1.5;
  m.qualidade = -0.5;
  const auto d = rodar(regra_qualidade_sistema, m);
  ASSERT_TRUE(d);
  EXPECT_NE(d->texto.find("Cada operação devolve em média \u22120,44 vez o que arriscou"),
            std::string::npos)
      << d->texto;
  EXPECT_NE(d->texto.find("o sistema pontua \u22120,5 —"), std::string::npos) << d->texto;
  // No ASCII hyphen may appear anywhere in the text, so every minus sign has to be U+2212.
  EXPECT_EQ(d->texto.find('-'), std::string::npos) << d->texto;
}

TEST(RegraPedagio, Faixas) {
  // A toll of 50% on costs of −500 sits on the top edge with 100 operations. Positive or zero
  // costs mean nothing left the account.
  Metricas base;
  base.n = 100;
  base.pedagio = 50;
  base.custos = -500;
  verificar_faixas(
      regra_pedagio, base,
      {
          {"50%", [](Metricas&) {}, PRIORIDADE},
          {"50%, 59 operações", [](Metricas& m) { m.n = 59; }, ATRAPALHA},
          {"logo abaixo de 50%", [](Metricas& m) { m.pedagio = abaixo(50); }, ATRAPALHA},
          {"30%", [](Metricas& m) { m.pedagio = 30; }, ATRAPALHA},
          {"logo abaixo de 30%", [](Metricas& m) { m.pedagio = abaixo(30); }, DE_OLHO},
          {"15%", [](Metricas& m) { m.pedagio = 15; }, DE_OLHO},
          {"14,9%", [](Metricas& m) { m.pedagio = 14.9; }, NADA},
          // Swap credits above the commissions: nothing left the account.
          {"custos a favor", [](Metricas& m) { m.custos = 200; }, NADA},
          {"custos zero", [](Metricas& m) { m.custos = 0; }, NADA},
          {"custos NaN", [](Metricas& m) { m.custos = NaN; }, NADA},
      });
}

TEST(RegraPedagio, TextoNasDuasVozes) {
  // 22 is DE_OLHO. The costs appear as a positive R$ 345,60. Only the title names the subject, so
  // the text and action are shared by both voices.
  Metricas m;
  m.n = 100;
  m.pedagio = 22;
  m.custos = -345.6;
  const std::string texto =
      "Somando corretagem e swap, R$ 345,60 saíram da conta no período — 22% de tudo o que as "
      "operações vencedoras produziram. Quanto mais curta a operação, maior o peso desse pedágio.";
  const std::string acao =
      "O custo acompanha a quantidade de operações e o tempo que cada uma fica aberta. É por aí "
      "que este número muda — operar menos vezes, ou segurar um pouco mais as operações que estão "
      "indo bem.";
  verificar_texto(regra_pedagio, m, SUJEITO_VOCE,
                  {DE_OLHO, "Custos consumiram 22% do que você ganhou", texto, acao});
  verificar_texto(regra_pedagio, m, SUJEITO_ROBO,
                  {DE_OLHO, "Custos consumiram 22% do que o robô ganhou", texto, acao});
}

}  // namespace
}  // namespace vuro::teste
