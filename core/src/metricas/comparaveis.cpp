#include "metricas/comparaveis.hpp"

#include <algorithm>
#include <cmath>

namespace vuro {

MetricasComparaveis metricas_comparaveis(const Metricas& m) {
  MetricasComparaveis c;
  if (m.n > 0) c["acerto"] = static_cast<double>(m.ganhos) * 100 / static_cast<double>(m.n);
  if (m.ganhos > 0) c["ganho_medio"] = m.ganho_medio;
  // Without a loss there is nothing to divide the average gain by, and without a win no average
  // gain to divide: the payoff is not 0, it is not measured.
  if (m.ganhos > 0 && m.perdas > 0) c["payoff"] = m.payoff;
  c["pedagio"] = m.pedagio;
  if (m.perdas > 0) c["perda_media"] = std::abs(m.perda_media);
  c["queda"] = m.queda;
  if (m.risco_n > 0) c["risco_var"] = m.risco_var;
  if (m.risco_n > 0 && !valor_desconhecido(m, "risco_pct")) c["risco_pct"] = m.risco_pct;
  if (m.sem_stop)
    c["sem_stop_pct"] = static_cast<double>(*m.sem_stop) * 100 /
                        static_cast<double>(std::max<std::uint64_t>(m.n, 1));
  return c;
}

bool valor_desconhecido(const Metricas& m, std::string_view chave) {
  // A risk is above 0, and so is its share of a balance that is one.
  return chave == "risco_pct" && m.risco_n > 0 && !(m.risco_pct > 0);
}

}  // namespace vuro
