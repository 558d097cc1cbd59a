#include "modelo.hpp"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>

#include "locale_virgula.hpp"

namespace vuro {
namespace {

TEST(Preencher, FormasDoModelo) {
  EXPECT_EQ(preencher("{0} de {1}", {3, "dez"}), "3 de dez");
  EXPECT_EQ(preencher("{1}{0}{1}", {1, 2}), "212");
  EXPECT_EQ(preencher("{0}", {2.0}), "2");
  EXPECT_EQ(preencher("{0}", {0.1}), "0.1");
  EXPECT_EQ(preencher("{0}", {std::nan("")}), "NaN");
  EXPECT_EQ(preencher("{0}", {-std::numeric_limits<double>::infinity()}), "-inf");
  EXPECT_EQ(preencher("{0:.2}", {2.675}), "2.67");
  EXPECT_EQ(preencher("{0:.1}", {0.25}), "0.2");
  EXPECT_EQ(preencher("{0:.0}", {2.5}), "2");
  EXPECT_EQ(preencher("{0:.2}", {5}), "5.00");
  EXPECT_EQ(preencher("{0:+.1}", {1.25}), "+1.2");
  EXPECT_EQ(preencher("{0:+.1}", {-1.25}), "-1.2");
  EXPECT_EQ(preencher("{0:+.1}", {0.0}), "+0.0");
  EXPECT_EQ(preencher("{0:+.1}", {std::nan("")}), "NaN");
  EXPECT_EQ(preencher("{0:+.1}", {std::numeric_limits<double>::infinity()}), "+inf");
  EXPECT_EQ(preencher("{0:02}:{1:02}", {7, 30}), "07:30");
  EXPECT_EQ(preencher("{0:04}", {-5}), "-005");
  EXPECT_EQ(preencher("{0:02}", {123}), "123");
  EXPECT_EQ(preencher("{0:03}", {7.9}), "007");
  EXPECT_EQ(preencher("{0:.2}", {"texto"}), "texto");
  EXPECT_EQ(preencher("{0}", {static_cast<unsigned long long>(UINT64_MAX)}), "9223372036854775807");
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
