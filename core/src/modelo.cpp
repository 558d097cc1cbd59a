#include "modelo.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "formatacao.hpp"
#include "numeros.hpp"

namespace vuro {

ValorModelo::ValorModelo(unsigned long x)
    : valor(static_cast<std::int64_t>(x > static_cast<unsigned long>(INT64_MAX) ? INT64_MAX : x)) {}
ValorModelo::ValorModelo(unsigned long long x)
    : valor(static_cast<std::int64_t>(x > static_cast<unsigned long long>(INT64_MAX) ? INT64_MAX
                                                                                     : x)) {}

namespace {

// A share written by the one rule for shares: {k:%}, {k:+%}, {k:~%}.
enum class Parte : std::uint8_t { nenhuma, simples, com_sinal, aproximada };

struct Espec {
  std::size_t indice = 0;
  bool mais = false;
  bool tem_largura = false;
  std::size_t largura = 0;
  bool tem_casas = false;
  bool virgula = false;   // {k:,N}
  bool contagem = false;  // {k:n}
  Parte parte = Parte::nenhuma;
  int casas = 0;
};

constexpr std::string_view SEM_NUMERO = "—";

bool digito(char c) {
  return c >= '0' && c <= '9';
}

// Reads a decimal run at s[i…]; false when there is none or it is absurdly long.
bool ler_inteiro(std::string_view s, std::size_t& i, std::size_t& valor) {
  const std::size_t inicio = i;
  valor = 0;
  while (i < s.size() && digito(s[i])) {
    if (i - inicio >= 4) return false;
    valor = valor * 10 + static_cast<std::size_t>(s[i] - '0');
    ++i;
  }
  return i > inicio;
}

// Inside of a placeholder, without its braces: k, k:n, k:%, k:+%, k:~%, k:.N, k:,N, k:0W, k:+.N
// (and their mixes, but for k:n and the shares, which stand alone).
bool ler_espec(std::string_view s, Espec& e) {
  std::size_t i = 0;
  if (!ler_inteiro(s, i, e.indice)) return false;
  if (i == s.size()) return true;
  if (s[i] != ':') return false;
  ++i;
  if (s.substr(i) == "n") {
    e.contagem = true;
    return true;
  }
  const std::string_view resto = s.substr(i);
  if (resto == "%" || resto == "+%" || resto == "~%") {
    e.parte = resto == "%" ? Parte::simples : resto == "+%" ? Parte::com_sinal : Parte::aproximada;
    return true;
  }
  if (i < s.size() && s[i] == '+') {
    e.mais = true;
    ++i;
  }
  if (i < s.size() && s[i] == '0') {
    ++i;
    if (!ler_inteiro(s, i, e.largura)) return false;
    e.tem_largura = true;
  }
  if (i < s.size() && (s[i] == '.' || s[i] == ',')) {
    e.virgula = s[i] == ',';
    ++i;
    std::size_t n;
    if (!ler_inteiro(s, i, n)) return false;
    e.tem_casas = true;
    e.casas = static_cast<int>(n);
  }
  return i == s.size() && (e.mais || e.tem_largura || e.tem_casas);
}

std::string inteiro_texto(std::int64_t v) {
  char b[24];
  const auto r = std::to_chars(b, b + sizeof b, v);
  return std::string(b, r.ptr);
}

std::string formatar(const ValorModelo& v, const Espec& e) {
  if (e.parte != Parte::nenhuma) {
    const auto* i = std::get_if<std::int64_t>(&v.valor);
    const double pct = i ? static_cast<double>(*i) : std::get<double>(v.valor);
    if (e.parte == Parte::com_sinal) return percentual_com_sinal(pct);
    if (e.parte == Parte::aproximada) return percentual_aproximado(pct);
    return percentual_curto(pct);
  }
  if (e.contagem) {
    if (const auto* i = std::get_if<std::int64_t>(&v.valor))
      return agrupar_milhares(inteiro_texto(*i));
    const double d = std::get<double>(v.valor);
    if (!std::isfinite(d)) return std::string(SEM_NUMERO);
    std::string t = fixo(d, 0);
    tirar_sinal_do_zero(t);
    return agrupar_milhares(t);
  }
  std::string t;
  if (const auto* i = std::get_if<std::int64_t>(&v.valor)) {
    t = inteiro_texto(*i);
    if (e.tem_casas && e.casas > 0) {
      t.push_back('.');
      t.append(static_cast<std::size_t>(e.casas), '0');
    }
  } else if (const auto* d = std::get_if<double>(&v.valor)) {
    if (!std::isfinite(*d)) return std::string(SEM_NUMERO);
    if (e.tem_casas) {
      t = fixo(*d, e.casas);
    } else if (e.tem_largura) {
      t = inteiro_texto(saturar_i64(*d));
    } else {
      t = curto(*d);
    }
    tirar_sinal_do_zero(t);
  } else {
    return std::get<std::string>(v.valor);
  }
  if (e.virgula) std::replace(t.begin(), t.end(), '.', ',');
  // A figure that reads zero is neither gain nor loss: no '+' either.
  if (e.mais && (t.empty() || t[0] != '-') && t.find_first_not_of("0.,") != std::string::npos)
    t.insert(t.begin(), '+');
  if (e.tem_largura && t.size() < e.largura) {
    const std::size_t depois_sinal = (!t.empty() && (t[0] == '-' || t[0] == '+')) ? 1 : 0;
    t.insert(depois_sinal, e.largura - t.size(), '0');
  }
  // A number inside Portuguese text takes the minus of every other figure the trader reads.
  if (e.virgula && !t.empty() && t[0] == '-') t.replace(0, 1, "\u2212");
  return t;
}

// The end of a choice that opens at modelo[i] ("{k|"), braces of inner placeholders paired, and
// the two branches; false when it does not close or has not exactly two branches.
bool ler_escolha(std::string_view modelo, std::size_t i, std::size_t& fecha, std::string_view& um,
                 std::string_view& outros) {
  const std::size_t barra = modelo.find('|', i);
  std::size_t outra = std::string_view::npos;
  int nivel = 0;
  for (std::size_t j = barra + 1; j < modelo.size(); ++j) {
    const char c = modelo[j];
    if (c == '{') {
      ++nivel;
    } else if (c == '}') {
      if (nivel == 0) {
        if (outra == std::string_view::npos) return false;
        fecha = j;
        um = modelo.substr(barra + 1, outra - barra - 1);
        outros = modelo.substr(outra + 1, j - outra - 1);
        return true;
      }
      --nivel;
    } else if (c == '|' && nivel == 0) {
      if (outra != std::string_view::npos) return false;
      outra = j;
    }
  }
  return false;
}

template <class Lista>
void anexar_modelo(std::string& r, std::string_view modelo, const Lista& valores) {
  std::size_t i = 0;
  while (i < modelo.size()) {
    const char c = modelo[i];
    if (c == '{' && i + 1 < modelo.size() && modelo[i + 1] == '{') {
      r.push_back('{');
      i += 2;
      continue;
    }
    if (c == '}' && i + 1 < modelo.size() && modelo[i + 1] == '}') {
      r.push_back('}');
      i += 2;
      continue;
    }
    if (c == '{') {
      std::size_t k = i + 1, indice = 0;
      if (ler_inteiro(modelo, k, indice) && k < modelo.size() && modelo[k] == '|' &&
          indice < valores.size()) {
        std::size_t fecha = 0;
        std::string_view um, outros;
        if (ler_escolha(modelo, k, fecha, um, outros)) {
          const ValorModelo& v = *(valores.begin() + static_cast<std::ptrdiff_t>(indice));
          anexar_modelo(r, conta_um(v) ? um : outros, valores);
          i = fecha + 1;
          continue;
        }
      }
      const std::size_t fecha = modelo.find('}', i + 1);
      Espec e;
      if (fecha != std::string_view::npos && ler_espec(modelo.substr(i + 1, fecha - i - 1), e) &&
          e.indice < valores.size()) {
        const ValorModelo& v = *(valores.begin() + static_cast<std::ptrdiff_t>(e.indice));
        if (const auto* t = std::get_if<std::string>(&v.valor)) {
          r += *t;  // texts ignore format specs
        } else {
          r += formatar(v, e);
        }
        i = fecha + 1;
        continue;
      }
    }
    // A plain loop: find_first_of calls memchr on the two-brace set for every byte.
    std::size_t fim = i + 1;
    while (fim < modelo.size() && modelo[fim] != '{' && modelo[fim] != '}') ++fim;
    r.append(modelo.data() + i, fim - i);
    i = fim;
  }
}

template <class Lista>
void anexar_lista(std::string& r, std::string_view modelo, const Lista& valores) {
  // Page fragments can be megabytes: reserve once, and copy texts straight into the result.
  std::size_t total = r.size() + modelo.size();
  for (const ValorModelo& v : valores) {
    if (const auto* t = std::get_if<std::string>(&v.valor)) total += t->size();
  }
  r.reserve(total + 16 * valores.size());
  anexar_modelo(r, modelo, valores);
}

}  // namespace

bool conta_um(const ValorModelo& valor) {
  if (const auto* i = std::get_if<std::int64_t>(&valor.valor)) return *i == 1 || *i == -1;
  if (const auto* d = std::get_if<double>(&valor.valor)) {
    // Exact halves go to the even neighbour, as {k:.0} writes them: 0.5 reads 0 and 1.5 reads 2.
    const double a = std::fabs(*d);
    return a > 0.5 && a < 1.5;
  }
  return std::get<std::string>(valor.valor) == "1";
}

void anexar_preenchido(std::string& destino, std::string_view modelo,
                       const std::vector<ValorModelo>& valores) {
  anexar_lista(destino, modelo, valores);
}

std::string preencher(std::string_view modelo, std::initializer_list<ValorModelo> valores) {
  std::string r;
  anexar_lista(r, modelo, valores);
  return r;
}

std::string preencher(std::string_view modelo, const std::vector<ValorModelo>& valores) {
  std::string r;
  anexar_lista(r, modelo, valores);
  return r;
}

}  // namespace vuro
