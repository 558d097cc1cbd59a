#include "formatacao.hpp"

#include <algorithm>
#include <cmath>

#include "numeros.hpp"
#include "texto.hpp"

namespace vuro {

const Sujeito SUJEITO_VOCE{"Você", "você", true};
const Sujeito SUJEITO_ROBO{"O robô", "o robô", false};
const Sujeito SUJEITO_CONTA{"A conta", "a conta", false};
const Sujeito SUJEITO_VOCE_SEM_ROBOS{"Você", "você", true, false};

namespace {

// What a number that is not finite shows: no page writes "inf" or "NaN".
constexpr std::string_view SEM_NUMERO = "—";
// A share above zero too small for the decimal shown.
constexpr std::string_view MENOS_QUE_UM_DECIMO = "menos de 0,1%";

// |x| with two decimals, thousands grouped by '.', ',' before the decimals; the sign only when
// something is left after rounding (−0.004 is 0,00).
std::string brasileiro(double x) {
  if (!std::isfinite(x)) return std::string(SEM_NUMERO);
  const std::string t = fixo(std::fabs(x), 2);
  const std::size_t ponto = t.find('.');
  const std::string_view inteiros = std::string_view(t).substr(0, ponto);
  const std::string_view decimais =
      ponto == std::string::npos ? std::string_view("00") : std::string_view(t).substr(ponto + 1);
  std::string r;
  r.reserve(t.size() + t.size() / 3 + 4);
  if (x < 0 && t.find_first_not_of("0.") != std::string::npos) r.append("\u2212");
  r += agrupar_milhares(inteiros);
  r.push_back(',');
  r.append(decimais);
  return r;
}

}  // namespace

bool le_como_zero(double x) {
  if (!std::isfinite(x)) return true;
  return fixo(std::fabs(x), 2).find_first_not_of("0.") == std::string::npos;
}

std::string percentual_com_decimal(double pct) {
  if (pct > 0 && fixo(pct, 1).find_first_not_of("0.") == std::string::npos)
    return std::string(MENOS_QUE_UM_DECIMO);
  std::string t = fixo(pct, 1);
  std::replace(t.begin(), t.end(), '.', ',');
  return t + "%";
}

std::string percentual_curto(double pct) {
  if (!std::isfinite(pct)) return std::string(SEM_NUMERO);
  if (pct == 0) return "0%";
  if (pct < 0) {
    std::string t = percentual_curto(-pct);
    return t == MENOS_QUE_UM_DECIMO ? t : "\u2212" + t;
  }
  if (!(pct >= 9.95)) return percentual_com_decimal(pct);
  return agrupar_milhares(fixo(pct, 0)) + "%";
}

namespace {

// Beyond this a share is not told apart: past six decimals no count or balance differs.
constexpr int MAIS_CASAS = 6;

// How many decimals the one rule gives a share.
int casas_da_regra(double pct) {
  return std::fabs(pct) >= 9.95 ? 0 : 1;
}

// `pct` with `casas` decimals by the one rule's words: grouped, ',' and U+2212; one that reads 0
// at those decimals without being 0 reads "menos de 0,…1%".
std::string percentual_com_casas(double pct, int casas) {
  if (!std::isfinite(pct)) return std::string(SEM_NUMERO);
  if (pct == 0) return "0%";
  std::string t = fixo(std::fabs(pct), casas);
  if (t.find_first_not_of("0.") == std::string::npos)
    return "menos de " +
           (casas == 0 ? std::string("1") : "0," + std::string(casas - 1, '0') + "1") + "%";
  const std::size_t ponto = std::min(t.find('.'), t.size());
  std::string r = pct < 0 ? "\u2212" : "";
  r += agrupar_milhares(std::string_view(t).substr(0, ponto));
  if (ponto < t.size()) r += "," + t.substr(ponto + 1);
  return r + "%";
}

}  // namespace

std::pair<std::string, std::string> percentuais_comparados(double antes, double agora,
                                                           bool distinguir) {
  int casas_antes = casas_da_regra(antes), casas_agora = casas_da_regra(agora);
  // Below 100 % yet written as 100 at these decimals.
  auto le_como_cem = [](double pct, int casas) {
    return pct < 100 && ler_numero(fixo(pct, casas)) == 100.0;
  };
  auto escrever = [&](double pct, int& casas) {
    while (le_como_cem(pct, casas) && casas < MAIS_CASAS) ++casas;
    if (le_como_cem(pct, casas)) return std::string("quase 100%");
    return casas == casas_da_regra(pct) ? percentual_curto(pct) : percentual_com_casas(pct, casas);
  };
  std::string a = escrever(antes, casas_antes), b = escrever(agora, casas_agora);
  // Told apart by their figures: "menos de 0,1%" beside a figure says less than two figures do.
  // Each share gets the decimals it needs and no more: 5 % beside 0,004 % stays "5,0%".
  while (distinguir && antes != agora) {
    const bool iguais = a == b;
    if (iguais) casas_antes = casas_agora = std::max(casas_antes, casas_agora);
    const bool mais_antes = (iguais || a.starts_with("menos de")) && casas_antes < MAIS_CASAS;
    const bool mais_agora = (iguais || b.starts_with("menos de")) && casas_agora < MAIS_CASAS;
    if (!mais_antes && !mais_agora) break;
    if (mais_antes) a = escrever(antes, ++casas_antes);
    if (mais_agora) b = escrever(agora, ++casas_agora);
  }
  return {a, b};
}

std::pair<std::string, std::string> percentuais_da_mudanca(double antes, double agora) {
  // A change read within a tenth of itself reads as the one stated ("0,44% para 0,58% — subiu
  // 31%"); "0,4% para 0,6%" would read 50%.
  constexpr double FOLGA = 0.1;
  std::pair<std::string, std::string> textos = percentuais_comparados(antes, agora, true);
  if (!std::isfinite(antes) || !std::isfinite(agora) || antes == 0) return textos;
  const double mudanca = (agora - antes) / std::fabs(antes);
  const auto escrito = [](double pct, int casas) {
    return ler_numero(fixo(pct, casas)).value_or(pct);
  };
  const auto legivel = [&](int casas_antes, int casas_agora) {
    const double a = escrito(antes, casas_antes), b = escrito(agora, casas_agora);
    return a != 0 && std::fabs((b - a) / std::fabs(a) - mudanca) <= FOLGA * std::fabs(mudanca);
  };
  if (legivel(casas_da_regra(antes), casas_da_regra(agora))) return textos;
  for (int casas = std::max(casas_da_regra(antes), casas_da_regra(agora)); casas <= MAIS_CASAS;
       ++casas) {
    // Never "100%" for a share below it.
    const auto cem = [&](double pct) { return pct < 100 && escrito(pct, casas) >= 100; };
    if (legivel(casas, casas) && !cem(antes) && !cem(agora))
      return {percentual_com_casas(antes, casas), percentual_com_casas(agora, casas)};
  }
  return textos;
}

std::string percentual_com_sinal(double pct) {
  std::string t = percentual_curto(pct);
  if (pct > 0 && std::isfinite(pct) && t != MENOS_QUE_UM_DECIMO) t.insert(t.begin(), '+');
  return t;
}

std::string percentual_aproximado(double pct) {
  std::string t = percentual_curto(pct);
  if (t == MENOS_QUE_UM_DECIMO || pct == 0 || !std::isfinite(pct)) return t;
  return "cerca de " + t;
}

std::string formatar_com_sinal(double x) {
  std::string t = formatar_dinheiro(x);
  if (x > 0 && !le_como_zero(x)) t.insert(t.begin(), '+');
  return t;
}

std::string formatar_dinheiro(double x) {
  return brasileiro(x);
}

std::string formatar_decimal(double x) {
  if (!std::isfinite(x)) return std::string(SEM_NUMERO);
  std::string t = fixo(x, 5);
  while (!t.empty() && t.back() == '0') t.pop_back();
  while (!t.empty() && t.back() == '.') t.pop_back();
  tirar_sinal_do_zero(t);
  return t;
}

std::string escapar_html(std::string_view s) {
  std::string r;
  r.reserve(s.size() + s.size() / 8);
  for (const char c : s) {
    switch (c) {
      case '&':
        r += "&amp;";
        break;
      case '<':
        r += "&lt;";
        break;
      case '>':
        r += "&gt;";
        break;
      case '"':
        r += "&quot;";
        break;
      case '\'':
        r += "&#39;";
        break;
      default:
        r.push_back(c);
    }
  }
  return r;
}

std::string inicio_da_frase(std::string_view palavra, bool voce) {
  if (voce) return maiuscula_inicial(palavra);
  if (palavra == "suas") return "As";
  if (palavra.substr(0, 3) == "sua") return "A";
  return "O";
}

const Sujeito& sujeito_do_recorte(std::string_view rotulo_origem) {
  if (rotulo_origem == "operações suas") return SUJEITO_VOCE_SEM_ROBOS;
  if (rotulo_origem == "operações de robô") return SUJEITO_ROBO;
  return SUJEITO_CONTA;
}

}  // namespace vuro
