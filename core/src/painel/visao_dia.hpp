#pragma once
// One hidden view per day with operations: figures, sessions, symbols, the list, and a block
// that the calling page adds for the day.
#include <functional>
#include <string>
#include <string_view>

#include "painel/contexto.hpp"

namespace vuro {

struct Metricas;
struct DiaResumo;

// Takes the day ("YYYY-MM-DD") and returns HTML written at the end of that day's view.
using BlocoDoDia = std::function<std::string(std::string_view dia)>;

std::string visao_do_dia(const Metricas& metricas, const ContextoPainel& contexto,
                         const BlocoDoDia& bloco_extra);
// The view of one day from its summary: what `visao_do_dia` writes for that day.
std::string visao_de_um_dia(std::string_view dia, const DiaResumo& resumo,
                            const ContextoPainel& contexto, const BlocoDoDia& bloco_extra);

// Where a page puts its day views: written in full, or left as one empty marker per day
// (`<div class='visao-dia' data-dia='…'></div>`) that the window fills when the day is shown,
// so that a page costs what the screen shows, not the whole history.
enum class VisoesDosDias { na_pagina, sob_demanda };
std::string marcadores_dos_dias(const Metricas& metricas);
std::string visoes_dos_dias(const Metricas& metricas, const ContextoPainel& contexto,
                            const BlocoDoDia& bloco_extra, VisoesDosDias onde);
// The account page's hook: adds nothing.
std::string bloco_vazio_do_dia(std::string_view dia);

}  // namespace vuro
