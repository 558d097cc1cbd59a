#pragma once
// Who signs the exported report: the maker's settings shown on its cover and in its footer.
#include <string_view>

namespace vuro {

struct AssinaturaRelatorio {
  std::string_view nome;
  std::string_view registro_curto;  // under the name on the cover
  std::string_view registro_longo;  // in the footer
  std::string_view perfil;          // profile address
  std::string_view apelido;         // the link's text
  std::string_view retrato;         // "data:image/jpeg;base64,..." so the file needs nothing else
};

extern const AssinaturaRelatorio ASSINATURA_RELATORIO;

}  // namespace vuro
