#pragma once
// Brazilian number and money texts, HTML escaping, and the subject of generated sentences.
#include <string>
#include <string_view>
#include <utility>

namespace vuro {

// 1.234.567,89 with U+2212 for negatives: every figure the trader reads, on a card or inside a
// sentence (observations, milestones, notes).
std::string formatar_dinheiro(double x);
// True when x, written with two decimals, reads 0,00 (and for what is not a number): such a
// figure is shown unsigned and uncoloured everywhere.
bool le_como_zero(double x);
// Above (below) zero as written with two decimals: a result that reads 0,00 is zero for every
// branch, colour and label, whatever noise the sums left in it.
inline bool le_como_positivo(double x) {
  return x > 0 && !le_como_zero(x);
}
inline bool le_como_negativo(double x) {
  return x < 0 && !le_como_zero(x);
}
// A share in % with one decimal ("1,5%"); one above zero too small for that decimal reads
// "menos de 0,1%", never 0,0%.
std::string percentual_com_decimal(double pct);
// The one rule for every share a page, an observation or a document writes: whole % from 10 %
// up ("33%", "2.400%"), below that as `percentual_com_decimal`, so a small gain never reads less
// than the small loss it undoes; exactly zero reads "0%", a negative share takes "−" (U+2212) and
// one too small to show reads "menos de 0,1%" whatever its sign; "—" for what is not a number.
std::string percentual_curto(double pct);
// Two shares a card puts side by side (before, now), each by the one rule unless that loses what
// the card is for: with more decimals while two that differ would read alike (when `distinguir`,
// the change being one that counts), and never "100%" for a share below it nor "0%" for one
// that is not zero ("58,6%" against "59,4%", "99,5%" against "97%", "0,02%" against "0,03%").
std::pair<std::string, std::string> percentuais_comparados(double antes, double agora,
                                                           bool distinguir);
// Two shares beside the change a sentence states from one to the other: `percentuais_comparados`,
// with as many more decimals as make the change read from the two figures close to the stated
// one ("0,44% para 0,58% — subiu 31%", never "0,4% para 0,6%").
std::pair<std::string, std::string> percentuais_da_mudanca(double antes, double agora);
// `percentual_curto` with a '+' before a share above zero that shows a figure ("+5,0%", "−27%").
std::string percentual_com_sinal(double pct);
// "cerca de 1,5%"; a share too small to show reads only "menos de 0,1%", and zero "0%".
std::string percentual_aproximado(double pct);
// `formatar_dinheiro` with a '+' before a figure that reads above zero ("+5,00", "−3,25", "0,00").
std::string formatar_com_sinal(double x);
// Five decimals, trailing zeros and point removed, '.' kept: prices in the operations list.
std::string formatar_decimal(double x);
// & < > " ' escaped; every data text goes through this before entering HTML.
std::string escapar_html(std::string_view s);

struct Sujeito {
  std::string_view nome;            // "Você", "O robô", "A conta"
  std::string_view nome_minusculo;  // "você", "o robô", "a conta"
  bool voce;
  // The cut's robots are set apart in the robot mode, so a text may send the reader there; not
  // so for a cut with no robot in it, nor for a terminal's report (no magic numbers).
  bool robos_a_parte = true;
};
extern const Sujeito SUJEITO_VOCE;
extern const Sujeito SUJEITO_ROBO;
extern const Sujeito SUJEITO_CONTA;
// "Você" of a cut whose robots are not set apart: none in it, or a source without magic numbers.
extern const Sujeito SUJEITO_VOCE_SEM_ROBOS;

std::string inicio_da_frase(std::string_view palavra, bool voce);
// "operações suas" labels a cut with no robot in it: its "Você" has no robots set apart.
const Sujeito& sujeito_do_recorte(std::string_view rotulo_origem);

}  // namespace vuro
