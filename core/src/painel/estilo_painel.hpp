#pragma once
// The account pages' style sheet: design tokens and the rules of every fragment. Its source is
// estilo_painel.css beside this header; the build embeds it.
#include <string_view>

namespace vuro {

extern const std::string_view ESTILO_PAINEL;

}  // namespace vuro
