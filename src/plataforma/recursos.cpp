#include "plataforma/recursos.hpp"

namespace vuro {

std::optional<Recurso> achar_recurso(std::string_view caminho) {
  for (const auto& recurso : recursos_embutidos()) {
    if (recurso.caminho == caminho) return recurso;
  }
  return std::nullopt;
}

}  // namespace vuro
