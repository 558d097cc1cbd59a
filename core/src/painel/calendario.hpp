#pragma once
// The account's history as month calendars, Monday-first, one block per month.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vuro {

struct Metricas;

inline constexpr std::array<std::string_view, 12> NOMES_MESES = {
    "janeiro", "fevereiro", "março",    "abril",   "maio",     "junho",
    "julho",   "agosto",    "setembro", "outubro", "novembro", "dezembro"};
// Weekday labels of the account page, Monday first.
inline constexpr std::array<std::string_view, 7> ROTULOS_DIA_SEMANA = {
    "segunda", "terça", "quarta", "quinta", "sexta", "sábado", "domingo"};

inline constexpr std::size_t MAX_MESES_CALENDARIO = 120;

struct AnoMes {
  std::int32_t ano = 0;
  std::int32_t mes = 0;
};

// Year and month of a "YYYY-MM" key: the first two "-"-separated pieces that read as signed
// 32-bit numbers; absent with fewer than two.
std::optional<AnoMes> ler_ano_mes(std::string_view chave);
// The same for a month of the calendar only (month 1 to 12 of the years 1 to 9999).
std::optional<AnoMes> mes_do_calendario(std::string_view chave);
std::string mes_anterior(std::string_view chave);
std::string mes_seguinte(std::string_view chave);

// Months from six before the first with operations up to the current month (up to the last
// with operations without `hoje`; the latest 120 at most); days before `inicio` marked outside
// the window.
std::string calendario(const Metricas& metricas, std::string_view inicio, std::string_view hoje);

}  // namespace vuro
