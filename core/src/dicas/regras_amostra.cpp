// Rules on the sample and on praise.
#include <algorithm>
#include <cmath>

#include "dicas/regras.hpp"
#include "dicas/textos_amostra.hpp"
#include "modelo.hpp"

namespace vuro::dicas {

std::optional<Dica> regra_ainda_juntando(const Entrada& e) {
  if (e.m.n >= 30) return std::nullopt;
  // Only a cut whose robots are set apart can send the reader to the robot mode.
  const bool voce = e.sujeito.voce && e.sujeito.robos_a_parte;
  const std::string operacoes =
      preencher(voce ? JUNTANDO_OPERACOES_VOCE : JUNTANDO_OPERACOES, {e.m.n});
  return montar_dica("ainda-juntando", Severidade::DeOlho, std::string(JUNTANDO_TITULO),
                     preencher(JUNTANDO_TEXTO, {e.m.n, operacoes}), std::string(JUNTANDO_ACAO));
}

std::optional<Dica> regra_bem_feito(const Entrada& e) {
  const Metricas& m = e.m;
  if (!m.sem_stop || *m.sem_stop != 0 || !m.stop_afastado || m.n < 30) return std::nullopt;
  // At most 1 % of the operations may have lost past the stop, and one is always tolerated.
  const double tolerados = std::max(static_cast<double>(m.n) * 0.01, 1.0);
  if (static_cast<double>(*m.stop_afastado) > tolerados) return std::nullopt;
  if (!le_como_positivo(m.resultado)) return std::nullopt;
  return montar_dica("bem-feito", Severidade::MandouBem, std::string(BEM_FEITO_TITULO),
                     preencher(BEM_FEITO_TEXTO, {e.sujeito.nome, e.dinheiro(m.resultado), m.n}),
                     std::string(BEM_FEITO_ACAO));
}

}  // namespace vuro::dicas
