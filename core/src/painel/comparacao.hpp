#pragma once
// "Como foi este período": the chosen period against the one of the same length before it, one
// gauge card per metric both measured, and a grade for the whole.
#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace vuro {

struct Metricas;

// The seven grades of a score where positive is better, best first.
enum class NivelEvolucao : std::uint8_t {
  Excelente = 0,
  Otimo = 1,
  FoiBom = 2,
  NoCaminho = 3,
  Recuada = 4,
  ValeOlhada = 5,
  HoraDeAjustar = 6,
};

struct TextosNivel {
  double desde;             // lowest score of the grade
  std::string_view nome;    // on the cards and in the verdict line
  std::string_view plano;   // in `ComparacaoPeriodos::veredito` (no emoji)
  std::string_view classe;  // colour, as a style-sheet class: "pos", "alerta" or "neg"
  std::string_view frase;
  std::string_view farol;  // "verde", "amarelo" or "vermelho"
};

inline constexpr std::array<TextosNivel, 7> NIVEIS_EVOLUCAO = {{
    {85, "Excelente", "Excelente", "pos", "Foi uma virada de verdade neste ponto.", "verde"},
    {60, "Ótimo", "Ótimo", "pos", "Melhora clara, do tamanho que muda o resultado.", "verde"},
    {40, "Foi bom", "Foi bom", "alerta", "Melhorou de forma consistente.", "amarelo"},
    {0, "Está no caminho 😉", "Está no caminho", "alerta",
     "Melhorou pouco, mas melhorou — e a direção é o que importa agora.", "amarelo"},
    {-15, "Deu uma recuada", "Deu uma recuada", "neg",
     "Recuou um pouco. Acontece com todo mundo em algum período.", "vermelho"},
    {-40, "Vale uma olhada", "Vale uma olhada", "neg",
     "Recuou o suficiente para valer uma olhada com calma.", "vermelho"},
    {-std::numeric_limits<double>::infinity(), "Hora de ajustar", "Hora de ajustar", "neg",
     "Recuou bastante neste ponto. É por aqui que vale começar.", "vermelho"},
}};

// The first grade, from the best down, whose lower bound s reaches; NaN is the worst.
NivelEvolucao nivel_de_evolucao(double s);
const TextosNivel& textos_do_nivel(NivelEvolucao nivel);

struct DeltaMetrica {
  std::string valor;        // chosen period's value and unit, e.g. "55%"
  std::string_view chave;   // metric key
  std::string_view rotulo;  // metric label
  // Change against the previous period; 0 below half a percent. Not a number when there is no
  // change to measure: the previous value is zero, too small to divide by or not known, or one
  // of the periods could not take the measure.
  double variacao_pct = 0;
  bool melhorou = false;  // score 0 or more; without a previous value, moved the better way
  // The chosen period's value as `valor` shows it (a loss below 0); not a number when the period
  // could not take the measure.
  double numero = 0;
};

struct ComparacaoPeriodos {
  std::string html;
  std::string cards;  // the gauge cards alone (also inside `html`)
  // Plain grade name of the whole, "Ficou igual" when every change measured was too small to
  // count; empty when no change was measured.
  std::string veredito;
  std::vector<DeltaMetrica> deltas;
  double media_pct = 0;  // of the changes measured
};

// What a card that measured no change says instead of a grade: it held.
inline constexpr TextosNivel NAO_MUDOU = {
    0,
    "Ficou igual",
    "Ficou igual",
    "zero",
    "Não mudou neste ponto: ficou onde estava no período anterior.",
    ""};

// The gauge of score s (needle) for a change v in percent (label under the needle).
std::string velocimetro(std::string_view rotulo, double s, double v);

// `anterior` is the base of every change. Days are "YYYY-MM-DD".
ComparacaoPeriodos pagina_comparacao(const Metricas& anterior, const Metricas& escolhido,
                                     std::string_view de, std::string_view ate,
                                     std::string_view de_ant, std::string_view ate_ant,
                                     std::uint64_t n_anterior, std::uint64_t n_escolhido,
                                     std::string_view moeda);

}  // namespace vuro
