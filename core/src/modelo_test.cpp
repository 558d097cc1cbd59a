#include "modelo.hpp"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <limits>

#include "locale_virgula.hpp"

namespace vuro {
namespace {

TEST(Preencher, FormasDoModelo) {
  EXPECT_EQ(preencher("{0} de {1}", {3, "dez"}), "3 de dez");
  EXPECT_EQ(preencher("{1}{0}{1}", {1, 2}), "212");
  EXPECT_EQ(preencher("{0}", {2.0}), "2");
  EXPECT_EQ(preencher("{0}", {0.1}), "0.1");
  EXPECT_EQ(preencher("{0:.2}", {2.675}), "2.67");
  EXPECT_EQ(preencher("{0:.1}", {0.25}), "0.2");
  EXPECT_EQ(preencher("{0:.0}", {2.5}), "2");
  EXPECT_EQ(preencher("{0:.2}", {5}), "5.00");
  EXPECT_EQ(preencher("{0:+.1}", {1.25}), "+1.2");
  EXPECT_EQ(preencher("{0:+.1}", {-1.25}), "-1.2");
  EXPECT_EQ(preencher("{0:+.1}", {0.0}), "0.0");  // zero carries no sign
  EXPECT_EQ(preencher("{0:02}:{1:02}", {7, 30}), "07:30");
  EXPECT_EQ(preencher("{0:04}", {-5}), "-005");
  EXPECT_EQ(preencher("{0:02}", {123}), "123");
  EXPECT_EQ(preencher("{0:03}", {7.9}), "007");
  EXPECT_EQ(preencher("{0:.2}", {"texto"}), "texto");
  EXPECT_EQ(preencher("{0}", {static_cast<unsigned long long>(UINT64_MAX)}), "9223372036854775807");
}

// Counts a trader reads group their thousands; every other integer stays as it is.
TEST(Preencher, ContagensAgrupamMilhares) {
  struct Caso {
    std::string_view modelo;
    ValorModelo valor;
    std::string_view esperado;
  };
  const Caso casos[] = {
      {"{0:n} {0|operação|operações}", 100000, "100.000 operações"},
      {"{0:n} certas", std::uint64_t{49564}, "49.564 certas"},
      {"{0:n}", 999, "999"},
      {"{0:n}", 1000, "1.000"},
      {"{0:n}", 0, "0"},
      {"{0:n}", -1234567, "-1.234.567"},
      {"{0:n}", static_cast<unsigned long long>(UINT64_MAX), "9.223.372.036.854.775.807"},
      {"{0:n}", 12345.6, "12.346"},
      {"{0:n}", -0.4, "0"},
      {"{0:n}", std::numeric_limits<double>::infinity(), "—"},
      {"{0:n}", "texto", "texto"},
      // Not counts: a magic number, a year, a width.
      {"robô {0}", 123456, "robô 123456"},
      {"{0:04}", 2025, "2025"},
      {"{0:.1}", 1234.5, "1234.5"},
      // "n" stands alone: mixed with other forms it is no placeholder.
      {"{0:n.1}", 1234, "{0:n.1}"},
      {"{0:+n}", 1234, "{0:+n}"},
  };
  for (const Caso& c : casos) EXPECT_EQ(preencher(c.modelo, {c.valor}), c.esperado) << c.modelo;
}

// Numbers inside Portuguese text: decimal comma, "−" (U+2212) below zero, no sign on a zero,
// never "inf" or "NaN".
TEST(Preencher, NumerosComoSeLeemNoTexto) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Caso {
    std::string_view modelo;
    double x;
    std::string_view esperado;
  };
  const Caso casos[] = {
      {"{0:,1}% do saldo", 0.5, "0,5% do saldo"},
      {"{0:,2}×", 0.215, "0,21×"},
      {"{0:,2} vez", -0.27, "\u22120,27 vez"},  // the minus of every figure the trader reads
      {"{0:+,1}", -2.25, "\u22122,2"},
      {"{0:,2}", 1234.5, "1234,50"},
      {"{0:+,1}", 2.25, "+2,2"},
      {"{0:.1}", 0.5, "0.5"},  // attributes and drawings keep the point
      {"{0:.0}%", -0.3, "0%"},
      {"{0:.2}", -0.004, "0.00"},
      {"{0:,2}", -0.004, "0,00"},
      {"{0:+.0}%", -0.4, "0%"},
      {"{0:+.0}%", 0.4, "0%"},
      {"{0:+,2}", 0.004, "0,00"},
      {"{0}", -0.0, "0"},
      {"{0:02}", -0.5, "00"},
      {"{0:.0}", -0.6, "-1"},
      {"{0}", std::nan(""), "—"},
      {"{0}", -inf, "—"},
      {"{0:+.1}", std::nan(""), "—"},
      {"{0:,2}", inf, "—"},
      {"{0:03}", inf, "—"},
  };
  for (const Caso& c : casos) EXPECT_EQ(preencher(c.modelo, {c.x}), c.esperado) << c.modelo;
}

// A share goes through the one rule for shares, whatever the text around it.
TEST(Preencher, PercentuaisPelaRegraUnica) {
  struct Caso {
    std::string_view modelo;
    ValorModelo valor;
    std::string_view esperado;
  };
  const Caso casos[] = {
      {"{0:%} do saldo", 0.0003, "menos de 0,1% do saldo"},
      {"{0:%} de acerto", 4.44, "4,4% de acerto"},
      {"{0:%} de acerto", 55.5, "56% de acerto"},
      {"{0:%}", 0, "0%"},
      {"{0:%}", std::int64_t{20}, "20%"},
      {"média de {0:+%}", -27.4, "média de −27%"},
      {"média de {0:+%}", 3.25, "média de +3,2%"},
      {"— {0:~%} do que", 0.07, "— cerca de 0,1% do que"},
      {"— {0:~%} do que", 0.02, "— menos de 0,1% do que"},
      {"{0:%}", std::numeric_limits<double>::quiet_NaN(), "—"},
      // A text ignores the rule as it ignores every other form.
      {"{0:%}", "7", "7"},
      {"{0:%%}", 1, "{0:%%}"},
      {"{0:+~%}", 1, "{0:+~%}"},
  };
  for (const Caso& c : casos) EXPECT_EQ(preencher(c.modelo, {c.valor}), c.esperado) << c.modelo;
}

// A count of one reads singular, through one choice in the text: {k|one|more}.
TEST(Preencher, ContagemDeUmNoSingular) {
  struct Caso {
    ValorModelo n;
    std::string_view esperado;
  };
  constexpr std::string_view MODELO = "{0} {0|operação|operações}";
  const Caso casos[] = {
      {0, "0 operações"},
      {1, "1 operação"},
      {2, "2 operações"},
      {-1, "-1 operação"},
      {static_cast<unsigned long long>(1), "1 operação"},
      {0.6, "0.6 operação"},  // written as 1 by {0:.0}
      {1.4, "1.4 operação"},
      {1.5, "1.5 operações"},  // {0:.0} writes 2
      {0.5, "0.5 operações"},  // {0:.0} writes 0
      {"1", "1 operação"},
      {"01", "01 operações"},
  };
  for (const Caso& c : casos) EXPECT_EQ(preencher(MODELO, {c.n}), c.esperado);
  // Branches are templates of the same values, with nested choices and placeholders.
  constexpr std::string_view FRASE =
      "{0|A operação deste dia veio|As {0} operações deste dia vieram} de robô; {1} {1|dia "
      "passou|dias passaram} do limite ({2:,1}%).";
  EXPECT_EQ(preencher(FRASE, {1, 3, 0.25}),
            "A operação deste dia veio de robô; 3 dias passaram do limite (0,2%).");
  EXPECT_EQ(preencher(FRASE, {4, 1, 2.0}),
            "As 4 operações deste dia vieram de robô; 1 dia passou do limite (2,0%).");
  EXPECT_EQ(preencher("{0|um {1|x|y}|muitos {1|x|y}}", {1, 2}), "um y");
  // A choice that does not close, has a third branch or names no value is left as written.
  EXPECT_EQ(preencher("{0|a|b", {1}), "{0|a|b");
  EXPECT_EQ(preencher("{0|a|b|c} ok", {1}), "{0|a|b|c} ok");
  EXPECT_EQ(preencher("{0|a} {1|a|b}", {1}), "{0|a} {1|a|b}");
  EXPECT_EQ(preencher("{{0|a|b}}", {1}), "{0|a|b}");
}

TEST(Preencher, ChavesEPlaceholdersSemValor) {
  EXPECT_EQ(preencher("{{0}} {0}", {1}), "{0} 1");
  EXPECT_EQ(preencher("{1} {0}", {1}), "{1} 1");
  EXPECT_EQ(preencher("{x} {0:q} { } {0", {1}), "{x} {0:q} { } {0");
  EXPECT_EQ(preencher("a } b {", {}), "a } b {");
  EXPECT_EQ(preencher("", {}), "");
  const std::vector<ValorModelo> v{"a", 2.5};
  EXPECT_EQ(preencher("{0}={1:.1}", v), "a=2.5");
}

TEST(Preencher, VirgulaDecimalAtivaNaoMudaNada) {
  LocaleVirgula pt;
  if (!pt.ativo()) GTEST_SKIP() << "pt_BR.UTF-8 not generated";
  ASSERT_EQ(std::localeconv()->decimal_point[0], ',');
  EXPECT_EQ(preencher("{0} {1:.2} {2:+.1}", {0.5, 1234.567, 3.0}), "0.5 1234.57 +3.0");
}

}  // namespace
}  // namespace vuro
