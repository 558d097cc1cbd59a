#pragma once
// How a caller lends the core more cores: the core starts no thread of its own, but work that
// splits into independent pieces can be handed to this.
#include <cstddef>
#include <functional>

namespace vuro {

// Runs parte(0) … parte(n − 1), possibly at the same time, and returns when all have run.
using Paralelo = std::function<void(std::size_t n, const std::function<void(std::size_t)>& parte)>;

// Runs the pieces through `paralelo`, or one after another when there is none.
inline void repartir(const Paralelo* paralelo, std::size_t n,
                     const std::function<void(std::size_t)>& parte) {
  if (paralelo && *paralelo && n > 1) {
    (*paralelo)(n, parte);
    return;
  }
  for (std::size_t i = 0; i < n; ++i) parte(i);
}

}  // namespace vuro
