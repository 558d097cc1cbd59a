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
