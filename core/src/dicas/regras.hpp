#pragma once
// What every observation rule sees, and the rules themselves, one file per subject.
#include <cmath>
#include <initializer_list>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "dicas/dica.hpp"
#include "formatacao.hpp"
#include "metricas/metricas.hpp"
#include "sessoes.hpp"

namespace vuro::dicas {

struct Entrada {
  const Metricas& m;
  std::string_view moeda;
  const Sujeito& sujeito;
  const FusoConta& fuso;
  bool multioperador;  // more than one magic number in the cut

  std::string dinheiro(double valor) const { return valor_com_moeda(moeda, valor); }
};

// Stands for "no low limit": every value that passed the rule's gate lands in the low band.
inline constexpr double SEM_LIMITE_BAIXO = -std::numeric_limits<double>::infinity();

// A value read from a file may be NaN or infinite; such a value gives no card, never a
// sentence with "NaN" in it.
inline bool finitos(std::initializer_list<double> valores) {
  for (double v : valores)
    if (!std::isfinite(v)) return false;
  return true;
}

Dica montar_dica(std::string_view id, Severidade grau, std::string titulo, std::string texto,
                 std::string acao);

// Shape of the result.
std::optional<Dica> regra_payoff(const Entrada& e);
std::optional<Dica> regra_ativo_sangra(const Entrada& e);
std::optional<Dica> regra_sequencia_perdas(const Entrada& e);
std::optional<Dica> regra_recuo_forte(const Entrada& e);
std::optional<Dica> regra_depende_de_uma(const Entrada& e);
std::optional<Dica> regra_retorno_x_queda(const Entrada& e);

// Timing.
std::optional<Dica> regra_faixa_horario(const Entrada& e);
std::optional<Dica> regra_corta_ganho(const Entrada& e);
std::optional<Dica> regra_dia_semana(const Entrada& e);

// Discipline.
std::optional<Dica> regra_sem_stop(const Entrada& e);
std::optional<Dica> regra_stop_arrastado(const Entrada& e);
std::optional<Dica> regra_mao_crescente(const Entrada& e);
std::optional<Dica> regra_vinganca(const Entrada& e);
std::optional<Dica> regra_dia_pesado(const Entrada& e);
std::optional<Dica> regra_limite_diario(const Entrada& e);

// Risk, quality and costs.
std::optional<Dica> regra_risco_alto(const Entrada& e);
std::optional<Dica> regra_risco_inconsistente(const Entrada& e);
std::optional<Dica> regra_risco_de_ruina(const Entrada& e);
std::optional<Dica> regra_qualidade_sistema(const Entrada& e);
std::optional<Dica> regra_pedagio(const Entrada& e);

// Sample and praise.
std::optional<Dica> regra_ainda_juntando(const Entrada& e);
std::optional<Dica> regra_bem_feito(const Entrada& e);

}  // namespace vuro::dicas
