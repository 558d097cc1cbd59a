// The rule engine: the 22 rules in their order, the final filter and the order by grade.
#include <algorithm>

#include "dicas/dica.hpp"
#include "dicas/regras.hpp"
#include "ordenacao.hpp"

namespace vuro {

namespace {

bool sempre_mantido(std::string_view id) {
  return std::find(IDS_SEMPRE_MANTIDOS.begin(), IDS_SEMPRE_MANTIDOS.end(), id) !=
         IDS_SEMPRE_MANTIDOS.end();
}

}  // namespace

std::vector<Dica> gerar_dicas(const Metricas& m, std::string_view moeda, const Sujeito& sujeito,
                              const FusoConta& fuso) {
  using namespace dicas;
  const Entrada e{m, moeda, sujeito, fuso, m.operadores >= 2};
  std::vector<Dica> lista;
  auto rodar = [&](std::optional<Dica> (*regra)(const Entrada&)) {
    if (auto d = regra(e)) lista.push_back(std::move(*d));
  };

  rodar(regra_payoff);
  rodar(regra_ativo_sangra);
  rodar(regra_faixa_horario);
  rodar(regra_corta_ganho);
  rodar(regra_sem_stop);
  rodar(regra_stop_arrastado);
  rodar(regra_mao_crescente);
  rodar(regra_vinganca);
  rodar(regra_dia_pesado);
  rodar(regra_limite_diario);
  rodar(regra_dia_semana);
  rodar(regra_sequencia_perdas);
  rodar(regra_recuo_forte);
  const bool risco_medido = m.risco_n >= 20;
  if (risco_medido) {
    rodar(regra_risco_alto);
    rodar(regra_risco_inconsistente);
    rodar(regra_risco_de_ruina);
  }
  if (m.n < 30) {
    // Too few operations for the rules on the whole period: say so and stop here.
    rodar(regra_ainda_juntando);
  } else {
    if (risco_medido) rodar(regra_qualidade_sistema);
    rodar(regra_pedagio);
    rodar(regra_depende_de_uma);
    rodar(regra_retorno_x_queda);
    rodar(regra_bem_feito);
  }

  std::erase_if(lista, [](const Dica& d) {
    return d.severidade <= Severidade::MandouBem && !sempre_mantido(d.id);
  });
  ordenar_dicas_por_severidade(lista);
  return lista;
}

}  // namespace vuro
