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
  };
  for (const auto& c : casos) EXPECT_EQ(decodificar_texto(c.bytes), c.esperado);
}

// The mark tells UTF-16; without one, a NUL near the start says the bytes are no UTF-8 text. A
// byte that is no UTF-8 (Latin-1) is still text: it reads replaced.
TEST(FormaDoTexto, MarcaOuNul) {
  struct Caso {
    std::string bytes;
    FormaDoTexto forma;
  };
  const Caso casos[] = {
      {"", FormaDoTexto::utf8},
      {"position_id;abertura\n1;2", FormaDoTexto::utf8},
      {"\xEF\xBB\xBFposition_id"s, FormaDoTexto::utf8},
      {"caf\xE9;1"s, FormaDoTexto::utf8},
      {"\xFF\xFEp\0o\0"s, FormaDoTexto::utf16_com_marca},
      {"\xFE\xFF\0p\0o"s, FormaDoTexto::utf16_com_marca},
      {"p\0o\0s\0"s, FormaDoTexto::nao_e_texto},
      {"\0p\0o\0s"s, FormaDoTexto::nao_e_texto},
      {"\x89PNG\r\n\x1A\n\0\0\0\rIHDR"s, FormaDoTexto::nao_e_texto},
      // Only the start is looked at: a NUL far into a large file damages its own line.
      {std::string(64 * 1024, 'a') + "\0"s, FormaDoTexto::utf8},
  };
  for (const auto& c : casos) EXPECT_EQ(forma_do_texto(c.bytes), c.forma) << c.bytes.size();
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
