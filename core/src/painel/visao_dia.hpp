#pragma once
// One hidden view per day with operations: figures, sessions, symbols, the list, and a block
// that the calling page adds for the day.
#include <functional>
#include <string>
#include <string_view>

#include "painel/contexto.hpp"

namespace vuro {

struct Metricas;

// Takes the day ("YYYY-MM-DD") and returns HTML written at the end of that day's view.
using BlocoDoDia = std::function<std::string(std::string_view dia)>;

std::string visao_do_dia(const Metricas& metricas, const ContextoPainel& contexto,
                         const BlocoDoDia& bloco_extra);
// The account page's hook: adds nothing.
std::string bloco_vazio_do_dia(std::string_view dia);

}  // namespace vuro
