/*
 * Tests the observation-card helpers and the period verdict by comparing their HTML with literal
 * strings. The `dica` and `metricas` helpers build only the fields those functions read.
 * `teste::problemas_de_estrutura` checks that every result has balanced tags. This matters most
 * for `texto_de_observacao`, which gives escaped `<b>` and `<br>` back as real tags. Each verdict
 * case is chosen to reach one branch of `veredito_periodo` and one rounding edge, such as a hit
 * rate or a result that sits near a threshold.
 */
#include "painel/observacoes.hpp"

#include <gtest/gtest.h>

#include <limits>

#include "estrutura_html.hpp"
#include "metricas/metricas.hpp"

namespace vuro {
namespace {

// Builds a card with the origin fixed to "teste"; the card HTML never shows that field.
Dica dica(std::string titulo, std::string texto, std::string acao, CorDica cor, Severidade s) {
  return {std::move(titulo), std::move(texto), std::move(acao), "teste", cor, s};
}

// Covers every colour-to-class and severity-to-seal mapping: one full card for
// Negativa/Prioridade, and the start of a card for each of the other four severities.
TEST(CartoesDicas, UmCartaoPorInteiroESelosDeCadaGrau) {
  std::vector<Dica> uma = {
      dica("Título", "Texto", "Ação", CorDica::Negativa, Severidade::Prioridade)};
  EXPECT_EQ(
      cartoes_dicas(uma, "nada"),
      "<article class='dica g'><header><span class='sel sel-forte'>PRIORIDADE</span><h3>"
      "Título</h3></header><p>Texto</p><p class='acao'><b>O que fazer:</b> Ação</p></article>");
  struct Caso {
    CorDica cor;
    Severidade s;
    std::string inicio;
  } casos[] = {
      {CorDica::Positiva, Severidade::Evoluiu,
       "<article class='dica b'><header><span class='sel sel-bom'>EVOLUIU<"},
      {CorDica::Positiva, Severidade::MandouBem,
       "<article class='dica b'><header><span class='sel sel-bom'>MANDOU BEM<"},
      {CorDica::Alerta, Severidade::DeOlho,
       "<article class='dica a'><header><span class='sel sel-leve'>DE OLHO<"},
      {CorDica::Alerta, Severidade::Atrapalha,
       "<article class='dica a'><header><span class='sel sel-medio'>ATRAPALHA<"},
  };
  for (const Caso& c : casos) {
    std::vector<Dica> l = {dica("t", "x", "a", c.cor, c.s)};
    EXPECT_TRUE(cartoes_dicas(l, "").starts_with(c.inicio)) << c.inicio;
  }
}

// Twelve cards are passed. Only eight are drawn, but the tab's label still counts all twelve.
TEST(CartoesDicas, NoMaximoOitoEAAbaContaTodas) {
  std::vector<Dica> doze(12, dica("t", "x", "a", CorDica::Alerta, Severidade::DeOlho));
  EXPECT_EQ(teste::ocorrencias(cartoes_dicas(doze, ""), "<article "), 8u);
  // The key is a plain date, so escaping leaves it unchanged. The template's content begins
  // straight with the first card.
  std::string aba = aba_observacoes("2025-03-04", doze, "");
  EXPECT_TRUE(aba.starts_with(
      "<template class='obs-aba' data-chave=\"2025-03-04\" data-rotulo=\"12 observações\">"
      "<article class='dica a'>"));
  EXPECT_TRUE(aba.ends_with("</article></template>"));
  EXPECT_EQ(teste::ocorrencias(aba, "<article "), 8u);
  EXPECT_EQ(teste::problemas_de_estrutura(aba), "");

  // A single card takes the singular label rather than "{n} observações".
  std::vector<Dica> uma(1, doze[0]);
  EXPECT_NE(aba_observacoes("k", uma, "").find("data-rotulo=\"1 observação\""), std::string::npos);
}

// `vazio` is written unescaped, so its `<b>` stays a tag. The key is escaped, so its double quote
// becomes `&quot;` and cannot end the data-chave attribute.
TEST(CartoesDicas, VazioEscritoComoHtmlEChaveEscapada) {
  EXPECT_EQ(cartoes_dicas({}, "Veja a aba <b>Geral</b>."),
            "<p class='vazio'>Veja a aba <b>Geral</b>.</p>");
  EXPECT_EQ(aba_observacoes("EUR\"USD|2025-01-01|2025-01-31", {}, "Nada <b>aqui</b>."),
            "<template class='obs-aba' data-chave=\"EUR&quot;USD|2025-01-01|2025-01-31\" "
            "data-rotulo=\"Observações\"><p class='vazio'>Nada <b>aqui</b>.</p></template>");
}

// Only exact lowercase `<b>`, `</b>` and `<br>` come back as tags, and a `<b>` comes back only
// when a later `</b>` closes it. Variants with attributes, capitals or a slash stay escaped. A
// `</b>` before any `<b>`, or one left over after the pairs close, stays as text. Input that was
// already escaped is escaped once more.
TEST(TextoDeObservacao, SoNegritoEmParesEQuebraDeLinhaPassam) {
  struct Caso {
    std::string texto, esperado;
  } casos[] = {
      {"• <b>Stop mantido</b> — 10/03/2025<br>• <b>x</b>",
       "• <b>Stop mantido</b> — 10/03/2025<br>• <b>x</b>"},
      {"<script>alert(1)</script>", "&lt;script&gt;alert(1)&lt;/script&gt;"},
      {"<b class='x'>a</b>", "&lt;b class=&#39;x&#39;&gt;a&lt;/b&gt;"},
      {"<B>a</B> <br/> <i>c</i>", "&lt;B&gt;a&lt;/B&gt; &lt;br/&gt; &lt;i&gt;c&lt;/i&gt;"},
      {"a</b> <b>b", "a&lt;/b&gt; &lt;b&gt;b"},
      {"<b><b>a</b></b></b>", "<b><b>a</b></b>&lt;/b&gt;"},
      {"<b>a<br>b</b>", "<b>a<br>b</b>"},
      {"&lt;b&gt; já escapado", "&amp;lt;b&amp;gt; já escapado"},
      {"", ""},
  };
  for (const Caso& c : casos) {
    std::string html = texto_de_observacao(c.texto);
    EXPECT_EQ(html, c.esperado) << c.texto;
    // Wrapping each result in `<p>` checks that the restored tags nest inside the card's own
    // elements.
    EXPECT_EQ(teste::problemas_de_estrutura("<p>" + html + "</p>"), "") << c.texto;
  }
}

// Fills only the counts, averages and break-even payoff that `veredito_periodo` reads.
Metricas metricas(std::uint64_t n, std::uint64_t ganhos, std::uint64_t perdas, double resultado,
                  double ganho_medio, double perda_media) {
  Metricas m;
  m.n = n;
  m.ganhos = ganhos;
  m.perdas = perdas;
  m.resultado = resultado;
  m.ganho_medio = ganho_medio;
  m.perda_media = perda_media;
  double p = static_cast<double>(ganhos) / static_cast<double>(n);
  // The payoff is (1 − p) / p, where p is the win rate. For example, 223 wins in 500 gives 0.554 /
  // 0.446 ≈ 1.242. With no win this is infinite. When n is also zero, p is 0/0, but the infinity
  // branch takes over and p is never used.
  m.payoff_empate = ganhos == 0 ? std::numeric_limits<double>::infinity() : (1 - p) / p;
  return m;
}

// The rates sit on the edges of the code's thresholds. For example, 223/500 = 44.6 % prints as 45
// % but is still below 45, so it reaches the plain negative branch. Its break-even win is 20 ×
// 1.242 ≈ 24,84. For 12 wins and 8 losses of 10 and 22,5, break-even is 22.5 / 32.5 ≈ 69 %. For
// 124/250, the rate of 49.6 % is at least 49.5, so it is told "não é pontaria".
TEST(VereditoPeriodo, CadaRamo) {
  struct Caso {
    Metricas m;
    std::string_view nome;
    std::string texto;
    std::string_view farol;
  } casos[] = {
      {metricas(9, 9, 0, 500, 55.5, 0), "Você",
       "<b>Ainda são poucas operações — 9 no período.</b> Para descrever hábito com alguma "
       "segurança seriam necessárias mais; com esta quantidade, qualquer padrão pode ser apenas o "
       "acaso. Os números do período, esses, estão logo abaixo:",
       "amarelo"},
      {metricas(20, 9, 11, 1234.5, 300, -100), "Você",
       "<b>Período positivo: R$ 1.234,50.</b> Você acertou 45% das 20 operações, e quando acertou "
       "levou mais do que deixou quando errou. É essa proporção que faz a conta crescer.",
       "verde"},
      // Won by the rate while each loss was the larger: the sizes did not make it grow.
      {metricas(20, 14, 6, 20, 10, -20), "Você",
       "<b>Período positivo: R$ 20,00.</b> Você acertou 70% das 20 operações, e foi essa "
       "frequência que fez a conta crescer, já que cada perda apagou 2,00 ganhos.",
       "verde"},
      // Equal sizes: only the rate can move the result.
      // A period that already broke even is not told what it takes to break even.
      {metricas(10, 5, 5, 0, 20, -20), "O robô",
       "<b>O robô acerta 50% das vezes, e o período fechou em R$ 0,00.</b> Aqui o motivo é a "
       "pontaria: cada ganho cobre 1,00 perdas.",
       "vermelho"},
      // 15 × 10,07 − 5 × 30,21: zero to the cent, a hair above or below it in the sums. It is
      // zero for every branch.
      {metricas(20, 15, 5, 6.394884621840902e-14, 10.07, -30.21), "Você",
       "<b>Você acerta 75% das vezes — e mesmo assim o período fechou em R$ 0,00.</b> O motivo "
       "não é pontaria: cada perda apaga 3,00 ganhos.",
       "vermelho"},
      {metricas(20, 5, 15, -6.394884621840902e-14, 30.21, -10.07), "Você",
       "<b>Período no zero a zero: R$ 0,00.</b> Você acerta 25% das vezes e ganha R$ 30,21 contra "
       "perder R$ 10,07.",
       "vermelho"},
      {metricas(20, 5, 15, 6.394884621840902e-14, 30.21, -10.07), "Você",
       "<b>Período no zero a zero: R$ 0,00.</b> Você acerta 25% das vezes e ganha R$ 30,21 contra "
       "perder R$ 10,07.",
       "vermelho"},
      // Sizes that read alike are alike: the rate made it grow, and a loss a hair larger than a
      // win is not "the larger one" when it comes to the rate.
      {metricas(20, 14, 6, 80, 10.001, -10.004), "Você",
       "<b>Período positivo: R$ 80,00.</b> Você acertou 70% das 20 operações, e foi essa "
       "frequência que fez a conta crescer, já que cada perda apagou 1,00 ganhos.",
       "verde"},
      {metricas(20, 9, 11, -20, 10.004, -10.001), "Você",
       "<b>Você acerta 45% das vezes, e o período fechou em R$ −20,00.</b> Aqui o motivo é a "
       "pontaria: cada ganho cobre 1,00 perdas. Com essa proporção, seria preciso acertar cerca "
       "de 50% para empatar.",
       "vermelho"},
      {metricas(20, 12, 8, -60, 10, -22.5), "A conta",
       "<b>A conta acerta 60% das vezes — e mesmo assim o período fechou em R$ −60,00.</b> O "
       "motivo não é pontaria: cada perda apaga 2,25 ganhos. Com essa proporção, seria preciso "
       "acertar cerca de 69% para empatar.",
       "vermelho"},
      // 47 % with losses smaller than gains: hitting 49 % would break even.
      {metricas(100, 47, 53, -97, 25, -24), "Você",
       "<b>Você acerta 47% das vezes, e o período fechou em R$ −97,00.</b> Aqui o motivo é a "
       "pontaria: cada ganho cobre 1,04 perdas. Com essa proporção, seria preciso acertar cerca "
       "de 49% para empatar.",
       "vermelho"},
      // 47 % with losses larger than gains: both ends weigh.
      {metricas(100, 47, 53, -385, 20, -25), "Você",
       "<b>Você acerta 47% das vezes, e o período fechou em R$ −385,00.</b> As duas pontas pesam: "
       "menos da metade das operações dá certo, e cada perda apaga 1,25 ganhos. Com essa "
       "proporção, seria preciso acertar cerca de 56% para empatar.",
       "vermelho"},
      // 49,6 % is written 50 %: not called less than half.
      {metricas(250, 124, 126, -670, 20, -25), "Você",
       "<b>Você acerta 50% das vezes — e mesmo assim o período fechou em R$ −670,00.</b> O motivo "
       "não é pontaria: cada perda apaga 1,25 ganhos. Com essa proporção, seria preciso acertar "
       "cerca de 56% para empatar.",
       "vermelho"},
      {metricas(500, 223, 277, -3310, 10, -20), "Você",
       "<b>Período negativo: R$ −3.310,00.</b> Você acerta 45% das vezes e ganha R$ 10,00 contra "
       "perder R$ 20,00. Para uma conta assim empatar, cada ganho precisaria valer cerca de R$ "
       "24,84 — hoje vale R$ 10,00.",
       "vermelho"},
      // A period without a win (a loss) has no average of it, as the cards beside it say: the
      // verdict names what it lacks, and no break-even gain (infinite without a win).
      {metricas(12, 0, 12, -240, 0, -20), "Você",
       "<b>Período negativo: R$ −240,00.</b> Você acerta 0% das vezes: nenhuma operação deu "
       "ganho, e a perda média é de R$ 20,00.",
       "vermelho"},
      {metricas(12, 0, 10, -50, 0, -5), "O robô",
       "<b>Período negativo: R$ −50,00.</b> O robô acerta 0% das vezes: nenhuma operação deu "
       "ganho, e a perda média é de R$ 5,00.",
       "vermelho"},
      {metricas(12, 12, 0, 120, 10, 0), "Você",
       "<b>Período positivo: R$ 120,00.</b> Você acertou 100% das 12 operações, e nenhuma "
       "operação deu perda: cada acerto levou em média R$ 10,00.",
       "verde"},
      {metricas(12, 9, 0, 90, 10, 0), "A conta",
       "<b>Período positivo: R$ 90,00.</b> A conta acertou 75% das 12 operações, e nenhuma "
       "operação deu perda: cada acerto levou em média R$ 10,00.",
       "verde"},
      // Wins under half a cent each, and no loss: a result of 0,00 still has no loss.
      {metricas(10, 2, 0, 0.004, 0.002, 0), "Você",
       "<b>Período no zero a zero: R$ 0,00.</b> Você acertou 20% das 10 operações, e nenhuma "
       "operação deu perda: cada acerto levou em média R$ 0,00.",
       "vermelho"},
      {metricas(10, 0, 0, 0, 0, 0), "Você",
       "<b>Período no zero a zero: R$ 0,00.</b> Nenhuma das 10 operações deu ganho nem perda.",
       "vermelho"},
      {metricas(10, 0, 0, 0, 0, 0), "O robô",
       "<b>Período no zero a zero: R$ 0,00.</b> Nenhuma das 10 operações deu ganho nem perda.",
       "vermelho"},
      // No operation at all: nothing to call few.
      {Metricas{}, "Você", "<b>Nenhuma operação neste período.</b>", "amarelo"},
  };
  // Every verdict must match both its text and its light, and must have balanced tags, since the
  // opening clause is in bold.
  for (const Caso& c : casos) {
    VereditoPeriodo v = veredito_periodo(c.m, "R$", c.nome);
    EXPECT_EQ(v.texto, c.texto);
    EXPECT_EQ(v.farol, c.farol);
    EXPECT_EQ(teste::problemas_de_estrutura(v.texto), "");
  }
  // This case has the subject "O robô". The overload taking a Sujeito must produce the same text
  // as passing that name directly.
  VereditoPeriodo pelo_sujeito = veredito_periodo(casos[3].m, "R$", SUJEITO_ROBO);
  EXPECT_EQ(pelo_sujeito.texto, casos[3].texto);
}

}  // namespace
}  // namespace vuro
