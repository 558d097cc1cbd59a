#pragma once
// Template filler for the system's texts: {k}, {k:n}, {k:%}, {k:+%}, {k:~%}, {k:.N}, {k:,N},
// {k:0W}, {k:+.N}, {k|um|outros}, k counted from 0.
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
// {k:n}: a count the trader reads, thousands grouped by '.' ("100.000"; a double is rounded to a
// whole number first). Years, ids, magic numbers and the numbers of attributes and drawings stay
// as {k}.
// {k:%}: a share in %, "%" included, by the one rule for shares (`percentual_curto`: "33%",
// "1,5%", "menos de 0,1%"); {k:+%} with '+' on a share above zero (`percentual_com_sinal`);
// {k:~%} after "cerca de " unless it reads "menos de 0,1%" or "0%" (`percentual_aproximado`).
// {k:.N}: a number in fixed point with N decimals (`fixo`); {k:,N} the same with a decimal comma
// and "−" (U+2212) below zero, for numbers inside Portuguese text; {k:+.N} with '+' on values
// above zero; {k:0W}: an
// integer zero-padded to width W (a double is truncated first).
// A number that rounds to zero carries no sign ("-0.00" reads "0.00"); a number that is not
// finite is written "—", so no page ever shows "inf" or "NaN".
// {k|um|outros}: `um` when value k counts one (see `conta_um`), else `outros`; both are templates
// of the same values, so "{0} {0|operação|operações}" and "{0|A operação|As {0} operações}" work.
// "{{" and "}}" stand for single braces. A placeholder that names no value is left as written.
// One, for the words that agree with a count: the integers 1 and -1, a number that rounds to
// ±1 (as {k:.0} writes it), the text "1".
bool conta_um(const ValorModelo& valor);

std::string preencher(std::string_view modelo, std::initializer_list<ValorModelo> valores);
std::string preencher(std::string_view modelo, const std::vector<ValorModelo>& valores);
// The same, appended to `destino` (no copy of a large result).
void anexar_preenchido(std::string& destino, std::string_view modelo,
                       const std::vector<ValorModelo>& valores);

}  // namespace vuro
