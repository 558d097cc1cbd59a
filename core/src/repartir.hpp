#pragma once
// How a caller lends the core more cores: the core starts no thread of its own, but work that
// splits into independent pieces can be handed to this.
#include <algorithm>
#include <cstddef>
#include <functional>

namespace vuro {

// Runs parte(0) … parte(n − 1), possibly at the same time, and returns when all have run.
using Paralelo = std::function<void(std::size_t n, const std::function<void(std::size_t)>& parte)>;

// Long lists are cut into pieces of this many to be worked on at the same time: big enough to be
// worth handing to another core, small enough for every core to get some.
inline constexpr std::size_t ITENS_POR_PEDACO = std::size_t{1} << 16;

// How many pieces of `por_pedaco` elements cover `n`.
constexpr std::size_t pedacos_de(std::size_t n, std::size_t por_pedaco = ITENS_POR_PEDACO) {
  return (n + por_pedaco - 1) / por_pedaco;
}

// Runs the pieces through `paralelo`, or one after another when there is none.
inline void repartir(const Paralelo* paralelo, std::size_t n,
                     const std::function<void(std::size_t)>& parte) {
  if (paralelo && *paralelo && n > 1) {
    (*paralelo)(n, parte);
    return;
  }
  for (std::size_t i = 0; i < n; ++i) parte(i);
}

// `f(p, de, ate)` for each piece p = [de, ate) of `n` elements, `por_pedaco` to a piece, the
// pieces through `repartir`.
template <class F>
void repartir_em_pedacos(std::size_t n, std::size_t por_pedaco, const Paralelo* paralelo, F&& f) {
  repartir(paralelo, pedacos_de(n, por_pedaco),
           [&](std::size_t p) { f(p, p * por_pedaco, std::min(n, (p + 1) * por_pedaco)); });
}

}  // namespace vuro
