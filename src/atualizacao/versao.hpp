#pragma once
// Program versions as three numbers: reading them and telling which is newer.
#include <cstdint>
#include <string_view>

#include "versao_app.hpp"  // VERSAO_APP, kept in the core that writes it into documents

namespace vuro {

struct Versao {
  std::uint32_t maior = 0;
  std::uint32_t menor = 0;
  std::uint32_t correcao = 0;
  friend auto operator<=>(const Versao&, const Versao&) = default;
};

// Reads "major.minor.patch"; whatever follows '-' or '+' is dropped, a piece that is missing or
// cannot be read counts 0. Never fails.
Versao ler_versao(std::string_view texto);

// True when `candidata` names a greater version than `referencia`.
bool versao_mais_nova(std::string_view candidata, std::string_view referencia);

}  // namespace vuro
