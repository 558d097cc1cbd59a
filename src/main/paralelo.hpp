#pragma once
// Work that splits into independent pieces runs on every core: the calling thread takes pieces
// too, so a call made from inside a piece (or from a task thread) always finishes, whatever
// the number of cores, even one.
#include <cstddef>
#include <functional>

namespace vuro {

// Runs `parte(i)` for every i in [0, n), spread over the compute threads and the caller;
// returns when all have run. The first exception of a piece is thrown here.
void em_paralelo(std::size_t n, const std::function<void(std::size_t)>& parte);

// Runs the given jobs at the same time and returns when all have ended.
template <class... F>
void juntos(F&&... trabalhos) {
  std::function<void()> lista[] = {std::function<void()>(std::forward<F>(trabalhos))...};
  em_paralelo(sizeof...(F), [&](std::size_t i) { lista[i](); });
}

// How many pieces are worth making: the compute threads plus the caller.
std::size_t nucleos_de_calculo();

// Backs a fresh large block with memory on every core at once (`preparar_paginas` piece by
// piece), before one thread fills it.
void preparar_em_paralelo(void* inicio, std::size_t bytes);

}  // namespace vuro

#include "repartir.hpp"

namespace vuro {

// The compute threads, lent to the core's long passes.
const Paralelo& paralelo_do_programa();

}  // namespace vuro
