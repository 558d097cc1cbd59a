#pragma once
// Milestones: disciplined streaks of the trader's own operations that reached a fixed size.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "operacao.hpp"

namespace vuro {

struct Marco {
  std::string id;  // kind and level joined by '-', e.g. "stop-em-todas-25"; stored by the caller
  std::string titulo;  // names the level, not the streak's length
  std::string texto;
  std::string acao;
  std::uint32_t peso = 0;  // kind's base weight + index of the level
};

// Milestones reached by the newest operations of `operacoes` (any order; the caller's list is
// left as it is). `moeda` goes in front of every amount. Kinds in output order: stop-em-todas,
// stop-respeitado, risco-constante, mao-firme, dia-sob-controle; levels ascending within a kind.
std::vector<Marco> gerar_marcos(std::span<const Operacao* const> operacoes, std::string_view moeda);

// The title of the milestone an id names (kind and level), as `gerar_marcos` writes it; absent
// for a text that names none.
std::optional<std::string> titulo_do_marco(std::string_view id);

}  // namespace vuro
