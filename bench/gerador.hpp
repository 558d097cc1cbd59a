#pragma once
// Seeded positions files shaped like the monitor's, for benchmarks and tests: the same
// (n, semente) always gives the same bytes, on any machine.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "operacao.hpp"

namespace vuro {

// Header line and n data lines of the 21 columns, closes in increasing order over `dias` days
// (about two years by default) from 2023-01-02, six symbols, manual operations and four robots
// (magic numbers 0, 1001, 2002, 3003, 4004, 240804 and the "Valdor" comment), stops kept,
// moved, removed or never set, and some lines without stop data. Lines end in "\n".
// First day of the generated history by default: 2023-01-02.
inline constexpr std::int64_t PRIMEIRO_DIA_GERADO = 19359;

// Who the operations belong to: the few robots above, or a robot of its own for every operation
// (some robots put a new magic number on every order). The other columns are the same bytes.
enum class MagicsGerados { poucos, um_por_operacao };

std::string gerar_posicoes_csv(std::size_t n, std::uint64_t semente, std::int64_t dias = 730,
                               std::int64_t primeiro_dia = PRIMEIRO_DIA_GERADO,
                               MagicsGerados magics = MagicsGerados::poucos);

// The same operations as records (read back through ler_posicoes_csv).
std::vector<Operacao> gerar_operacoes(std::size_t n, std::uint64_t semente, std::int64_t dias = 730);

// Day after the last generated close: the clock the benchmarks fix to see the whole history.
std::string dia_seguinte_ao_gerado(std::int64_t dias = 730,
                                   std::int64_t primeiro_dia = PRIMEIRO_DIA_GERADO);

// A MetaTrader data folder as the monitor leaves it: MQL5/Files/CadrixMonitor/posicoes.csv and
// conta.csv (account, broker, currency, balance, clock offsets, last update). False when a file
// cannot be written.
bool gerar_pasta_mt5(const std::string& pasta, std::size_t n, std::uint64_t semente,
                     std::int64_t dias = 730, std::int64_t primeiro_dia = PRIMEIRO_DIA_GERADO,
                     MagicsGerados magics = MagicsGerados::poucos);

}  // namespace vuro
