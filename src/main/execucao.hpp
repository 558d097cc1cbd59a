#pragma once
// The asynchronous runtime shared by the task commands: a pool of worker threads, and a
// separate pool for work that blocks (the disk walk of the wide search, the terminal's
// compiler, the system's opener), so a long wait never holds back the other tasks.
#include <functional>

namespace vuro {

// Runs `trabalho` on a worker thread; nobody waits for it.
void executar_tarefa(std::function<void()> trabalho);

// Runs `trabalho` on the blocking pool.
void executar_bloqueante(std::function<void()> trabalho);

// At the program's end: asks a running search to stop, drops the work not yet started and
// waits for the work that runs.
void encerrar_execucao();

}  // namespace vuro
