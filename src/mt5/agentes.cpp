#include "mt5/agentes.hpp"

namespace vuro {

std::string_view bytes_carregados(std::string_view nome) {
  for (const auto& arquivo : arquivos_carregados()) {
    if (arquivo.nome == nome) return arquivo.bytes;
  }
  return {};
}

}  // namespace vuro
