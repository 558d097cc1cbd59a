/*
 * Table tests for reading versions and for telling which is newer, including pieces that are
 * dropped, trimmed or read as 0.
 */
#include "atualizacao/versao.hpp"

#include <gtest/gtest.h>

namespace vuro {
namespace {

TEST(LerVersao, TabelaDeTextos) {
  struct Caso {
    std::string_view texto;
    Versao esperada;
  };
  // An unreadable piece zeroes only itself, so "v1.2.3" keeps 2 and 3. "1 2.3.4" reads 0 because
  // only the ends of a piece are trimmed. Values above 4294967295 read as 0, and leading zeros
  // don't count.
  const Caso casos[] = {
      {"1.1.6", {1, 1, 6}},
      {"1.2", {1, 2, 0}},
      {"2", {2, 0, 0}},
      {"", {0, 0, 0}},
      {"1.2.3.4", {1, 2, 3}},
      {"1.2.3-beta.4", {1, 2, 3}},
      {"1.2.3+7", {1, 2, 3}},
      {"1.2+7-x", {1, 2, 0}},
      {"-1.2.3", {0, 0, 0}},
      {"+1.2.3", {0, 0, 0}},
      {" 1 . 2 .\t3 ", {1, 2, 3}},
      {"\xC2\xA0"
       "1.2.3\xE2\x80\x83",
       {1, 2, 3}},  // no-break space and em space are White_Space
      {"01.002.3", {1, 2, 3}},
      {"v1.2.3", {0, 2, 3}},
      {"1.x.2", {1, 0, 2}},
      {"1..5", {1, 0, 5}},
      {"1.2.", {1, 2, 0}},
      {"1 2.3.4", {0, 3, 4}},
      {"1.2.3a", {1, 2, 0}},
      {"4294967295.1.1", {4294967295u, 1, 1}},
      {"4294967296.1.1", {0, 1, 1}},
      {"00000000004294967295.0.0", {4294967295u, 0, 0}},
      {"99999999999999999999999.1.1", {0, 1, 1}},
      {"\xEF\xBC\x91.2.3", {0, 2, 3}},  // a full-width digit is not an ASCII digit
  };
  for (const Caso& c : casos) {
    EXPECT_EQ(ler_versao(c.texto), c.esperada) << '"' << c.texto << '"';
  }
}

TEST(VersaoMaisNova, ComparaNumeroPorNumero) {
  struct Caso {
    std::string_view candidata, referencia;
    bool mais_nova;
  };
  const Caso casos[] = {
      {"1.10.0", "1.9.9", true},   {"1.9.9", "1.10.0", false},
      {"2", VERSAO_APP, true},     {"1.1.6", VERSAO_APP, false},
      {"1.1.7", VERSAO_APP, true}, {"1.2.0-beta", VERSAO_APP, true},
      {"1.2.3.4", "1.2.3", false}, {"4294967295.0.0", "4294967294.9.9", true},
      {"1", "0.0.0", true},        {"0.0.0", "0.0.0", false},
      {"abc", "0.0.0", false},     {"4294967296.0.0", "0.0.0", false},
      {"", "0.0.0", false},
  };
  for (const Caso& c : casos) {
    EXPECT_EQ(versao_mais_nova(c.candidata, c.referencia), c.mais_nova)
        << c.candidata << " vs " << c.referencia;
  }
}

}  // namespace
}  // namespace vuro
