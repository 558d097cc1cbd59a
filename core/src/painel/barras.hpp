#pragma once
// The two fragments every account view repeats: a list of horizontal bars and the result curve.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "metricas/metricas.hpp"

namespace vuro {

struct LinhaBarra {
  std::string rotulo;  // plain text
  std::uint64_t n = 0;
  double valor = 0;  // net result in money
};

// "pos", "neg" or "zero" (a value that rounds to 0,00, and NaN).
std::string_view classe_do_sinal(double x);
// `classe` for a figure whose colour does not come from its sign (a drawdown, an average win),
// "zero" when it reads 0,00.
std::string_view classe_ou_zero(std::string_view classe, double x);

// One bar per row in the given order; the largest magnitude fills the track.
std::string barras_html(std::vector<LinhaBarra> linhas);
// The weekday bars and, under them, what they count: each operation on the day it opened, where
// the calendar and a day's totals count it on the day it closed.
std::string barras_por_dia_da_semana(std::vector<LinhaBarra> linhas);
// SVG of the cumulative result, or a paragraph when there are fewer than two points.
std::string curva_html(const std::vector<PontoCurva>& pontos);

}  // namespace vuro
