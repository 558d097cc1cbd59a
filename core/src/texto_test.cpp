/*
 * Checks the text helpers against fixed inputs: which code points count as blank, how texts split,
 * how invalid UTF-8 decodes, whole-text versus per-code-point case mapping, and non-overlapping
 * replacement. Each expectation is a literal pair, so a change in the helpers shows as the exact
 * string that moved.
 */
#include "texto.hpp"

#include <gtest/gtest.h>

namespace vuro {
namespace {

TEST(Aparar, EspacoBrancoUnicode) {
  EXPECT_EQ(aparar(" \t\r\n\v\fabc \u00a0\u2000\u200a\u3000\u0085\u2028\u2029\u202f\u205f\u1680"),
            "abc");
  EXPECT_EQ(aparar("\u200babc\u200b"), "\u200babc\u200b");  // zero-width space is not White_Space
  EXPECT_EQ(aparar("\ufeffabc"), "\ufeffabc");
  EXPECT_EQ(aparar("   "), "");
  EXPECT_EQ(aparar(""), "");
  EXPECT_EQ(aparar("a b"), "a b");
  // A lone lead byte at the end reads as U+FFFD, which is not blank, so it stays.
  EXPECT_EQ(aparar("\xC2"), "\xC2");  // a damaged tail is kept
  EXPECT_EQ(aparar("x\xA0"), "x\xA0");
  EXPECT_EQ(aparar("\x80\xA0"), "\x80\xA0");
}

TEST(Dividir, VaziosEEspacos) {
  EXPECT_EQ(dividir("a;;b;", ';'), (std::vector<std::string_view>{"a", "", "b", ""}));
  EXPECT_EQ(dividir("", ';'), (std::vector<std::string_view>{""}));
  // The old pieces must be cleared, not appended to.
  std::vector<std::string_view> reuso{"velho", "lixo"};
  dividir("x;y", ';', reuso);
  EXPECT_EQ(reuso, (std::vector<std::string_view>{"x", "y"}));
  EXPECT_EQ(dividir_em_espacos("  a\u00a0 b\tc\u3000"),
            (std::vector<std::string_view>{"a", "b", "c"}));
  EXPECT_TRUE(dividir_em_espacos(" \u2003 ").empty());
}

TEST(LerPonto, InvalidosUmBytePorVez) {
  EXPECT_EQ(ler_ponto("\xE2\x82\xAC", 0).valor, U'\u20AC');
  EXPECT_EQ(ler_ponto("\xE2\x82\xAC", 0).tamanho, 3u);
  EXPECT_EQ(ler_ponto("\xF0\x9F\x98\x80", 0).valor, U'\U0001F600');
  // Overlong, surrogate, past-U+10FFFF, truncated and never-valid sequences each give one byte of
  // U+FFFD.
  for (const char* ruim : {"\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xE2\x82", "\xFF"}) {
    const auto p = ler_ponto(ruim, 0);
    EXPECT_EQ(p.valor, 0xFFFDu);
    EXPECT_EQ(p.tamanho, 1u);
  }
  std::string s;
  anexar_utf8(s, U'\U0001F600');
  anexar_utf8(s, 0xD800);
  anexar_utf8(s, 0x110000);
  EXPECT_EQ(s, "\xF0\x9F\x98\x80\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST(Caixa, MapeamentoCompleto) {
  EXPECT_EQ(minusculas("BUY"), "buy");
  EXPECT_EQ(minusculas("ÇÃO"), "ção");
  EXPECT_EQ(minusculas("\u0130"), "i\u0307");  // root locale: İ → i + combining dot
  EXPECT_EQ(maiusculas("stra\u00dfe"), "STRASSE");
  EXPECT_EQ(maiusculas("\ufb01"), "FI");
  EXPECT_EQ(maiusculas("ação"), "AÇÃO");
  // The invalid byte passes through ICU as U+FFFD.
  EXPECT_EQ(minusculas("A\xFF"), "a\xEF\xBF\xBD");
  EXPECT_EQ(maiuscula_inicial("\u00dfa"), "SSa");
  // whole-text mapping knows the final sigma; code point by code point it does not
  EXPECT_EQ(minusculas("\u039f\u0394\u039f\u03a3"), "\u03bf\u03b4\u03bf\u03c2");
  EXPECT_EQ(minusculas_por_ponto("\u039f\u0394\u039f\u03a3"), "\u03bf\u03b4\u03bf\u03c3");
  EXPECT_EQ(minusculas_por_ponto("S\u0130ELL\xFF"), "si\u0307ell\xEF\xBF\xBD");
  EXPECT_EQ(maiuscula_inicial("élan ÉLAN"), "Élan ÉLAN");
  EXPECT_EQ(maiuscula_inicial(""), "");
  EXPECT_EQ(maiuscula_inicial("\xFFx"), "\xFFx");
}

TEST(SubstituirTodos, SemSobreposicao) {
  EXPECT_EQ(substituir_todos("aaa", "aa", "b"), "ba");
  EXPECT_EQ(substituir_todos("a,b,c", ",", ", "), "a, b, c");
  EXPECT_EQ(substituir_todos("abc", "", "x"), "abc");
}

}  // namespace
}  // namespace vuro
