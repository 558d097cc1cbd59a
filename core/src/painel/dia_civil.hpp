#pragma once
// The way back from a day number (1970-01-01 = 0) to a calendar date: the inverse of
// dias_desde_1970, on the same proleptic Gregorian count.
#include <cstdint>
#include <string>

namespace vuro {

struct DiaCivil {
  std::int64_t ano = 0;
  std::uint32_t mes = 0;
  std::uint32_t dia = 0;
};

DiaCivil dia_civil(std::int64_t dia_desde_1970);
// "YYYY-MM-DD" of a day number.
std::string texto_do_dia_civil(std::int64_t dia_desde_1970);

}  // namespace vuro
