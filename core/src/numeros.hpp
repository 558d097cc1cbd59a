#pragma once
// Locale-free number reading and writing. The window toolkit switches the process to the
// user's locale, so nothing here may go through printf, streams or strtod.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vuro {

// Decimal number grammar of the monitor files: optional sign, digits with at most one '.',
// at least one digit, optional exponent; or inf / infinity / nan in any case. No trimming,
// no comma handling: callers prepare the text.
std::optional<double> ler_numero(std::string_view s);

// The plain decimals most fields hold, read where they stand: an optional sign, then digits
// with at most one point ('.' or `outro_ponto`), up to the first other byte, where `p` is left.
// Sets `valor` and answers true only for at most 17 digits forming an integer up to 2^53, which
// is exact in a double as are the powers of ten it is divided by: one division rounds the
// decimal correctly, as `ler_numero` does. In line, and without an optional, because the
// readers call it for every number of every line.
inline bool ler_decimal_curto(const char*& p, const char* fim, char outro_ponto, double& valor) {
  const bool negativo = p < fim && *p == '-';
  if (p < fim && (*p == '+' || *p == '-')) ++p;
  const char* const inicio = p;
  const char* ponto = nullptr;
  std::uint64_t inteiro = 0;  // wraps only past 19 digits, which are refused below
  for (; p < fim; ++p) {
    const std::uint64_t d = static_cast<unsigned char>(*p) - std::uint64_t{'0'};
    if (d < 10) {
      inteiro = inteiro * 10 + d;
    } else if ((*p == '.' || *p == outro_ponto) && !ponto) {
      ponto = p;
    } else {
      break;
    }
  }
  const auto digitos = static_cast<std::size_t>(p - inicio) - (ponto != nullptr);
  if (digitos == 0 || digitos > 17 || inteiro > (std::uint64_t{1} << 53)) return false;
  static constexpr double POTENCIAS[] = {1e0, 1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,
                                         1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17};
  const double v = static_cast<double>(inteiro) / POTENCIAS[ponto ? p - ponto - 1 : 0];
  valor = negativo ? -v : v;
  return true;
}

// Optional '+' then decimal digits only, at most `maximo`.
std::optional<std::uint64_t> ler_sem_sinal(std::string_view s, std::uint64_t maximo = UINT64_MAX);
// Optional '+' or '-' then decimal digits only, within [minimo, maximo].
std::optional<std::int64_t> ler_com_sinal(std::string_view s, std::int64_t minimo = INT64_MIN,
                                          std::int64_t maximo = INT64_MAX);

// Fixed point with `casas` decimals from the exact binary value, exact halves to even,
// '.' as separator; "inf", "-inf" and "NaN" for the special values.
std::string fixo(double x, int casas);
// A number text whose digits are all zero loses its minus: "-0.00" and "-0" read as zero.
void tirar_sinal_do_zero(std::string& texto);
// Shortest text that reads back to x, never with an exponent ("2" for 2.0, "0.1").
std::string curto(double x);

// A run of digits with its thousands grouped by '.', as Portuguese writes them ("100.000"); a
// leading '-' stays in front.
std::string agrupar_milhares(std::string_view digitos);

// Float to integer with saturation; NaN gives 0.
std::int64_t saturar_i64(double x);

}  // namespace vuro
