#include "formatacao.hpp"

#include <cmath>

#include "numeros.hpp"
#include "texto.hpp"

namespace vuro {

const Sujeito SUJEITO_VOCE{"Você", "você", true};
const Sujeito SUJEITO_ROBO{"O robô", "o robô", false};
const Sujeito SUJEITO_CONTA{"A conta", "a conta", false};

namespace {

// |x| with two decimals, thousands grouped by '.', ',' before the decimals.
std::string brasileiro(double x, std::string_view sinal_menos) {
  const std::string t = fixo(std::fabs(x), 2);
  const std::size_t ponto = t.find('.');
  const std::string_view inteiros = std::string_view(t).substr(0, ponto);
  const std::string_view decimais =
      ponto == std::string::npos ? std::string_view("00") : std::string_view(t).substr(ponto + 1);
  std::string r;
  r.reserve(t.size() + t.size() / 3 + 4);
  if (x < 0) r.append(sinal_menos);
  for (std::size_t i = 0; i < inteiros.size(); ++i) {
    if (i > 0 && (inteiros.size() - i) % 3 == 0) r.push_back('.');
    r.push_back(inteiros[i]);
  }
  r.push_back(',');
  r.append(decimais);
  return r;
}

}  // namespace

std::string formatar_dinheiro(double x) {
  return brasileiro(x, "\u2212");
}

std::string formatar_numero(double x) {
  return brasileiro(x, "-");
}

std::string formatar_decimal(double x) {
  std::string t = fixo(x, 5);
  if (t.find('.') == std::string::npos) return t;
  while (!t.empty() && t.back() == '0') t.pop_back();
  while (!t.empty() && t.back() == '.') t.pop_back();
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
  if (rotulo_origem == "operações suas") return SUJEITO_VOCE;
  if (rotulo_origem == "operações de robô") return SUJEITO_ROBO;
  return SUJEITO_CONTA;
}

}  // namespace vuro
