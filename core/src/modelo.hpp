#pragma once
// Template filler for the system's texts: {k}, {k:.N}, {k:0W}, {k:+.N}, k counted from 0.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vuro {

struct ValorModelo {
  std::variant<std::int64_t, double, std::string> valor;
  ValorModelo(int x) : valor(std::int64_t{x}) {}
  ValorModelo(long x) : valor(std::int64_t{x}) {}
  ValorModelo(long long x) : valor(std::int64_t{x}) {}
  ValorModelo(unsigned x) : valor(std::int64_t{x}) {}
  ValorModelo(unsigned long x);       // saturates at INT64_MAX
  ValorModelo(unsigned long long x);  // saturates at INT64_MAX
  ValorModelo(double x) : valor(x) {}
  ValorModelo(const char* s) : valor(std::string(s)) {}
  ValorModelo(std::string s) : valor(std::move(s)) {}
  ValorModelo(std::string_view s) : valor(std::string(s)) {}
};

// {k}: integers in decimal, doubles as `curto`, texts as they are.
// {k:.N}: a number in fixed point with N decimals (`fixo`); {k:+.N} the same with '+' on
// non-negative values; {k:0W}: an integer zero-padded to width W (a double is truncated first).
// "{{" and "}}" stand for single braces. A placeholder that names no value is left as written.
std::string preencher(std::string_view modelo, std::initializer_list<ValorModelo> valores);
std::string preencher(std::string_view modelo, const std::vector<ValorModelo>& valores);
// The same, appended to `destino` (no copy of a large result).
void anexar_preenchido(std::string& destino, std::string_view modelo,
                       const std::vector<ValorModelo>& valores);

}  // namespace vuro
