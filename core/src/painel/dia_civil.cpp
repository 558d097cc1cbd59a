#include "painel/dia_civil.hpp"

#include <limits>

#include "modelo.hpp"

namespace vuro {

DiaCivil dia_civil(std::int64_t n) {
  // 400-year eras of 146097 days, years starting in March so that the leap day comes last.
  constexpr std::int64_t desvio = 719468;  // days from 0000-03-01 to 1970-01-01
  constexpr std::int64_t limite = std::numeric_limits<std::int64_t>::max() - desvio;
  std::int64_t z = (n > limite ? limite : n) + desvio;
  std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  std::int64_t doe = z - era * 146097;
  std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  std::int64_t mp = (5 * doy + 2) / 153;
  DiaCivil d;
  d.dia = static_cast<std::uint32_t>(doy - (153 * mp + 2) / 5 + 1);
  d.mes = static_cast<std::uint32_t>(mp < 10 ? mp + 3 : mp - 9);
  d.ano = yoe + era * 400 + (d.mes <= 2 ? 1 : 0);
  return d;
}

std::string texto_do_dia_civil(std::int64_t n) {
  DiaCivil d = dia_civil(n);
  return preencher("{0:04}-{1:02}-{2:02}", {static_cast<long long>(d.ano), d.mes, d.dia});
}

}  // namespace vuro
