// The update commands: the rules-and-news document and the program's own update. All four run
// as tasks on the asynchronous runtime.
#include "atualizacao/base_remota.hpp"
#include "main/manipuladores.hpp"

namespace vuro {

VURO_MANIPULADOR(procurar_base) {
  return resposta_valor(json_do_resultado_base(procurar_base(fontes_padrao())));
}

VURO_MANIPULADOR(aplicar_base) {
  auto resultado = aplicar_base(fontes_padrao());
  if (const auto* falha = std::get_if<std::string>(&resultado)) return resposta_texto(*falha);
  return resposta_valor(std::get<std::uint32_t>(resultado));
}

}  // namespace vuro
