/*
 * Reads version texts into three 32-bit numbers and compares them through Versao's defaulted
 * ordering, so the major number decides first, then the minor, then the patch.
 */
#include "atualizacao/versao.hpp"

#include <array>
#include <limits>
#include <optional>

#include "texto.hpp"

namespace vuro {

namespace {

// Plain ASCII digits only, at most 2^32 - 1; leading zeros are fine.
std::optional<std::uint32_t> ler_numero_da_versao(std::string_view s) {
  if (s.empty()) return std::nullopt;
  // Accumulates in 64 bits and checks after each digit, so the largest step, 4294967295 * 10 + 9,
  // is refused before it could wrap.
  std::uint64_t valor = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    valor = valor * 10 + static_cast<std::uint64_t>(c - '0');
    if (valor > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
  }
  return static_cast<std::uint32_t>(valor);
}

}  // namespace

Versao ler_versao(std::string_view texto) {
  texto = texto.substr(0, texto.find_first_of("-+"));
  std::array<std::uint32_t, 3> numeros{};
  std::size_t inicio = 0;
  // After the last piece, inicio passes the end and the loop stops, leaving the rest at 0: "1.2"
  // gives 1.2.0, while "1.2." reads an empty third piece, which is also 0.
  for (std::size_t i = 0; i < numeros.size() && inicio <= texto.size(); ++i) {
    std::size_t fim = texto.find('.', inicio);
    if (fim == std::string_view::npos) fim = texto.size();
    numeros[i] = ler_numero_da_versao(aparar(texto.substr(inicio, fim - inicio))).value_or(0);
    inicio = fim + 1;
  }
  return {numeros[0], numeros[1], numeros[2]};
}

bool versao_mais_nova(std::string_view candidata, std::string_view referencia) {
  return ler_versao(candidata) > ler_versao(referencia);
}

}  // namespace vuro
