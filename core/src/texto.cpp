/*
 * Decodes, encodes, trims, splits and case-maps UTF-8 text. sequencia_utf8 validates one sequence
 * and ler_ponto decodes through it, turning any invalid byte into U+FFFD of one byte. The trimming
 * and splitting readers walk code points through ler_ponto and test them with eh_espaco_branco.
 * Case mapping uses ICU with the root locale, after an ASCII-only shortcut that flips letters
 * directly.
 */
#include "texto.hpp"

#include <unicode/uchar.h>
#include <unicode/ustring.h>

#include <cstring>

namespace vuro {

namespace {

bool continuacao(unsigned char b) {
  return (b & 0xC0) == 0x80;
}

// Space plus tab through carriage return: the part of White_Space below 0x80, so it agrees with
// eh_espaco_branco there.
bool espaco_ascii(unsigned char b) {
  return b == ' ' || (b >= 0x09 && b <= 0x0D);
}

// The code point that ends at `fim` (exclusive), walking back over continuation bytes.
// Only used to test White_Space at the end of a text, so a damaged tail simply reads as
// something that is not a blank.
char32_t ponto_antes(std::string_view s, std::size_t fim, std::size_t& tamanho) {
  // Needs fim ≥ 1. It backs over at most three continuation bytes, the most a four-byte sequence
  // can hold.
  std::size_t inicio = fim - 1;
  while (inicio > 0 && fim - inicio < 4 && continuacao(static_cast<unsigned char>(s[inicio]))) {
    --inicio;
  }
  PontoDeCodigo p = ler_ponto(s, inicio);
  // The sequence must end exactly at fim, or the tail is damaged. For "x\xA0" the walk reaches
  // 'x', which ends at 1, not 2, so one byte of U+FFFD comes back.
  if (inicio + p.tamanho != fim) {
    tamanho = 1;
    return 0xFFFD;
  }
  tamanho = p.tamanho;
  return p.valor;
}

}  // namespace

// Needs pos < s.size(), since p[0] is read unchecked. The lead byte fixes the length and narrows
// the second byte: after E0 it must be A0..BF (no overlongs), after ED 80..9F (no surrogates),
// after F4 80..8F (nothing past U+10FFFF). C0, C1 and F5..FF never lead.
std::size_t sequencia_utf8(std::string_view s, std::size_t pos, std::size_t& subparte) {
  const auto* p = reinterpret_cast<const unsigned char*>(s.data()) + pos;
  const std::size_t resta = s.size() - pos;
  const unsigned char c0 = p[0];
  if (c0 < 0x80) return 1;
  std::size_t n;
  unsigned char min2 = 0x80,
                max2 = 0xBF;  // second-byte range: no overlongs, surrogates, > U+10FFFF
  if (c0 >= 0xC2 && c0 <= 0xDF) {
    n = 2;
  } else if (c0 >= 0xE0 && c0 <= 0xEF) {
    n = 3;
    if (c0 == 0xE0) min2 = 0xA0;
    if (c0 == 0xED) max2 = 0x9F;
  } else if (c0 >= 0xF0 && c0 <= 0xF4) {
    n = 4;
    if (c0 == 0xF0) min2 = 0x90;
    if (c0 == 0xF4) max2 = 0x8F;
  } else {
    subparte = 1;
    return 0;
  }
  if (resta < 2 || p[1] < min2 || p[1] > max2) {
    subparte = 1;
    return 0;
  }
  // For "\xE2\x82" the third byte is missing, so subparte is 2.
  for (std::size_t i = 2; i < n; ++i) {
    if (i >= resta || !continuacao(p[i])) {
      subparte = i;
      return 0;
    }
  }
  return n;
}

// Invalid input gives U+FFFD of one byte whatever subparte is, so callers resume at the next byte.
// Each continuation adds six bits: E2 82 AC gives 0x2, then 0x82, then 0x20AC.
PontoDeCodigo ler_ponto(std::string_view s, std::size_t pos) {
  const auto* p = reinterpret_cast<const unsigned char*>(s.data()) + pos;
  std::size_t subparte;
  const std::size_t n = sequencia_utf8(s, pos, subparte);
  if (n == 0) return {0xFFFD, 1};
  if (n == 1) return {p[0], 1};
  static constexpr unsigned char MASCARA[5] = {0, 0, 0x1F, 0x0F, 0x07};
  char32_t valor = p[0] & MASCARA[n];
  for (std::size_t i = 1; i < n; ++i) valor = (valor << 6) | (p[i] & 0x3F);
  return {valor, n};
}

// Surrogates and values past U+10FFFF are written as U+FFFD. U+1F600 needs 17 bits, so it takes
// four bytes: F0 9F 98 80.
void anexar_utf8(std::string& destino, char32_t c) {
  if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
  if (c < 0x80) {
    destino.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    destino.push_back(static_cast<char>(0xC0 | (c >> 6)));
    destino.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    destino.push_back(static_cast<char>(0xE0 | (c >> 12)));
    destino.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    destino.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    destino.push_back(static_cast<char>(0xF0 | (c >> 18)));
    destino.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    destino.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    destino.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

bool eh_espaco_branco(char32_t c) {
  switch (c) {
    case 0x09:
    case 0x0A:
    case 0x0B:
    case 0x0C:
    case 0x0D:
    case 0x20:
    case 0x85:
    case 0xA0:
    case 0x1680:
    case 0x2028:
    case 0x2029:
    case 0x202F:
    case 0x205F:
    case 0x3000:
      return true;
    default:
      return c >= 0x2000 && c <= 0x200A;
  }
}

// The back cut never passes the front one, so an all-blank text gives an empty view. Invalid bytes
// read as U+FFFD, which is not blank, so trimming stops at them.
std::string_view aparar(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    const auto b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) {
      if (!espaco_ascii(b)) break;
      ++i;
    } else {
      PontoDeCodigo p = ler_ponto(s, i);
      if (!eh_espaco_branco(p.valor)) break;
      i += p.tamanho;
    }
  }
  std::size_t f = s.size();
  while (f > i) {
    const auto b = static_cast<unsigned char>(s[f - 1]);
    if (b < 0x80) {
      if (!espaco_ascii(b)) break;
      --f;
    } else {
      std::size_t tam;
      if (!eh_espaco_branco(ponto_antes(s, f, tam))) break;
      f -= tam;
    }
  }
  return s.substr(i, f - i);
}

std::vector<std::string_view> dividir_em_espacos(std::string_view s) {
  std::vector<std::string_view> pedacos;
  std::size_t i = 0, inicio = 0;
  bool dentro = false;
  while (i < s.size()) {
    PontoDeCodigo p = ler_ponto(s, i);
    const bool espaco = eh_espaco_branco(p.valor);
    if (espaco && dentro) {
      pedacos.push_back(s.substr(inicio, i - inicio));
      dentro = false;
    } else if (!espaco && !dentro) {
      inicio = i;
      dentro = true;
    }
    i += p.tamanho;
  }
  if (dentro) pedacos.push_back(s.substr(inicio));
  return pedacos;
}

// Clears first and always adds the tail, so n separators give n + 1 pieces and an empty text gives
// one empty piece. The pieces point into s.
void dividir(std::string_view s, char separador, std::vector<std::string_view>& pedacos) {
  pedacos.clear();
  // fields are short: a plain scan beats a memchr call per field
  std::size_t inicio = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == separador) {
      pedacos.emplace_back(s.data() + inicio, i - inicio);
      inicio = i + 1;
    }
  }
  pedacos.emplace_back(s.data() + inicio, s.size() - inicio);
}

std::vector<std::string_view> dividir(std::string_view s, char separador) {
  std::vector<std::string_view> pedacos;
  dividir(s, separador, pedacos);
  return pedacos;
}

namespace {

// ASCII-only texts map letter by letter: full mappings only differ beyond ASCII.
bool caixa_ascii(std::string_view s, char de, char ate, std::string& saida) {
  // A byte at or above 0x80 sends the text to ICU and leaves saida untouched.
  for (char c : s) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  saida.assign(s);
  for (char& c : saida) {
    // XOR with 0x20 flips an ASCII letter ('A' 0x41 ↔ 'a' 0x61).
    if (c >= de && c <= ate) c = static_cast<char>(c ^ 0x20);
  }
  return true;
}

using MapaCaixa = int32_t (*)(UChar*, int32_t, const UChar*, int32_t, const char*, UErrorCode*);

// Whole-text case mapping through ICU with the root locale; invalid UTF-8 reads as U+FFFD.
std::string mapear_caixa(std::string_view s, MapaCaixa mapa) {
  if (s.empty()) return {};
  UErrorCode erro = U_ZERO_ERROR;
  int32_t tam16 = 0;
  u_strFromUTF8WithSub(nullptr, 0, &tam16, s.data(), static_cast<int32_t>(s.size()), 0xFFFD,
                       nullptr, &erro);
  std::u16string origem(static_cast<std::size_t>(tam16), u'\0');
  // The preflight above reports the length with an overflow status, which must be cleared before
  // the real conversion.
  erro = U_ZERO_ERROR;
  u_strFromUTF8WithSub(origem.data(), tam16, nullptr, s.data(), static_cast<int32_t>(s.size()),
                       0xFFFD, nullptr, &erro);
  // Mapping can lengthen text (ß becomes SS). The first try has 16 units of slack, and on overflow
  // ICU returns the exact length for one more try. Other failures return the text unchanged.
  std::u16string destino(origem.size() + 16, u'\0');
  for (int tentativa = 0; tentativa < 2; ++tentativa) {
    erro = U_ZERO_ERROR;
    int32_t n =
        mapa(destino.data(), static_cast<int32_t>(destino.size()), origem.data(), tam16, "", &erro);
    if (erro == U_BUFFER_OVERFLOW_ERROR) {
      destino.assign(static_cast<std::size_t>(n), u'\0');
      continue;
    }
    if (U_FAILURE(erro)) return std::string(s);
    destino.resize(static_cast<std::size_t>(n));
    break;
  }
  std::string saida;
  int32_t tam8 = 0;
  erro = U_ZERO_ERROR;
  u_strToUTF8(nullptr, 0, &tam8, destino.data(), static_cast<int32_t>(destino.size()), &erro);
  saida.resize(static_cast<std::size_t>(tam8));
  erro = U_ZERO_ERROR;
  u_strToUTF8(saida.data(), tam8, nullptr, destino.data(), static_cast<int32_t>(destino.size()),
              &erro);
  return saida;
}

}  // namespace

std::string minusculas(std::string_view s) {
  std::string r;
  return caixa_ascii(s, 'A', 'Z', r) ? r : mapear_caixa(s, u_strToLower);
}

std::string maiusculas(std::string_view s) {
  std::string r;
  return caixa_ascii(s, 'a', 'z', r) ? r : mapear_caixa(s, u_strToUpper);
}

// Each non-ASCII code point is mapped alone, so no neighbour is seen and Σ becomes σ even at a
// word's end.
std::string minusculas_por_ponto(std::string_view s) {
  std::string r;
  if (caixa_ascii(s, 'A', 'Z', r)) return r;
  r.reserve(s.size());
  std::string um;
  for (std::size_t i = 0; i < s.size();) {
    const PontoDeCodigo p = ler_ponto(s, i);
    if (p.valor < 0x80) {
      r.push_back(static_cast<char>(p.valor >= 'A' && p.valor <= 'Z' ? p.valor ^ 0x20 : p.valor));
    } else {
      um.clear();
      anexar_utf8(um, p.valor);
      r += mapear_caixa(um, u_strToLower);
    }
    i += p.tamanho;
  }
  return r;
}

// An invalid first byte leaves the text unchanged. Otherwise the first code point may grow: "ßa"
// becomes "SSa".
std::string maiuscula_inicial(std::string_view s) {
  if (s.empty()) return {};
  const PontoDeCodigo p = ler_ponto(s, 0);
  if (p.tamanho == 1 && static_cast<unsigned char>(s[0]) >= 0x80) return std::string(s);
  std::string primeiro;
  anexar_utf8(primeiro, p.valor);
  std::string r = maiusculas(primeiro);
  r.append(s.substr(p.tamanho));
  return r;
}

// An empty pattern would match at pos forever, so a copy is returned. Matches do not overlap:
// "aaa" with "aa" gives "ba".
std::string substituir_todos(std::string_view s, std::string_view de, std::string_view para) {
  if (de.empty()) return std::string(s);
  std::string r;
  r.reserve(s.size());
  std::size_t pos = 0;
  while (true) {
    const std::size_t achado = s.find(de, pos);
    if (achado == std::string_view::npos) break;
    r.append(s.substr(pos, achado - pos));
    r.append(para);
    pos = achado + de.size();
  }
  r.append(s.substr(pos));
  return r;
}

}  // namespace vuro
