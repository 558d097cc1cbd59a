#pragma once
// Brazilian number and money texts, HTML escaping, and the subject of generated sentences.
#include <string>
#include <string_view>

namespace vuro {

// 1.234.567,89 with U+2212 for negatives (pages).
std::string formatar_dinheiro(double x);
// Same with an ASCII '-' (sentences of observations, milestones, notes).
std::string formatar_numero(double x);
// True when x, written with two decimals, reads 0,00 (and for what is not a number): such a
// figure is shown unsigned and uncoloured everywhere.
bool le_como_zero(double x);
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
  // The source tells robots apart (magic numbers), so a text may send the reader to the robot
  // mode; a terminal's report does not.
  bool robos_a_parte = true;
};
extern const Sujeito SUJEITO_VOCE;
extern const Sujeito SUJEITO_ROBO;
extern const Sujeito SUJEITO_CONTA;
// "Você" of a source without magic numbers.
extern const Sujeito SUJEITO_VOCE_SEM_ROBOS;

std::string inicio_da_frase(std::string_view palavra, bool voce);
const Sujeito& sujeito_do_recorte(std::string_view rotulo_origem);
// The same for a source that does or does not carry magic numbers.
const Sujeito& sujeito_do_recorte(std::string_view rotulo_origem, bool com_magic);

}  // namespace vuro
