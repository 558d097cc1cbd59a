#pragma once
// The metrics by which two cuts of different sizes are compared. A metric the cut could not
// measure is left out rather than given as 0, so readers compare only what both sides measured.
#include <array>
#include <map>
#include <string>
#include <string_view>

#include "metricas/metricas.hpp"

namespace vuro {

// Every key `metricas_comparaveis` may give, in byte order. The statistics name, for each of
// their steps, the keys that read what it fills (`metricas.cpp`): those are the steps of
// `Medidas::comparaveis`.
inline constexpr std::array<std::string_view, 9> CHAVES_COMPARAVEIS = {
    "acerto", "ganho_medio", "payoff",    "pedagio",     "perda_media",
    "queda",  "risco_pct",   "risco_var", "sem_stop_pct"};

using MetricasComparaveis = std::map<std::string, double>;

MetricasComparaveis metricas_comparaveis(const Metricas& m);

// A metric the cut measured whose value is not known: the risk as a share of the balance when
// operations carry a risk but no balance is known for them. Left out of `metricas_comparaveis`
// like one not measured, but a comparison can say so.
bool valor_desconhecido(const Metricas& m, std::string_view chave);

}  // namespace vuro
