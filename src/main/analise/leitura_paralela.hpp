#pragma once
// The positions file read on every core: the data lines are cut at line ends into pieces that
// are decoded and read at the same time, and the pieces' records joined in line order. The
// records are exactly those of the one-thread reader.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "operacao.hpp"

namespace vuro {

// Raw bytes of posicoes.csv (invalid UTF-8 replaced piece by piece) to records, their times
// moved as `mover` says as they are read; `antes_do_historico` as `ler_linhas_de_posicoes` sets it.
std::vector<Operacao> ler_posicoes_em_paralelo(std::string_view bytes,
                                               const MoverRelogio& mover = {},
                                               bool* antes_do_historico = nullptr);

// The whole positions file as records: UTF-8 as above (with or without a byte-order mark, which
// stays in the header line), or UTF-16 or UTF-32 with its mark, as a spreadsheet's "Unicode
// text" writes it. The NULs a crash leaves at the end end the text, and a line that holds one
// is lost alone. Absent for bytes that are no text (`forma_do_texto`): an account of zeros read
// from them would be a lie.
std::optional<std::vector<Operacao>> ler_posicoes_do_arquivo(std::string_view bytes,
                                                             const MoverRelogio& mover = {},
                                                             bool* antes_do_historico = nullptr);

// Where the pieces of `linhas` end: at most `partes` cuts, each just after a line end, the last
// being the end of the text.
std::vector<std::size_t> cortes_em_linhas(std::string_view linhas, std::size_t partes);

}  // namespace vuro
