#pragma once
// The eight metrics by which two cuts are compared, in the order every reader walks them: the
// period comparison page, the weekly history file and the evolution notes. One table, so the
// page and the notes can never disagree on a label or on which way a metric improves.
#include <array>
#include <cmath>
#include <string>
#include <string_view>
#include <utility>

#include "formatacao.hpp"

namespace vuro {

struct MetricaSemanal {
  std::string_view chave;       // key of `metricas_comparaveis`
  std::string_view rotulo;      // label, plain text
  std::string_view possessivo;  // "sua", "seu", "suas": starts the notes' sentences
  std::string_view unidade;     // "%" for a share, or nothing
  bool maior_melhor;            // a higher value is better
  bool como_perda;              // a positive amount shown with a leading minus
  double limiar;                // relative change that makes a weekly note
  std::string_view conselho;    // advice of the notes when the metric got worse
};

inline constexpr std::array<MetricaSemanal, 8> METRICAS_SEMANAIS = {{
    {"acerto", "taxa de acerto", "sua", "%", true, false, 0.2,
     "Acerto cai quando entramos em situações que não são as do nosso plano. Vale reler o que "
     "você combinou consigo mesmo antes de entrar."},
    {"payoff", "payoff — ganho a cada 1 de prejuízo", "seu", "", true, false, 0.2,
     "É a proporção que sustenta a conta: ou o ganho médio cresce, ou a perda média encolhe. Um "
     "alvo definido antes de entrar costuma resolver mais que tentar acertar mais vezes."},
    {"ganho_medio", "ganho médio por operação", "seu", "", true, false, 0.2,
     "É quanto rende um acerto. Ele cresce quando o alvo é definido antes de entrar e a operação "
     "boa não é encerrada no primeiro susto."},
    {"perda_media", "perda média por operação", "sua", "", false, true, 0.2,
     "É quanto custa um erro. Ela encolhe com stop definido antes de entrar — e cresce toda vez "
     "que uma perda fica aberta esperando virar."},
    {"risco_pct", "risco por operação", "seu", "%", false, false, 0.2,
     "Subir o risco por operação é o caminho mais rápido para uma sequência ruim virar um "
     "estrago. Voltar ao tamanho de antes não custa nada."},
    {"risco_var", "consistência do tamanho", "sua", "", false, false, 0.2,
     "Arriscar valores muito diferentes faz o resultado depender de QUAIS operações deram certo. "
     "Calcular o lote pela distância do stop iguala tudo."},
    {"sem_stop_pct", "operações sem proteção", "suas", "%", false, false, 0.2,
     "Stop definido antes de entrar, sempre. É a única regra que não admite exceção — uma "
     "operação sem ele pode apagar semanas."},
    {"queda", "maior queda desde o topo (drawdown)", "sua", "", false, false, 0.2,
     "A queda cresce quando o tamanho cresce ou quando a perda fica aberta esperando virar. "
     "Reduzir a operação encolhe a queda mais rápido que qualquer outra mudança."},
}};

// Two values of a metric side by side (before, now): two shares as `percentuais_comparados`
// writes them (told apart when `distinguir`), any other figure as `formatar_dinheiro` does.
inline std::pair<std::string, std::string> textos_da_metrica(const MetricaSemanal& m, double antes,
                                                             double agora, bool distinguir = true) {
  if (m.unidade == "%") return percentuais_comparados(antes, agora, distinguir);
  return {formatar_dinheiro(antes), formatar_dinheiro(agora)};
}

// The same beside the change in percent a text states from one to the other: two shares with
// the decimals that make that change read from them (`percentuais_da_mudanca`).
inline std::pair<std::string, std::string> textos_da_mudanca(const MetricaSemanal& m, double antes,
                                                             double agora) {
  if (m.unidade == "%") return percentuais_da_mudanca(antes, agora);
  return textos_da_metrica(m, antes, agora);
}

// An earlier value too small to measure a change against, which a card or a note states as both
// values and no change in percent: one that cannot be written as a figure of its own, a share of
// the operations that reads "0%" or "menos de 0,1%", an amount that reads 0,00. The risk is a share
// of the balance, a size like an amount: 0,04 % of a large account is an ordinary one.
inline bool sem_base_para_mudanca(const MetricaSemanal& m, double antes) {
  if (m.unidade != "%" || m.chave == "risco_pct") return le_como_zero(antes);
  const std::string t = percentual_curto(std::fabs(antes));
  return t == "0%" || t.starts_with("menos de");
}

// Why such a value is no base, in the words the cards and the notes say it.
inline std::string_view por_que_sem_base(double antes) {
  return std::fabs(antes) < 1e-9
             ? "Antes era zero: não há valor anterior para medir a mudança."
             : "Antes era quase zero: pequeno demais para medir a mudança em percentual.";
}

}  // namespace vuro
