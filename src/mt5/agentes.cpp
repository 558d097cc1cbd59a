/*
 * Finds a carried file by exact name in a linear scan; the first entry of that name wins.
 */
#include "mt5/agentes.hpp"

namespace vuro {

std::optional<std::string_view> arquivo_carregado(std::string_view nome) {
  for (const auto& arquivo : arquivos_carregados()) {
    if (arquivo.nome == nome) return arquivo.bytes;
  }
  return std::nullopt;
}

}  // namespace vuro
