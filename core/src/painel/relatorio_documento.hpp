#pragma once
// The report file of one slice of the account (a period, a day or a symbol): a whole HTML
// document with its own style, dark on screen and light on paper, that loads nothing else.
#include <string>
#include <string_view>
#include <vector>

#include "dicas/dica.hpp"
#include "painel/contexto.hpp"

namespace vuro {

struct Metricas;

// `veredito_texto` is HTML and goes in unchanged; `hoje_br` is the generation date DD/MM/YYYY;
// `ativo` adds the day-by-day, buy versus sell and extremes block (symbol reports).
std::string documento_relatorio(const ContextoPainel& contexto, const Metricas& metricas,
                                const std::vector<Dica>& dicas, std::string_view veredito_texto,
                                std::string_view farol, std::string_view hoje_br,
                                std::string_view titulo, bool ativo);

}  // namespace vuro
