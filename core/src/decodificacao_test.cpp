#include "decodificacao.hpp"

#include <gtest/gtest.h>

namespace vuro {
namespace {

using namespace std::string_literals;
const std::string R = "\xEF\xBF\xBD";

TEST(DecodificarTexto, PelaMarca) {
  struct Caso {
    std::string bytes;
    std::string esperado;
  };
  const Caso casos[] = {
      {"", ""},
      {"A", "A"},
      {"\xFF\xFE"s, ""},
      {"\xFF\xFE\x41"s, ""},
      {"\xFF\xFE\x41\x00\x42"s, "A"},
      {"\xFF\xFE\xE9\x00\x3D\xD8\x00\xDE"s, "é\U0001F600"},
      {"\xFE\xFF\x00\x41\xD8\x3D\xDE\x00"s, "A\U0001F600"},
      {"\xFE\xFF\x00\x41\x00"s, "A"},
      {"\xFE\xFF\xDC\x00\xD8\x3D"s, R + R},    // low before high: neither pairs
      {"\xFF\xFE\x00\xD8\x41\x00"s, R + "A"},  // high surrogate without its pair
      {"\xFF\xFE\x00\xDC\x41\x00"s, R + "A"},  // lone low surrogate
      {"\xFF\xFE\x00\xD8\x00\xD8\x00\xDC"s, R + "\U00010000"},
      {"\xFF\xFE\x00\xD8"s, R},                  // high surrogate at the end
      {"\xFF\xFE\xFF\xFE\x41\x00"s, "\uFEFFA"},  // only the leading mark goes
      {"\xEF\xBB\xBF"s, ""},
      {"\xEF\xBB"s, R},
      {"\xEF\xBB\xBF\xEF\xBB\xBFx"s, "\uFEFFx"},
      {"A\0B\0"s, "A\0B\0"s},  // UTF-16 without a mark reads as UTF-8
      {"caf\xE9 bom"s, "caf" + R + " bom"},
      // UTF-32 by its marks, when what follows them reads as UTF-32.
      {"\xFF\xFE\0\0"s, ""},
      {"\xFF\xFE\0\0A\0\0\0\x00\xF6\x01\0"s, "A\U0001F600"},
      {"\0\0\xFE\xFF\0\0\0A\0\x01\xF6\x00"s, "A\U0001F600"},
      {"\xFF\xFE\0\0A\0\0\0B\0"s, "A"},               // a trailing part of a code point is dropped
      {"\xFF\xFE\0\0\x00\xD8\0\0A\0\0\0"s, R + "A"},  // a surrogate is no character
      {"\0\0\xFE\xFF\0\0\0A\0\x11\0\0"s, "A" + R},    // nor is a value beyond U+10FFFF
      {"\xFF\xFE\0"s, ""},                            // too short for UTF-32: UTF-16
      // A UTF-32 reading that gives fewer characters than values that are none is no UTF-32:
      // UTF-16 whose first character is a NUL, or bytes that merely begin like the mark.
      {"\xFF\xFE\0\0A\0B\0"s, "\0AB"s},
      {"\0\0\xFE\xFF\0\x11\0\0"s, "\0\0"s + R + R + "\0\x11\0\0"s},
  };
  for (const auto& c : casos) EXPECT_EQ(decodificar_texto(c.bytes), c.esperado);
}

// UTF-16 that begins with a NUL begins with UTF-32's mark: its lines, read as UTF-32, would give
// a few characters beyond the basic plane (where a line break follows a character) among values
// that are no characters. It reads as UTF-16, whatever the NULs a crash left at its end.
TEST(DecodificarTexto, Utf16ComNulNoComecoNaoEUtf32) {
  const std::u16string unidades =
      u"\u0000position_id;abertura;symbol\r\n1;2024.03.15 10:00:00;EURUSD\n22;2024.03.15 "
      u"11:00:00;Ação\r\n333;2024.03.15 12:00:00;\t\n"s;
  const std::string esperado =
      "\0position_id;abertura;symbol\r\n1;2024.03.15 10:00:00;EURUSD\n22;2024.03.15 "
      "11:00:00;Ação\r\n333;2024.03.15 12:00:00;\t\n"s;
  std::string utf16le = "\xFF\xFE"s, utf16be = "\xFE\xFF"s;
  for (char16_t u : unidades) {
    utf16le += {static_cast<char>(u & 0xFF), static_cast<char>(u >> 8)};
    utf16be += {static_cast<char>(u >> 8), static_cast<char>(u & 0xFF)};
  }
  EXPECT_EQ(decodificar_texto(utf16le), esperado);
  EXPECT_EQ(decodificar_texto(utf16be), esperado);
  EXPECT_EQ(decodificar_texto(utf16le + std::string(4096, '\0')),
            esperado + std::string(2048, '\0'));
  EXPECT_EQ(forma_do_texto(utf16le), FormaDoTexto::com_marca);
}

// The mark tells UTF-16 or UTF-32; without one, NULs and control bytes in most lines say the
// bytes are no UTF-8 text. A NUL in a few lines, or at the end, is damage: still text. A byte
// that is no UTF-8 (Latin-1) is still text: it reads replaced.
TEST(FormaDoTexto, MarcaOuNulsNaMaiorParteDasLinhas) {
  const std::string linhas = "position_id;abertura\r\n1;2;comentario\r\n3;4;outro\r\n";
  std::string utf32le, utf32be;
  for (char c : linhas) {
    utf32le += std::string{c, '\0', '\0', '\0'};
    utf32be += std::string{'\0', '\0', '\0', c};
  }
  std::string nul_no_comentario = linhas;
  nul_no_comentario.insert(nul_no_comentario.find("comentario") + 3, "\0"s);
  const std::string nuls(4096, '\0');
  struct Caso {
    const char* nome;
    std::string bytes;
    FormaDoTexto forma;
  };
  const Caso casos[] = {
      {"vazio", "", FormaDoTexto::utf8},
      {"utf8", linhas, FormaDoTexto::utf8},
      {"utf8 com marca", "\xEF\xBB\xBFposition_id"s, FormaDoTexto::utf8},
      {"latin1", "caf\xE9;1"s, FormaDoTexto::utf8},
      {"utf16le com marca", "\xFF\xFEp\0o\0"s, FormaDoTexto::com_marca},
      {"utf16be com marca", "\xFE\xFF\0p\0o"s, FormaDoTexto::com_marca},
      {"utf32le com marca", "\xFF\xFE\0\0"s + utf32le, FormaDoTexto::com_marca},
      {"utf32be com marca", "\0\0\xFE\xFF"s + utf32be, FormaDoTexto::com_marca},
      {"utf16le sem marca", "p\0o\0s\0\n\0"s, FormaDoTexto::nao_e_texto},
      {"utf16be sem marca", "\0p\0o\0s"s, FormaDoTexto::nao_e_texto},
      {"utf32le sem marca", utf32le, FormaDoTexto::nao_e_texto},
      {"utf32be sem marca", utf32be, FormaDoTexto::nao_e_texto},
      {"png", "\x89PNG\r\n\x1A\n\0\0\0\rIHDR"s, FormaDoTexto::nao_e_texto},
      {"nul num comentário", nul_no_comentario, FormaDoTexto::utf8},
      {"nuls no fim", linhas + nuls, FormaDoTexto::utf8},
      {"nuls que cortam a última linha", linhas.substr(0, linhas.size() - 4) + nuls,
       FormaDoTexto::utf8},
      {"só nuls", nuls, FormaDoTexto::utf8},
      {"bloco de nuls no meio", linhas + nuls + linhas, FormaDoTexto::utf8},
      {"nul depois do começo", std::string(64 * 1024, 'a') + "\0"s, FormaDoTexto::utf8},
  };
  for (const auto& c : casos) EXPECT_EQ(forma_do_texto(c.bytes), c.forma) << c.nome;
}

// The NULs that end a file end its text, and so does the line end before them: the line they
// cut short is gone. A NUL with text after it is no end.
TEST(FimDoTexto, AntesDosNulsDoFimEDaLinhaQueCortaram) {
  struct Caso {
    std::string texto;
    std::size_t fim;
  };
  const Caso casos[] = {
      {"", 0},
      {"a\nb", 3},
      {"a\nb\n"s + std::string(4096, '\0'), 4},
      {"a\r\nbc"s + std::string(3, '\0'), 3},
      {"abc\0"s, 0},
      {std::string(10, '\0'), 0},
      {"a\0b\n"s, 4},
  };
  for (const auto& c : casos) EXPECT_EQ(fim_do_texto(c.texto), c.fim) << c.texto.size();
}

// Maximal invalid subparts, as Python's decode(errors="replace") counts them.
TEST(Utf8Substituindo, SubpartesMaximas) {
  struct Caso {
    std::string bytes;
    std::string esperado;
  };
  const Caso casos[] = {
      {"\xEF\xBB\xBFx"s, "\uFEFFx"},  // no mark test here
      {"\xE2\x82"s, R},               // truncated 3-byte sequence: one
      {"\xE2\x82x"s, R + "x"},
      {"\xF0\x9F\x98"s, R},
      {"\xF0\x9F\x98\xF0\x9F\x98\x80"s, R + "\U0001F600"},
      {"\xC0\xAF"s, R + R},  // overlong: each byte
      {"\xE0\x80\x80"s, R + R + R},
      {"\xED\xA0\x80"s, R + R + R},          // encoded surrogate
      {"\xF4\x90\x80\x80"s, R + R + R + R},  // above U+10FFFF
      {"\xF5\x80"s, R + R},
      {"\x80\x80"s, R + R},
      {"\xFF"s, R},
      {"a\xC3"s, "a" + R},
      {"\xC3\xA7\xC3"s, "ç" + R},
      {"\xF1\x80\x80\xE1\x80\xC2"s, R + R + R},
      {"\x61\xF1\x80\x80\xE1\x80\xC2\x62\x80\x63\x80\xBF\x64"s,
       "a" + R + R + R + "b" + R + "c" + R + R + "d"},
      {"plain ascii text that is long enough"s, "plain ascii text that is long enough"},
  };
  for (const auto& c : casos) EXPECT_EQ(utf8_substituindo(c.bytes), c.esperado);
}

}  // namespace
}  // namespace vuro
