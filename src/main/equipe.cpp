#include "main/equipe.hpp"

#include <algorithm>

#include "plataforma/prioridade.hpp"

namespace vuro {

Equipe::Equipe(std::size_t maximo) : maximo_(maximo) {}

Equipe::~Equipe() {
  encerrar();
}

bool Equipe::iniciar_thread() {
  // A thread the system refuses, or no memory for one more: as many as there are.
  try {
    threads_.emplace_back([this] { laco(); });
  } catch (...) {
    return false;
  }
  ++ociosas_;
  return true;
}

std::size_t Equipe::entregar(const std::function<void()>& trabalho, std::size_t copias) {
  std::size_t entregues = 0;
  {
    std::lock_guard trava(mutex_);
    if (encerrada_) return 0;
    // A thread more for each job that no idle thread will take, as far as the system allows.
    while (threads_.size() < maximo_ && ociosas_ < fila_.size() + copias && iniciar_thread()) {
    }
    const std::size_t cabem = std::min(copias, threads_.size());
    try {
      for (; entregues < cabem; ++entregues) fila_.push_back(trabalho);
    } catch (const std::bad_alloc&) {
      // Those queued are taken; the caller does the rest or says so.
    }
  }
  if (entregues == 1)
    tem_trabalho_.notify_one();
  else if (entregues > 1)
    tem_trabalho_.notify_all();
  return entregues;
}

void Equipe::laco() {
  trabalhar_em_segundo_plano();
  std::unique_lock trava(mutex_);
  for (;;) {
    tem_trabalho_.wait(trava, [this] { return encerrada_ || !fila_.empty(); });
    if (encerrada_) return;
    std::function<void()> trabalho = std::move(fila_.front());
    fila_.pop_front();
    --ociosas_;
    trava.unlock();
    // Every job answers its own failures; one that throws anyway must not end the program.
    try {
      trabalho();
    } catch (...) {
    }
    trabalho = nullptr;  // what it holds goes before the lock is taken again
    trava.lock();
    ++ociosas_;
  }
}

void Equipe::encerrar() {
  std::list<std::function<void()>> descartados;
  std::vector<std::thread> threads;
  {
    std::lock_guard trava(mutex_);
    encerrada_ = true;
    descartados.swap(fila_);
    threads.swap(threads_);
  }
  tem_trabalho_.notify_all();
  descartados.clear();
  for (std::thread& t : threads) t.join();
}

}  // namespace vuro
