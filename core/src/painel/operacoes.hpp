#pragma once
// One operations list ("lista-ops"): every row written at once, with the prices in data-
// attributes; the page pages, sorts and groups the rows itself.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "metricas/metricas.hpp"
#include "painel/contexto.hpp"

namespace vuro {

inline constexpr std::size_t MAX_LINHAS_LISTA = 300;

struct HoraLocal {
  std::string texto;      // "HH:MM"
  std::int32_t dias = 0;  // -1, 0 or +1 for offsets under a day
};

// `texto` ("HH:MM", server clock) moved by `desvio_min` (server minus computer); unchanged when
// `converter` is false, the offset is 0 or the text does not read as two integers.
HoraLocal hora_local(std::string_view texto, std::int32_t desvio_min, bool converter);
// "YYYY-MM-DD" moved by `dias` days; unchanged when it is no day of the calendar or the move
// would leave the calendar.
std::string deslocar_dia(std::string_view dia, std::int64_t dias);

// `dia` is the day the list belongs to (empty for lists spanning days); `alvo` is what the
// export button names; `titulo` is a fixed text, written unchanged.
std::string tabela_operacoes(const ContextoPainel& contexto, std::span<const OperacaoDia> linhas,
                             std::string_view dia, std::string_view alvo, std::string_view titulo);

}  // namespace vuro
