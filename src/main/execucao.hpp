#pragma once
// The asynchronous runtime shared by the task commands: a pool of worker threads, and a
// separate pool for work that blocks (the disk walk of the wide search), so a long walk never
// holds back the other tasks.
#include <functional>
#include <future>
#include <type_traits>

namespace vuro {

// Runs `trabalho` on a worker thread; nobody waits for it.
void executar_tarefa(std::function<void()> trabalho);

// Runs `trabalho` on the blocking pool.
void executar_bloqueante(std::function<void()> trabalho);

// Runs `trabalho` on the blocking pool and waits for its value (or its exception).
template <class F>
auto esperar_bloqueante(F trabalho) -> std::invoke_result_t<F> {
  using R = std::invoke_result_t<F>;
  auto tarefa = std::make_shared<std::packaged_task<R()>>(std::move(trabalho));
  auto futuro = tarefa->get_future();
  executar_bloqueante([tarefa] { (*tarefa)(); });
  return futuro.get();
}

// At the program's end: asks a running search to stop, drops the work not yet started and
// waits for the work that runs.
void encerrar_execucao();

}  // namespace vuro
