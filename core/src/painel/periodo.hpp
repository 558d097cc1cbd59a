#pragma once
// The two period controls of an account page (the title select and the period box) and the
// first day of the window they chose.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace vuro {

struct Metricas;
struct ContextoPainel;

struct PeriodoPronto {
  std::int64_t dias;  // 0 = whole history
  std::string_view rotulo;
};

inline constexpr std::array<PeriodoPronto, 10> PERIODOS_SELETOR = {{
    {7, "1 semana"},
    {14, "2 semanas"},
    {30, "1 mês"},
    {60, "2 meses"},
    {90, "3 meses"},
    {180, "6 meses"},
    {365, "1 ano"},
    {545, "18 meses"},
    {730, "2 anos"},
    {0, "histórico inteiro"},
}};

inline constexpr std::array<PeriodoPronto, 7> PERIODOS_CAIXA = {{
    {1, "Hoje"},
    {7, "Última semana"},
    {30, "Último mês"},
    {90, "Os 3 últimos meses"},
    {180, "Os 6 últimos meses"},
    {365, "Último ano"},
    {0, "Histórico completo"},
}};

// How many days before its last day a window of `dias` days starts: "Hoje" (1) is that day
// alone, while the other lengths reach back `dias` whole days.
constexpr std::int64_t dias_antes_do_fim(std::int64_t dias) {
  return dias == 1 ? 0 : dias;
}

// The last day a window of days holds: `hoje` on the computer's clock, and the day after it,
// which a broker server's clock some hours ahead already writes on today's operations. A later
// day is a wrong clock or a wrong file, and counts only in the whole history. Empty when `hoje`
// is no day.
std::string ultimo_dia_de_hoje(std::string_view hoje);

// -1 in the box's select: a custom range.
inline constexpr std::int64_t PERIODO_PERSONALIZADO = -1;

std::string seletor_periodo(std::int64_t dias);
std::string caixa_periodo(std::int64_t dias);
// First day ("YYYY-MM-DD") of the `dias`-day window ending on `hoje`, or on the last day with
// operations when `hoje` is missing; empty for the whole history or when there is no base day.
std::string inicio_da_janela(const Metricas& m, std::int64_t dias, std::string_view hoje);
// First day of the page's cut: the chosen period's own first day, else `inicio_da_janela` of the
// context's window (a chosen range of `dias` days in the past does not end today).
std::string inicio_do_recorte(const Metricas& m, const ContextoPainel& contexto);

}  // namespace vuro
