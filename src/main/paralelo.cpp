#include "main/paralelo.hpp"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>

#include "main/equipe.hpp"
#include "plataforma/memoria.hpp"
#include "plataforma/nucleos.hpp"

namespace vuro {

namespace {

struct Lote {
  const std::function<void(std::size_t)>* parte = nullptr;
  std::size_t n = 0;
  std::atomic<std::size_t> proximo{0};
  std::size_t feitos = 0;  // under `mutex`
  std::exception_ptr erro;
  std::mutex mutex;
  std::condition_variable acabou;

  // Takes pieces until none is left.
  void trabalhar() {
    for (;;) {
      const std::size_t i = proximo.fetch_add(1, std::memory_order_relaxed);
      if (i >= n) return;
      std::exception_ptr falha;
      try {
        (*parte)(i);
      } catch (...) {
        falha = std::current_exception();
      }
      std::lock_guard trava(mutex);
      if (falha && !erro) erro = falha;
      if (++feitos == n) acabou.notify_all();
    }
  }
};

// The compute threads: one per core given but one, the caller being the last. They take pieces
// of the lots in arrival order.
struct Calculo {
  explicit Calculo(std::size_t n) : nucleos(n), equipe(n - 1) {}
  const std::size_t nucleos;
  Equipe equipe;
};

Calculo& calculo() {
  // Never destroyed: its threads outlive main.
  static Calculo* instancia = new Calculo(nucleos_dados());
  return *instancia;
}

}  // namespace

std::size_t nucleos_de_calculo() {
  return calculo().nucleos;
}

const Paralelo& paralelo_do_programa() {
  static const Paralelo p = [](std::size_t n, const std::function<void(std::size_t)>& parte) {
    em_paralelo(n, parte);
  };
  return p;
}

void em_paralelo(std::size_t n, const std::function<void(std::size_t)>& parte) {
  if (n == 0) return;
  if (n == 1) {
    parte(0);
    return;
  }
  auto lote = std::make_shared<Lote>();
  lote->parte = &parte;
  lote->n = n;
  // Helpers the system refuses to start leave more pieces to the caller.
  calculo().equipe.entregar([lote] { lote->trabalhar(); }, std::min(n - 1, calculo().nucleos - 1));
  lote->trabalhar();
  std::unique_lock trava(lote->mutex);
  lote->acabou.wait(trava, [&] { return lote->feitos == n; });
  if (lote->erro) std::rethrow_exception(lote->erro);
}

void preparar_em_paralelo(void* inicio, std::size_t bytes) {
  // Pieces end on huge-page boundaries, so that no two threads fault on the same page.
  constexpr std::uintptr_t PAGINA = std::uintptr_t{2} << 20;
  const std::size_t partes = std::clamp<std::size_t>(bytes / PAGINA, 1, nucleos_de_calculo());
  const auto de = reinterpret_cast<std::uintptr_t>(inicio), ate = de + bytes;
  auto limite = [&](std::size_t i) {
    if (i == 0) return de;
    if (i == partes) return ate;
    return std::min(ate, (de + bytes / partes * i + PAGINA - 1) / PAGINA * PAGINA);
  };
  em_paralelo(partes, [&](std::size_t i) {
    const std::uintptr_t a = limite(i), b = limite(i + 1);
    if (b > a) preparar_paginas(reinterpret_cast<void*>(a), b - a);
  });
}

}  // namespace vuro
