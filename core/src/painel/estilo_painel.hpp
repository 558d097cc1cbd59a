#pragma once
// The account pages' style sheets, kept as CSS beside this header and embedded by the build.
#include <string_view>

namespace vuro {

// Rules of every class the account, robot, journal and comparison pages use; the program's own
// page carries the same file (estilo_painel.css).
extern const std::string_view ESTILO_PAINEL;
// What only a page opened on its own needs: the design tokens, light and dark, and the body
// (estilo_painel_documento.css). The program's page has its own.
extern const std::string_view ESTILO_PAINEL_DOCUMENTO;

}  // namespace vuro
