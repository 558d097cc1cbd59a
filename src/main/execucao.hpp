#pragma once
// The asynchronous runtime shared by the task commands: a pool of worker threads, as many as the
// cores given (2 to 8), and a separate pool for work that blocks (the disk walk of the wide
// search, the terminal's compiler, starting the system's opener), so a long wait never holds
// back the other tasks. The openers' exits are waited for by one watcher of their own
// (plataforma/abrir), never by a thread of these pools.
#include <functional>

namespace vuro {

// Runs `trabalho` on a worker thread; nobody waits for it. False when no worker runs and the
// system refuses to start one: the work is not taken.
bool executar_tarefa(const std::function<void()>& trabalho);

// Runs `trabalho` on the blocking pool; false as above.
bool executar_bloqueante(const std::function<void()>& trabalho);

// At the program's end: asks a running search to stop, drops the work not yet started, waits
// for the work that runs and stops listening to the openers still running.
void encerrar_execucao();

}  // namespace vuro
