#pragma once
// A start line for threads that must begin at once: each waits until all have arrived. Not
// std::latch: the MinGW libstdc++ 12 waits for it without a futex, and under Wine a wake-up was
// now and then lost, leaving every thread waiting for good.
#include <condition_variable>
#include <mutex>

namespace vuro::teste {

class Largada {
 public:
  explicit Largada(int esperados) : faltam_(esperados) {}

  void chegar_e_esperar() {
    std::unique_lock trava(mutex_);
    if (--faltam_ <= 0) {
      todos_.notify_all();
      return;
    }
    todos_.wait(trava, [this] { return faltam_ <= 0; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable todos_;
  int faltam_;
};

}  // namespace vuro::teste
