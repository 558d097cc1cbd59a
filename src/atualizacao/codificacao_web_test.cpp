/*
 * Tests for the web text decoder, driven by tables: charset_do_tipo pulls the charset parameter
 * out of Content-Type values, and decodificar_web turns bodies into UTF-8. Each case pairs an
 * input with the exact bytes expected, and the input goes into the failure message so a broken row
 * can be found.
 */
#include "atualizacao/codificacao_web.hpp"

#include <gtest/gtest.h>

namespace vuro {
namespace {

TEST(CodificacaoWeb, CharsetDoContentType) {
  // Each pair is a Content-Type value and the charset expected from it. The rows cover
  // case-insensitive parameter names, quotes, spaces around the equals sign, a look-alike
  // parameter name and an empty value.
  const std::pair<std::string, std::string> casos[] = {
      {"application/json", ""},
      {"application/json; charset=utf-8", "utf-8"},
      {"text/plain;CHARSET=\"ISO-8859-1\"", "ISO-8859-1"},
      {"text/plain; format=flowed; charset = latin1 ", "latin1"},
      {"text/plain; notcharset=x", ""},
      {"", ""},
  };
  for (const auto& [tipo, charset] : casos) EXPECT_EQ(charset_do_tipo(tipo), charset) << tipo;
}

TEST(CodificacaoWeb, RotuloMarcaESubstituicao) {
  using namespace std::string_literals;
  struct Caso {
    std::string corpo;
    std::string rotulo;
    std::string texto;
  };
  // Each row is raw body bytes, a label and the expected UTF-8. The rows cover a byte-order mark
  // beating the label, labels that are unknown or empty, label aliases, and replacement characters
  // for bytes that cannot be decoded.
  const Caso casos[] = {
      {"a\xE7\xE3o", "ISO-8859-1", "a\xC3\xA7\xC3\xA3o"},
      {"\x80", " Latin1 ", "\xE2\x82\xAC"},  // the web reads latin1 as windows-1252
      {"a\xE7\xE3o", "nao-existe", "a\xEF\xBF\xBD\xEF\xBF\xBDo"},
      {"a\xE7\xE3o", "", "a\xEF\xBF\xBD\xEF\xBF\xBDo"},
      {"\xEF\xBB\xBF{}", "iso-8859-1", "{}"},           // the mark wins and goes
      {"\xFF\xFE{\x00}\x00"s, "utf-8", "{}"},           // UTF-16LE by its mark
      {"\xFE\xFF\x00{\x00}"s, "", "{}"},                // UTF-16BE by its mark
      {"{\x00\xE9\x00}\x00"s, "utf-16", "{\xC3\xA9}"},  // the label alone
      {"\xC1\xF0", "koi8-r", "\xD0\xB0\xD0\x9F"},
      {"\xA4", "koi8-ru", "\xD1\x94"},  // KOI8-U's є, not KOI8-R's box corner
      {"{\x00}\x00"s, "unicode", "{}"},
      {"{\x00}\x00"s, "ucs-2", "{}"},
      {"{\x00}\x00"s, "csunicode", "{}"},
      {"{\x00}\x00"s, "iso-10646-ucs-2", "{}"},
      {"{\x00}\x00"s, "unicodefeff", "{}"},
      {"\x00{\x00}"s, "unicodefffe", "{}"},
      {"\xC3\xA9", "unicode11utf8", "\xC3\xA9"},
      {"qualquer", "iso-2022-kr", "\xEF\xBF\xBD"},
      {"a\x81", "x-user-defined", "a\xEF\x9E\x81"},
  };
  // The label is printed on failure because several rows share the same body.
  for (const auto& caso : casos) {
    EXPECT_EQ(decodificar_web(caso.corpo, caso.rotulo), caso.texto) << caso.rotulo;
  }
}

}  // namespace
}  // namespace vuro
