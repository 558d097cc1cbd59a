#include "main/paralelo.hpp"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "plataforma/memoria.hpp"
#include "plataforma/prioridade.hpp"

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

// Threads that take pieces of the lots in arrival order. They live as long as the process and
// sleep while there is nothing to do.
class Calculo {
 public:
  Calculo() {
    const unsigned n = std::max(1u, std::thread::hardware_concurrency());
    for (unsigned i = 1; i < n; ++i) std::thread([this] { laco(); }).detach();
    nucleos_ = n;
  }
  std::size_t nucleos() const { return nucleos_; }

  void oferecer(const std::shared_ptr<Lote>& lote, std::size_t ajudantes) {
    {
      std::lock_guard trava(mutex_);
      for (std::size_t i = 0; i < ajudantes; ++i) fila_.push_back(lote);
    }
    if (ajudantes == 1)
      tem_trabalho_.notify_one();
    else
      tem_trabalho_.notify_all();
  }

 private:
  void laco() {
    trabalhar_em_segundo_plano();
    for (;;) {
      std::shared_ptr<Lote> lote;
      {
        std::unique_lock trava(mutex_);
        tem_trabalho_.wait(trava, [this] { return !fila_.empty(); });
        lote = std::move(fila_.front());
        fila_.pop_front();
      }
      lote->trabalhar();
    }
  }

  std::mutex mutex_;
  std::condition_variable tem_trabalho_;
  std::deque<std::shared_ptr<Lote>> fila_;
  std::size_t nucleos_ = 1;
};

Calculo& calculo() {
  static Calculo* instancia = new Calculo;  // never destroyed: its threads outlive main
  return *instancia;
}

}  // namespace

std::size_t nucleos_de_calculo() {
  return calculo().nucleos();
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
  calculo().oferecer(lote, std::min(n - 1, calculo().nucleos() - 1));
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
