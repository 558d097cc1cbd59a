#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "relatorio/relatorio.hpp"

namespace vuro {
namespace {

TEST(TextoDaCelula, LimpaMarcacaoEntidadesEEspacos) {
  struct Caso {
    std::string bruto, esperado;
  } casos[] = {
      {"<b>-62.00</b>", "-62.00"},
      {"&nbsp;", ""},
      {"  a \t\r\n b  ", "a b"},
      {"a\xC2\xA0\xC2\xA0"
       "b",
       "a b"},  // U+00A0 is a blank
      {"a\xE3\x80\x80"
       "b\xE2\x80\xA8",
       "a b"},  // U+3000 and U+2028 too
      {"1&nbsp;000.50", "1 000.50"},
      {"a &amp; b", "a & b"},
      {"&amp;lt;b&amp;gt;", "<b>"},  // entities decode in a fixed order
      {"&amp;nbsp;", "&nbsp;"},      // ... so this one stays
      {"&amp;amp;", "&amp;"},
      {"&lt;i&gt;x&lt;/i&gt;", "<i>x</i>"},  // decoded markup is text
      {"&quot;x&quot; &#39;", "&quot;x&quot; &#39;"},
      {"x > y", "x y"},  // a stray '>' goes
      {"a<br>b", "ab"},
      {"a <span class='x'>b</span> c", "a b c"},
      {"abc <b", "abc"},  // an unclosed tag takes the rest
      {"<div>\n  <b>posições</b>\n</div>", "posições"},
      {"", ""},
  };
  for (const auto& c : casos) EXPECT_EQ(texto_da_celula(c.bruto), c.esperado) << c.bruto;
}

TEST(LerNumeroCelula, SeparadoresDeMilharEEspacos) {
  const double inf = INFINITY;
  struct Caso {
    std::string celula;
    std::optional<double> esperado;
  } casos[] = {
      {"10 000.5", 10000.5},
      {"10,000.5", 10000.5},
      {"1,5", 15.0},  // a decimal comma is a thousands separator here
      {"1\xC2\xA0"
       "234.56",
       1234.56},
      {" -0.85 ", -0.85},
      {"+3", 3.0},
      {"1e3", 1000.0},
      {"inf", inf},
      {"", std::nullopt},
      {" , ", std::nullopt},
      {"12.3.4", std::nullopt},
      {"buy", std::nullopt},
      {"1.07512x", std::nullopt},
  };
  for (const auto& c : casos) EXPECT_EQ(ler_numero_celula(c.celula), c.esperado) << c.celula;
  const auto nan = ler_numero_celula("NaN");
  ASSERT_TRUE(nan.has_value());
  EXPECT_TRUE(std::isnan(*nan));
}

TEST(PareceDataHora, FormaDoHorario) {
  EXPECT_TRUE(parece_data_hora("2024.03.11 09:05:12"));
  EXPECT_TRUE(parece_data_hora("2024.03.11 09:05:12.345"));
  EXPECT_TRUE(parece_data_hora("xxxx.xx.xx xx:xx:xx"));  // the shape only
  EXPECT_FALSE(parece_data_hora("2024.03.11 09:05:1"));
  EXPECT_FALSE(parece_data_hora("2024-03-11 09:05:12"));
  EXPECT_FALSE(parece_data_hora("2024.03.11 09.05:12"));
  EXPECT_FALSE(parece_data_hora(""));
}

}  // namespace
}  // namespace vuro
