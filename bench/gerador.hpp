#pragma once
// Seeded positions files shaped like the monitor's, for benchmarks and tests: the same
// (n, semente) always gives the same bytes, on any machine.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "operacao.hpp"

namespace vuro {

// Header line and n data lines of the 21 columns, closes in increasing order over about two
// years from 2023-01-02, a few symbols, manual and robot operations (magic numbers 0, 1001,
// 2002, 3003, 240804 and the "Valdor" comment), stops kept, moved, removed or never set, and
// some lines without stop data. Lines end in "\n".
std::string gerar_posicoes_csv(std::size_t n, std::uint64_t semente);

// The same operations as records (read back through ler_posicoes_csv).
std::vector<Operacao> gerar_operacoes(std::size_t n, std::uint64_t semente);

}  // namespace vuro
