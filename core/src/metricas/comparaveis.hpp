#pragma once
// The metrics by which two cuts of different sizes are compared. A metric the cut could not
// measure is left out rather than given as 0, so readers compare only what both sides measured.
#include <map>
#include <string>

#include "metricas/metricas.hpp"

namespace vuro {

// Keys in byte order: "acerto", "ganho_medio", "payoff", "pedagio", "perda_media", "queda",
// "risco_pct", "risco_var", "sem_stop_pct".
using MetricasComparaveis = std::map<std::string, double>;

MetricasComparaveis metricas_comparaveis(const Metricas& m);

}  // namespace vuro
