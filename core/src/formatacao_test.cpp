#include "formatacao.hpp"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>

#include "locale_virgula.hpp"

namespace vuro {
namespace {

const double INF = std::numeric_limits<double>::infinity();

TEST(FormatarDinheiro, ArredondamentoSinalEAgrupamento) {
  struct Caso {
    double x;
    const char* dinheiro;
  };
  const Caso casos[] = {
      {1234567.891, "1.234.567,89"},
      {0.0, "0,00"},
      {-0.0, "0,00"},
      {-0.004, "0,00"},  // a figure that rounds to zero is zero
      {-0.006, "\u22120,01"},
      {2.675, "2,67"},
      {0.125, "0,12"},
      {999.996, "1.000,00"},
      {-1234.5, "\u22121.234,50"},
      {100.0, "100,00"},
      {1000.0, "1.000,00"},
      {123456.0, "123.456,00"},
      {1e20, "100.000.000.000.000.000.000,00"},
      // No page shows "inf" or "NaN".
      {INF, "—"},
      {-INF, "—"},
      {std::nan(""), "—"},
      {-std::nan(""), "—"},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(formatar_dinheiro(c.x), c.dinheiro) << c.x;
  }
}

TEST(FormatarComSinal, OQueSeLeComoZeroNaoTemSinal) {
  struct Caso {
    double x;
    const char* texto;
    bool zero;
  };
  const Caso casos[] = {
      {5.0, "+5,00", false},         {-3.25, "\u22123,25", false},
      {0.004, "0,00", true},  // +10,00 and −9,60 on 10.000,40 is 0,004 %
      {-0.004, "0,00", true},        {0.005, "+0,01", false},
      {-0.005, "\u22120,01", false}, {0.0, "0,00", true},
      {1234.5, "+1.234,50", false},  {std::nan(""), "—", true},
  };
  for (const Caso& c : casos) {
    EXPECT_EQ(formatar_com_sinal(c.x), c.texto) << c.x;
    EXPECT_EQ(le_como_zero(c.x), c.zero) << c.x;
  }
}

TEST(FormatarDecimal, CincoCasasSemZerosFinais) {
  struct Caso {
    double x;
    const char* esperado;
  };
  const Caso casos[] = {
      {1.23, "1.23"},  {1.1, "1.1"},        {100.0, "100"}, {0.0, "0"},
      {0.000004, "0"}, {-0.000004, "0"},    {-0.0, "0"},    {1.123456, "1.12346"},
      {1.5, "1.5"},    {20.0, "20"},        {-2.5, "-2.5"}, {1000000.0, "1000000"},
      {INF, "—"},      {std::nan(""), "—"},
  };
  for (const auto& c : casos) EXPECT_EQ(formatar_decimal(c.x), c.esperado) << c.x;
}

TEST(FormatacaoSemLocale, VirgulaDecimalAtivaNaoMudaNada) {
  LocaleVirgula pt;
  if (!pt.ativo()) GTEST_SKIP() << "pt_BR.UTF-8 not generated";
  ASSERT_EQ(std::localeconv()->decimal_point[0], ',');
  EXPECT_EQ(formatar_dinheiro(-1234.5), "\u22121.234,50");
  EXPECT_EQ(formatar_decimal(1.5), "1.5");
}

TEST(EscaparHtml, CincoCaracteres) {
  EXPECT_EQ(escapar_html("a&b<c>d\"e'f"), "a&amp;b&lt;c&gt;d&quot;e&#39;f");
  EXPECT_EQ(escapar_html("&amp;"), "&amp;amp;");
  EXPECT_EQ(escapar_html(""), "");
  EXPECT_EQ(escapar_html("ação €"), "ação €");
  EXPECT_EQ(escapar_html("US'30").find('\''), std::string::npos);
}

TEST(InicioDaFrase, ArtigoOuMaiuscula) {
  struct Caso {
    const char* palavra;
    bool voce;
    const char* esperado;
  };
  const Caso casos[] = {
      {"suas", false, "As"},    {"sua", false, "A"},      {"suave", false, "A"},
      {"seus", false, "O"},     {"su", false, "O"},       {"", false, "O"},
      {"Suas", false, "O"},     {"sua", true, "Sua"},     {"", true, ""},
      {"\u00dfa", true, "SSa"}, {"ética", true, "Ética"}, {"seus ganhos", true, "Seus ganhos"},
  };
  for (const auto& c : casos)
    EXPECT_EQ(inicio_da_frase(c.palavra, c.voce), c.esperado) << c.palavra;
}

TEST(Sujeito, DoRotuloDoRecorte) {
  // A cut of the trader's own operations has no robot to send the reader to.
  EXPECT_EQ(&sujeito_do_recorte("operações suas"), &SUJEITO_VOCE_SEM_ROBOS);
  EXPECT_EQ(&sujeito_do_recorte("operações de robô"), &SUJEITO_ROBO);
  EXPECT_EQ(&sujeito_do_recorte("Operações suas"), &SUJEITO_CONTA);
  EXPECT_EQ(&sujeito_do_recorte("toda a conta"), &SUJEITO_CONTA);
  EXPECT_EQ(SUJEITO_VOCE.nome, "Você");
  EXPECT_EQ(SUJEITO_ROBO.nome_minusculo, "o robô");
  EXPECT_TRUE(SUJEITO_VOCE.voce);
  EXPECT_FALSE(SUJEITO_CONTA.voce);
  EXPECT_EQ(&sujeito_do_recorte("todas as operações"), &SUJEITO_CONTA);
  EXPECT_TRUE(SUJEITO_VOCE_SEM_ROBOS.voce);
  EXPECT_FALSE(SUJEITO_VOCE_SEM_ROBOS.robos_a_parte);
  EXPECT_TRUE(SUJEITO_VOCE.robos_a_parte);
}

// A share is never written as zero when it is not: below its last decimal it says so.
TEST(Percentuais, NuncaZeroQuandoNaoEh) {
  struct Caso {
    double pct;
    const char *com_decimal, *curto;
  };
  const Caso casos[] = {
      // Exactly nothing needs no decimal.
      {0, "0,0%", "0%"},
      {0.001, "menos de 0,1%", "menos de 0,1%"},
      {0.04, "menos de 0,1%", "menos de 0,1%"},
      {0.06, "0,1%", "0,1%"},
      {0.07, "0,1%", "0,1%"},
      {0.5, "0,5%", "0,5%"},
      {1.44, "1,4%", "1,4%"},
      {9.94, "9,9%", "9,9%"},
      {9.96, "10,0%", "10%"},
      {10.4, "10,4%", "10%"},
      {33.333, "33,3%", "33%"},
      // Thousands grouped as every figure of the pages is.
      {2400, "2400,0%", "2.400%"},
  };
  for (const Caso& c : casos) {
    EXPECT_EQ(percentual_com_decimal(c.pct), c.com_decimal) << c.pct;
    EXPECT_EQ(percentual_curto(c.pct), c.curto) << c.pct;
  }
  // A sign where a share can go either way; the same rule on its size, "−" as on the pages.
  struct CasoComSinal {
    double pct;
    const char *curto, *com_sinal, *aproximado;
  };
  const CasoComSinal com_sinal[] = {
      {0, "0%", "0%", "0%"},
      {-0.0, "0%", "0%", "0%"},
      {0.004, "menos de 0,1%", "menos de 0,1%", "menos de 0,1%"},
      {-0.004, "menos de 0,1%", "menos de 0,1%", "menos de 0,1%"},
      {0.07, "0,1%", "+0,1%", "cerca de 0,1%"},
      {-3.25, "−3,2%", "−3,2%", "cerca de −3,2%"},
      {-27.4, "−27%", "−27%", "cerca de −27%"},
      {13668.45, "13.668%", "+13.668%", "cerca de 13.668%"},
      {std::numeric_limits<double>::quiet_NaN(), "—", "—", "—"},
      {std::numeric_limits<double>::infinity(), "—", "—", "—"},
  };
  for (const CasoComSinal& c : com_sinal) {
    EXPECT_EQ(percentual_curto(c.pct), c.curto) << c.pct;
    EXPECT_EQ(percentual_com_sinal(c.pct), c.com_sinal) << c.pct;
    EXPECT_EQ(percentual_aproximado(c.pct), c.aproximado) << c.pct;
  }
  // A result is judged as it is written: a hair off zero is zero.
  EXPECT_FALSE(le_como_positivo(6.4e-14));
  EXPECT_FALSE(le_como_negativo(-0.004));
  EXPECT_TRUE(le_como_negativo(-0.005001));
  EXPECT_TRUE(le_como_positivo(0.01));
}

// Two shares side by side: the one rule, with the decimals that tell two different ones apart
// when the change counts, and never 100 % for one below it.
TEST(Percentuais, DoisLadoALado) {
  struct Caso {
    double antes, agora;
    bool distinguir;
    const char *texto_antes, *texto_agora;
  };
  const Caso casos[] = {
      {58.62, 59.38, true, "58,6%", "59,4%"},
      {58.62, 59.38, false, "59%", "59%"},
      {97, 99.502, true, "97%", "99,5%"},
      {99.998, 99.99, false, "99,998%", "99,99%"},
      {99.99999999, 100, true, "quase 100%", "100%"},
      {0.0123, 0.0023, true, "0,01%", "0,002%"},
      // Each gets the decimals it needs: 5 % is told apart from 0,004 % as the rule writes it.
      {0.04, 5, true, "0,04%", "5,0%"},
      {0.004, 5, true, "0,004%", "5,0%"},
      {5, 0.004, true, "5,0%", "0,004%"},
      {0.04, 5, false, "menos de 0,1%", "5,0%"},
      {0, 10, true, "0%", "10%"},
      {33.3, 33.3, true, "33%", "33%"},
      {12.5, 250, true, "12%", "250%"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::to_string(c.antes) + " " + std::to_string(c.agora));
    const auto [antes, agora] = percentuais_comparados(c.antes, c.agora, c.distinguir);
    EXPECT_EQ(antes, c.texto_antes);
    EXPECT_EQ(agora, c.texto_agora);
  }
}

// Two shares beside the change a sentence states: with the decimals that let the change be read
// from them, and no more than the one rule gives when it reads already.
TEST(Percentuais, DaMudancaQueAFraseDiz) {
  struct Caso {
    double antes, agora;
    const char *texto_antes, *texto_agora;
  };
  const Caso casos[] = {
      {0.443, 0.58, "0,44%", "0,58%"},   // subiu 31%, not 0,4% to 0,6%
      {0.254, 0.594, "0,25%", "0,59%"},  // subiu 134%, not 0,3% to 0,6%
      {9.4, 12.4, "9,4%", "12,4%"},      // subiu 32%, not 9,4% to 12%
      {0.05, 0.01, "0,05%", "0,01%"},    // caiu 80%, not 0,1% to menos de 0,1%
      {50, 65, "50%", "65%"},            // as the one rule writes them
      {99.96, 60, "99,96%", "60%"},      // never 100% for a share below it
      {0, 10, "0%", "10%"},              // no change to read from zero
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::to_string(c.antes) + " " + std::to_string(c.agora));
    const auto [antes, agora] = percentuais_da_mudanca(c.antes, c.agora);
    EXPECT_EQ(antes, c.texto_antes);
    EXPECT_EQ(agora, c.texto_agora);
  }
}

}  // namespace
}  // namespace vuro
