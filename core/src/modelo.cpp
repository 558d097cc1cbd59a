#include "modelo.hpp"

#include <charconv>
#include <cmath>
#include <limits>

#include "numeros.hpp"

namespace vuro {

ValorModelo::ValorModelo(unsigned long x)
    : valor(static_cast<std::int64_t>(x > static_cast<unsigned long>(INT64_MAX) ? INT64_MAX : x)) {}
ValorModelo::ValorModelo(unsigned long long x)
    : valor(static_cast<std::int64_t>(x > static_cast<unsigned long long>(INT64_MAX) ? INT64_MAX
                                                                                     : x)) {}

namespace {

struct Espec {
  std::size_t indice = 0;
  bool mais = false;
  bool tem_largura = false;
  std::size_t largura = 0;
  bool tem_casas = false;
  int casas = 0;
};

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

// Inside of a placeholder, without its braces: k, k:.N, k:0W, k:+.N (and their mixes).
bool ler_espec(std::string_view s, Espec& e) {
  std::size_t i = 0;
  if (!ler_inteiro(s, i, e.indice)) return false;
  if (i == s.size()) return true;
  if (s[i] != ':') return false;
  ++i;
  if (i < s.size() && s[i] == '+') {
    e.mais = true;
    ++i;
  }
  if (i < s.size() && s[i] == '0') {
    ++i;
    if (!ler_inteiro(s, i, e.largura)) return false;
    e.tem_largura = true;
  }
  if (i < s.size() && s[i] == '.') {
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
  std::string t;
  bool numero = true;
  bool nan = false;
  if (const auto* i = std::get_if<std::int64_t>(&v.valor)) {
    t = inteiro_texto(*i);
    if (e.tem_casas && e.casas > 0) {
      t.push_back('.');
      t.append(static_cast<std::size_t>(e.casas), '0');
    }
  } else if (const auto* d = std::get_if<double>(&v.valor)) {
    nan = std::isnan(*d);
    if (e.tem_casas) {
      t = fixo(*d, e.casas);
    } else if (e.tem_largura && std::isfinite(*d)) {
      t = inteiro_texto(saturar_i64(*d));
    } else {
      t = curto(*d);
    }
  } else {
    t = std::get<std::string>(v.valor);
    numero = false;
  }
  if (!numero) return t;
  if (e.mais && !nan && (t.empty() || t[0] != '-')) t.insert(t.begin(), '+');
  if (e.tem_largura && t.size() < e.largura && !nan && t.find("inf") == std::string::npos) {
    const std::size_t depois_sinal = (!t.empty() && (t[0] == '-' || t[0] == '+')) ? 1 : 0;
    t.insert(depois_sinal, e.largura - t.size(), '0');
  }
  return t;
}

template <class Lista>
void anexar_lista(std::string& r, std::string_view modelo, const Lista& valores) {
  // Page fragments can be megabytes: reserve once, and copy texts straight into the result.
  std::size_t total = r.size() + modelo.size();
  for (const ValorModelo& v : valores) {
    if (const auto* t = std::get_if<std::string>(&v.valor)) total += t->size();
  }
  r.reserve(total + 16 * valores.size());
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

}  // namespace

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
