#include "decodificacao.hpp"

#include <algorithm>
#include <cstdint>

#include "texto.hpp"

namespace vuro {

namespace {

constexpr std::string_view SUBSTITUTO = "\xEF\xBF\xBD";

void anexar_utf16(std::string& saida, std::string_view unidades, bool pequeno) {
  const auto* b = reinterpret_cast<const unsigned char*>(unidades.data());
  const std::size_t n = unidades.size() / 2;
  auto unidade = [&](std::size_t i) -> char16_t {
    return pequeno ? static_cast<char16_t>(b[2 * i] | (b[2 * i + 1] << 8))
                   : static_cast<char16_t>((b[2 * i] << 8) | b[2 * i + 1]);
  };
  saida.reserve(n + n / 2);
  for (std::size_t i = 0; i < n; ++i) {
    const char16_t u = unidade(i);
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < n) {
      const char16_t v = unidade(i + 1);
      if (v >= 0xDC00 && v <= 0xDFFF) {
        anexar_utf8(saida, 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (v - 0xDC00));
        ++i;
        continue;
      }
    }
    if (u >= 0xD800 && u <= 0xDFFF) {
      saida.append(SUBSTITUTO);
    } else {
      anexar_utf8(saida, u);
    }
  }
}

// The i-th code point of 4 bytes. A surrogate or a value beyond U+10FFFF is no character.
char32_t ponto_utf32(std::string_view unidades, std::size_t i, bool pequeno) {
  const auto* u = reinterpret_cast<const unsigned char*>(unidades.data()) + 4 * i;
  return pequeno ? (char32_t{u[3]} << 24) | (char32_t{u[2]} << 16) | (char32_t{u[1]} << 8) | u[0]
                 : (char32_t{u[0]} << 24) | (char32_t{u[1]} << 16) | (char32_t{u[2]} << 8) | u[3];
}
bool eh_caractere(char32_t c) {
  return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
}

// Code points of 4 bytes each; a trailing part of one is dropped.
void anexar_utf32(std::string& saida, std::string_view unidades, bool pequeno) {
  const std::size_t n = unidades.size() / 4;
  saida.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    const char32_t c = ponto_utf32(unidades, i, pequeno);
    if (eh_caractere(c))
      anexar_utf8(saida, c);
    else
      saida.append(SUBSTITUTO);
  }
}

}  // namespace

namespace {

// Start of the first invalid sequence at or after `i` (and its length in `invalidos`), or n.
std::size_t proximo_invalido(std::string_view bytes, std::size_t i, std::size_t& invalidos) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t n = bytes.size();
  while (i < n) {
    // ASCII eight bytes at a time
    while (i + 8 <= n) {
      std::uint64_t w;
      __builtin_memcpy(&w, p + i, 8);
      if (w & 0x8080808080808080ULL) break;
      i += 8;
    }
    if (i >= n) break;
    if (p[i] < 0x80) {
      ++i;
      continue;
    }
    const std::size_t tam = sequencia_utf8(bytes, i, invalidos);
    if (!tam) return i;
    i += tam;
  }
  return n;
}

}  // namespace

bool utf8_e_valido(std::string_view bytes) {
  std::size_t invalidos = 0;
  return proximo_invalido(bytes, 0, invalidos) == bytes.size();
}

std::string utf8_substituindo(std::string_view bytes) {
  std::string saida;
  saida.reserve(bytes.size());
  std::size_t valido_desde = 0;  // start of the run of valid bytes not yet copied
  for (;;) {
    std::size_t invalidos = 0;
    const std::size_t i = proximo_invalido(bytes, valido_desde, invalidos);
    saida.append(bytes.substr(valido_desde, i - valido_desde));
    if (i == bytes.size()) return saida;
    saida.append(SUBSTITUTO);
    valido_desde = i + invalidos;
  }
}

namespace {

enum class Marca { nenhuma, utf8, utf16le, utf16be, utf32le, utf32be };

// Whether the code points after a UTF-32 mark read as text: the characters they give (NULs
// aside) are no fewer than the values that are no character. UTF-16 read as UTF-32 gives values
// beyond U+10FFFF for nearly every pair of its characters. Only the beginning is looked at.
bool le_como_utf32(std::string_view unidades, bool pequeno) {
  const std::size_t n = std::min<std::size_t>(unidades.size() / 4, 16 * 1024);
  std::size_t caracteres = 0, invalidos = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const char32_t c = ponto_utf32(unidades, i, pequeno);
    if (!eh_caractere(c))
      ++invalidos;
    else if (c != 0)
      ++caracteres;
  }
  return invalidos <= caracteres;
}

// UTF-32's marks first: FF FE 00 00 begins UTF-16LE's too, where it would be a NUL, which
// hardly any text begins with; one that does reads as no UTF-32.
Marca marca_de(std::string_view b) {
  const auto comeca = [&](std::string_view m) { return b.substr(0, m.size()) == m; };
  using namespace std::string_view_literals;
  if (comeca("\xFF\xFE\0\0"sv) && le_como_utf32(b.substr(4), true)) return Marca::utf32le;
  if (comeca("\0\0\xFE\xFF"sv) && le_como_utf32(b.substr(4), false)) return Marca::utf32be;
  if (comeca("\xFF\xFE"sv)) return Marca::utf16le;
  if (comeca("\xFE\xFF"sv)) return Marca::utf16be;
  if (comeca("\xEF\xBB\xBF"sv)) return Marca::utf8;
  return Marca::nenhuma;
}

// A line of text holds no NUL and no control byte but the tab and the carriage return.
bool linha_de_texto(std::string_view linha) {
  return std::none_of(linha.begin(), linha.end(), [](char c) {
    return static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\r';
  });
}

}  // namespace

std::size_t fim_do_texto(std::string_view texto) {
  std::size_t fim = texto.size();
  if (fim == 0 || texto[fim - 1] != '\0') return fim;
  while (fim > 0 && texto[fim - 1] == '\0') --fim;
  const std::size_t nl = texto.substr(0, fim).rfind('\n');
  return nl == std::string_view::npos ? 0 : nl + 1;
}

FormaDoTexto forma_do_texto(std::string_view bytes) {
  switch (marca_de(bytes)) {
    case Marca::utf16le:
    case Marca::utf16be:
    case Marca::utf32le:
    case Marca::utf32be:
      return FormaDoTexto::com_marca;
    case Marca::utf8:
    case Marca::nenhuma:
      break;
  }
  // Enough for a header line and many data lines.
  constexpr std::size_t INICIO = 64 * 1024;
  const std::string_view inicio = bytes.substr(0, std::min(fim_do_texto(bytes), INICIO));
  if (inicio.find('\0') == std::string_view::npos) return FormaDoTexto::utf8;
  // UTF-16 or UTF-32 without a mark has a NUL in every line, a binary file NULs and control
  // bytes in nearly every one; damage leaves most lines whole.
  std::size_t de_texto = 0, outras = 0;
  for (std::string_view linha : dividir(inicio, '\n')) {
    if (linha.empty()) continue;
    ++(linha_de_texto(linha) ? de_texto : outras);
  }
  return de_texto > outras ? FormaDoTexto::utf8 : FormaDoTexto::nao_e_texto;
}

std::string decodificar_texto(std::string_view bytes) {
  std::string saida;
  switch (marca_de(bytes)) {
    case Marca::utf32le:
      anexar_utf32(saida, bytes.substr(4), true);
      return saida;
    case Marca::utf32be:
      anexar_utf32(saida, bytes.substr(4), false);
      return saida;
    case Marca::utf16le:
      anexar_utf16(saida, bytes.substr(2), true);
      return saida;
    case Marca::utf16be:
      anexar_utf16(saida, bytes.substr(2), false);
      return saida;
    case Marca::utf8:
      return utf8_substituindo(bytes.substr(3));
    case Marca::nenhuma:
      break;
  }
  return utf8_substituindo(bytes);
}

}  // namespace vuro
