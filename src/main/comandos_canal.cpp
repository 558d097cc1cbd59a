#include "main/manipuladores.hpp"

namespace vuro {

// The distribution channel: this program is the one handed out through the site.
inline constexpr std::string_view CANAL = "site";

VURO_MANIPULADOR(canal) {
  return resposta_valor(std::string(CANAL));
}

}  // namespace vuro
