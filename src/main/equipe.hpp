#pragma once
// Threads that take jobs from one queue in arrival order, below the window's priority. They
// start as jobs arrive, up to a maximum, and sleep while there is nothing to do. The system may
// refuse a thread (a process limit, a full address space): that only means fewer of them, and a
// later job tries again.
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <list>
#include <mutex>
#include <thread>
#include <vector>

namespace vuro {

class Equipe {
 public:
  explicit Equipe(std::size_t maximo);
  ~Equipe();
  Equipe(const Equipe&) = delete;
  Equipe& operator=(const Equipe&) = delete;

  // Queues `copias` copies of `trabalho`, but no more than the threads that run once those it
  // was short of are started; answers how many. 0 when no thread runs and none can be started
  // (or after `encerrar`): nobody will do that work.
  std::size_t entregar(const std::function<void()>& trabalho, std::size_t copias = 1);

  // Drops the jobs not yet started and waits for those that run; later jobs are refused.
  void encerrar();

 private:
  bool iniciar_thread();  // under `mutex_`
  void laco();

  const std::size_t maximo_;
  std::mutex mutex_;
  std::condition_variable tem_trabalho_;
  std::list<std::function<void()>> fila_;
  std::vector<std::thread> threads_;
  std::size_t ociosas_ = 0;  // threads waiting for a job
  bool encerrada_ = false;
};

}  // namespace vuro
