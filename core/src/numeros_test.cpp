/*
 * Checks `ler_numero`'s grammar, both ways, and its rounding at the limits of a double. It also
 * confirms that the short path agrees with `from_chars` on generated decimals. The integer
 * readers' bounds, `fixo`'s rounding of the exact binary value and `curto`'s exponent-free output
 * are covered, along with `curto`'s round trip through `ler_numero`. A final test shows that a
 * comma-decimal locale changes none of these results.
 */
#include "numeros.hpp"

#include <gtest/gtest.h>

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstring>
#include <limits>

#include "locale_virgula.hpp"

namespace vuro {
namespace {

const double INF = std::numeric_limits<double>::infinity();

TEST(LerNumero, GramaticaAceitaERecusa) {
  struct Caso {
    const char* texto;
    std::optional<double> esperado;
  };
  const Caso casos[] = {
      {"1.25", 1.25},
      {"+1.25", 1.25},
      {"-1.25", -1.25},
      {"5.", 5.0},
      {".5", 0.5},
      {"-.5", -0.5},
      {"1e3", 1000.0},
      {"1E+3", 1000.0},
      {"1.5e-2", 0.015},
      {"007", 7.0},
      {"1e400", INF},
      {"-1e400", -INF},
      {"1e-400", 0.0},
      {"inf", INF},
      {"-Infinity", -INF},
      {"+INF", INF},
      {".", std::nullopt},
      {"", std::nullopt},
      {"+", std::nullopt},
      {"-", std::nullopt},
      {"1.2.3", std::nullopt},
      {"1,5", std::nullopt},
      {" 1", std::nullopt},
      {"1 ", std::nullopt},
      {"1e", std::nullopt},
      {"1e+", std::nullopt},
      {"e5", std::nullopt},
      {"0x10", std::nullopt},
      {"infin", std::nullopt},
      {"nan(1)", std::nullopt},
      {"+-1", std::nullopt},
      {"--1", std::nullopt},
      {"1_000", std::nullopt},
      {"1e99999999999999999999", INF},
      {"0e99999999999999999999", 0.0},
      {"0.000000000000000000001e-99999999999", 0.0},
  };
  // The last three cases push exponents past any integer: a nonzero leading digit with a huge
  // exponent gives infinity, and an all-zero or tiny value gives zero.
  for (const auto& c : casos) {
    EXPECT_EQ(ler_numero(c.texto), c.esperado) << c.texto;
  }
  // NaN is never equal to itself, so it is checked with `isnan` outside the table.
  for (const char* t : {"nan", "NaN", "-nan", "+NAN"}) {
    const auto v = ler_numero(t);
    ASSERT_TRUE(v) << t;
    EXPECT_TRUE(std::isnan(*v)) << t;
  }
}

TEST(LerNumero, ArredondamentoCorretoNoLimite) {
  // halfway between the two doubles next to 2^53: ties to even
  EXPECT_EQ(*ler_numero("9007199254740993"), 9007199254740992.0);
  EXPECT_EQ(*ler_numero("9007199254740993.0000000000000000000000001"), 9007199254740994.0);
  EXPECT_EQ(*ler_numero("2.4703282292062328e-324"), 5e-324);  // just above half the least subnormal
  EXPECT_EQ(*ler_numero("2.4703282292062327e-324"), 0.0);
  EXPECT_EQ(*ler_numero("1.7976931348623158e308"), std::numeric_limits<double>::max());
  // Past the largest double, `from_chars` reports range, and the leading digit at exponent 308
  // gives a positive total, hence infinity.
  EXPECT_EQ(*ler_numero("1.7976931348623159e308"), INF);
}

// Short plain decimals take a quicker road than from_chars; both must give the same double.
TEST(LerNumero, CaminhoCurtoIgualAoGeral) {
  std::uint64_t estado = 99;
  for (int i = 0; i < 100000; ++i) {
    // A fixed-seed linear congruential step, so every run draws the same texts.
    estado = estado * 6364136223846793005ULL + 1442695040888963407ULL;
    // The value stays below 2^k for k from 1 to 53, while up to 23 decimals push many texts past
    // 17 digits and onto the general path.
    const std::uint64_t digitos = (estado >> 11) % (std::uint64_t{1} << (1 + (estado >> 3) % 53));
    std::string t = std::to_string(digitos);
    const std::size_t casas = (estado >> 58) % 24;
    if (casas > 0) {
      // Zeros are padded in front so the point fits before all digits: "42" with 3 decimals
      // becomes "0.042".
      if (t.size() <= casas) t.insert(0, casas - t.size() + 1, '0');
      t.insert(t.size() - casas, ".");
    }
    double esperado = 0;
    // `from_chars` gives the reference value; the negated text must read as its exact negation.
    std::from_chars(t.data(), t.data() + t.size(), esperado);
    ASSERT_EQ(ler_numero(t), esperado) << t;
    ASSERT_EQ(ler_numero("-" + t), -esperado) << t;
  }
}

TEST(LerInteiros, SinaisELimites) {
  EXPECT_EQ(ler_sem_sinal("+42"), 42u);
  EXPECT_EQ(ler_sem_sinal("18446744073709551615"), UINT64_MAX);
  EXPECT_EQ(ler_sem_sinal("18446744073709551616"), std::nullopt);
  EXPECT_EQ(ler_sem_sinal("-1"), std::nullopt);
  EXPECT_EQ(ler_sem_sinal("+"), std::nullopt);
  EXPECT_EQ(ler_sem_sinal(""), std::nullopt);
  EXPECT_EQ(ler_sem_sinal("++1"), std::nullopt);
  EXPECT_EQ(ler_sem_sinal("4294967295", UINT32_MAX), 4294967295u);
  EXPECT_EQ(ler_sem_sinal("4294967296", UINT32_MAX), std::nullopt);
  EXPECT_EQ(ler_sem_sinal("7", 5), std::nullopt);
  EXPECT_EQ(ler_com_sinal("-5"), -5);
  EXPECT_EQ(ler_com_sinal("+5"), 5);
  EXPECT_EQ(ler_com_sinal("-9223372036854775808"), INT64_MIN);
  EXPECT_EQ(ler_com_sinal("9223372036854775808"), std::nullopt);
  EXPECT_EQ(ler_com_sinal("-9223372036854775809"), std::nullopt);
  EXPECT_EQ(ler_com_sinal("-"), std::nullopt);
  EXPECT_EQ(ler_com_sinal("-+5"), std::nullopt);
  EXPECT_EQ(ler_com_sinal("12a"), std::nullopt);
  EXPECT_EQ(ler_com_sinal("-2147483648", INT32_MIN, INT32_MAX), INT32_MIN);
  EXPECT_EQ(ler_com_sinal("2147483648", INT32_MIN, INT32_MAX), std::nullopt);
}

TEST(Fixo, ValorBinarioExatoEMetadesParaPar) {
  struct Caso {
    double x;
    int casas;
    const char* esperado;
  };
  const Caso casos[] = {
      {0.125, 2, "0.12"},
      {0.375, 2, "0.38"},
      {2.675, 2, "2.67"},
      {2.5, 0, "2"},
      {3.5, 0, "4"},
      {0.5, 0, "0"},
      {-0.0, 2, "-0.00"},
      {1e20, 2, "100000000000000000000.00"},
      {999.996, 2, "1000.00"},
      {1.0, 0, "1"},
      {-1.005, 2, "-1.00"},
      {0.1, 20, "0.10000000000000000555"},
      {INF, 2, "inf"},
      {-INF, 2, "-inf"},
      {std::nan(""), 2, "NaN"},
  };
  for (const auto& c : casos) EXPECT_EQ(fixo(c.x, c.casas), c.esperado) << c.x;
  // 309 integer digits, the point and one decimal make 311, within `fixo`'s 330-byte slack.
  EXPECT_EQ(fixo(std::numeric_limits<double>::max(), 1).size(), 311u);
}

TEST(Curto, ComoOExibirDeUmDouble) {
  struct Caso {
    double x;
    const char* esperado;
  };
  const Caso casos[] = {
      {2.0, "2"},
      {0.1, "0.1"},
      {-1.5, "-1.5"},
      {-0.0, "-0"},
      {1e21, "1000000000000000000000"},
      {1e-7, "0.0000001"},
      {123.456, "123.456"},
      {0.30000000000000004, "0.30000000000000004"},
      {INF, "inf"},
      {-INF, "-inf"},
      {std::nan(""), "NaN"},
  };
  for (const auto& c : casos) EXPECT_EQ(curto(c.x), c.esperado);
  // The shortest digits of 1e300 are "1", so the rest is zero padding rather than the exact binary
  // expansion.
  EXPECT_EQ(curto(1e300), "1" + std::string(300, '0'));
  EXPECT_EQ(curto(5e-324), "0." + std::string(323, '0') + "5");
}

// Every finite double written by `curto` reads back to itself, sign of zero included.
TEST(Curto, IdaEVoltaComLerNumero) {
  std::uint64_t estado = 12345;
  for (int i = 0; i < 200000; ++i) {
    // A counter is mixed into a 64-bit pattern taken as a double's bits, so values of every
    // exponent and sign come up, subnormals included.
    std::uint64_t z = (estado += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    z ^= z >> 31;
    double x;
    std::memcpy(&x, &z, sizeof x);
    if (!std::isfinite(x)) continue;
    const std::string t = curto(x);
    ASSERT_EQ(t.find('e'), std::string::npos) << t;
    const auto v = ler_numero(t);
    ASSERT_TRUE(v) << t;
    // Comparing bits catches −0.0 reading back as +0.0, which `==` would accept.
    ASSERT_EQ(std::memcmp(&*v, &x, sizeof x), 0) << t;
  }
}

TEST(SaturarI64, Limites) {
  EXPECT_EQ(saturar_i64(std::nan("")), 0);
  EXPECT_EQ(saturar_i64(1e30), INT64_MAX);
  EXPECT_EQ(saturar_i64(-1e30), INT64_MIN);
  EXPECT_EQ(saturar_i64(INF), INT64_MAX);
  EXPECT_EQ(saturar_i64(-2.9), -2);
  // This literal rounds to 2^63 as a double and so lands in the saturating branch.
  EXPECT_EQ(saturar_i64(9223372036854775807.0), INT64_MAX);
}

// The window toolkit switches the process to the user's locale; nothing may change.
TEST(NumerosSemLocale, VirgulaDecimalAtivaNaoMudaNada) {
  LocaleVirgula pt;
  // The test is skipped when the comma locale is not available.
  if (!pt.ativo()) GTEST_SKIP() << "pt_BR.UTF-8 not generated";
  ASSERT_EQ(std::localeconv()->decimal_point[0], ',');
  EXPECT_EQ(ler_numero("1.25"), 1.25);
  // Even with a comma locale active, the comma is refused, so reading never consults the locale.
  EXPECT_EQ(ler_numero("1,25"), std::nullopt);
  EXPECT_EQ(fixo(1234.5, 2), "1234.50");
  EXPECT_EQ(curto(0.25), "0.25");
}

}  // namespace
}  // namespace vuro
