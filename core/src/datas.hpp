#pragma once
// Dates on the broker server's clock and day numbers (1970-01-01 = 0, proleptic Gregorian).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "operacao.hpp"

namespace vuro {

std::optional<DataHora> ler_data_hora(std::string_view texto);
// The moment already read, as that reading answered.
inline std::optional<DataHora> ler_data_hora(const Momento& m) {
  return m.lido();
}
// In line: every statistics pass turns millions of dates into day numbers.
inline std::int64_t dias_desde_1970(const DataHora& d) {
  const std::int64_t m = d.mes;
  const std::int64_t y = static_cast<std::int64_t>(d.ano) - (m < 3 ? 1 : 0);
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;
  const std::int64_t mp = (m + 9) % 12;
  const std::int64_t doy = (153 * mp + 2) / 5 + static_cast<std::int64_t>(d.dia) - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}
// Day number × 1440 + hour × 60 + minute; seconds are left out.
inline std::int64_t minutos_desde_1970(const DataHora& d) {
  return dias_desde_1970(d) * 1440 + static_cast<std::int64_t>(d.hora) * 60 +
         static_cast<std::int64_t>(d.minuto);
}

// 0 = Monday … 6 = Sunday.
int dia_da_semana(std::int64_t dia);
// Weeks begin on Monday; 1970-01-01..04 are week 0.
std::int64_t semana_desde_1970(std::int64_t dia);

DataHora data_hora_da_operacao(const Operacao& op);
// "YYYY-MM-DD" of the operation's moment; "0000-00-00" when neither date reads.
std::string dia_da_operacao(const Operacao& op);
// Same text for an already parsed moment.
std::string texto_do_dia(const DataHora& d);

// Days of a month (1 to 12) of the proleptic Gregorian calendar; 0 for another month number.
std::uint32_t dias_no_mes(std::int64_t ano, std::uint32_t mes);

// The calendar's years. A year outside them is no date (a year of five digits, or one a clock
// move took below year 1): kept as written, like month 13, and never shown as a period's end.
inline constexpr std::int32_t PRIMEIRO_ANO = 1;
inline constexpr std::int32_t ULTIMO_ANO = 9999;
// Day numbers of 0001-01-01 and 9999-12-31.
inline constexpr std::int64_t PRIMEIRO_DIA = -719162;
inline constexpr std::int64_t ULTIMO_DIA = 2932896;
// Whether year, month and day name a day of the calendar (the time is not looked at).
bool dia_do_calendario(const DataHora& d);
// Day number of a "YYYY-MM-DD" text (or with '.') that names a day of the calendar; absent for
// any other text.
std::optional<std::int64_t> dia_do_texto(std::string_view dia);
// The day number brought inside the calendar's days.
inline std::int64_t dentro_do_calendario(std::int64_t dia) {
  return dia < PRIMEIRO_DIA ? PRIMEIRO_DIA : dia > ULTIMO_DIA ? ULTIMO_DIA : dia;
}

// The moment `minutos` later (earlier when negative). Absent when `d` is not a date and time of
// the calendar (month 13, day 31 of April, hour 24, year 12024: damaged input, kept as written)
// or when the result leaves the calendar's years.
std::optional<DataHora> somar_minutos(const DataHora& d, std::int64_t minutos);

// Day ("YYYY-MM-DD") and month ("YYYY-MM") texts in the order of their numbers: the bytes of a
// year written with five digits or with a sign do not sort as the year ("12024-03" is before
// "2024-03" by its bytes). Texts that do not read as such numbers come first, in byte order;
// equal numbers written differently ("2024-3-1") follow their bytes too.
bool dia_antes(std::string_view a, std::string_view b);
// `dia_antes` for ordered containers and searches.
struct OrdemDosDias {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const { return dia_antes(a, b); }
};

// "2024-03-15" -> "15/03/2024" and "15/03" (a year may carry a minus sign); other shapes come
// back unchanged.
std::string data_br(std::string_view dia);
std::string dia_mes_br(std::string_view dia);
// "15/03" when `dia` is in the year of `referencia` (or either does not read as a day, or
// `referencia` is empty), else "15/03/2024".
std::string dia_mes_br_no_ano_de(std::string_view dia, std::string_view referencia);
// "15/03 a 20/04", or "15/03/2024 a 20/04/2025" when the two days are in different years.
std::string intervalo_br(std::string_view de, std::string_view ate);
// "2024.03.15 10:05:30" -> "15/03/2024 10:05"; a text that does not read comes back unchanged.
std::string data_hora_br(std::string_view data_hora);

}  // namespace vuro
