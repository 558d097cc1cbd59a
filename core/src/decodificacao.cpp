#include "decodificacao.hpp"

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

FormaDoTexto forma_do_texto(std::string_view bytes) {
  if (bytes.size() >= 2 &&
      ((bytes[0] == '\xFF' && bytes[1] == '\xFE') || (bytes[0] == '\xFE' && bytes[1] == '\xFF')))
    return FormaDoTexto::utf16_com_marca;
  // Enough for a header line and many data lines; a NUL further on damages only its own line.
  constexpr std::size_t INICIO = 64 * 1024;
  return bytes.substr(0, INICIO).find('\0') == std::string_view::npos ? FormaDoTexto::utf8
                                                                      : FormaDoTexto::nao_e_texto;
}

std::string decodificar_texto(std::string_view bytes) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  std::string saida;
  if (bytes.size() >= 2 && byte(0) == 0xFF && byte(1) == 0xFE) {
    anexar_utf16(saida, bytes.substr(2), true);
    return saida;
  }
  if (bytes.size() >= 2 && byte(0) == 0xFE && byte(1) == 0xFF) {
    anexar_utf16(saida, bytes.substr(2), false);
    return saida;
  }
  if (bytes.size() >= 3 && byte(0) == 0xEF && byte(1) == 0xBB && byte(2) == 0xBF) {
    return utf8_substituindo(bytes.substr(3));
  }
  return utf8_substituindo(bytes);
}

}  // namespace vuro
