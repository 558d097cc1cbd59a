/*
 * Tests the page queue with LacoDeTeste standing in for the page's thread. Functions scheduled
 * from any thread queue there and run in order, either in a blocking loop or by running until the
 * queue is empty. One test checks ordering and batching across threads; the other checks that
 * nothing is delivered after encerrar.
 */
#include "plataforma/fila_da_pagina.hpp"

#include <gtest/gtest.h>

#include <condition_variable>
#include <map>
#include <thread>
#include <vector>

namespace vuro {
namespace {

// The page's thread, played by the test: functions scheduled from any thread run here, in order.
class LacoDeTeste {
 public:
  // Counts each scheduling, so a test can see how many drains were requested, not just how many
  // messages came.
  void agendar(std::function<void()> f) {
    std::lock_guard trava(mutex_);
    pendentes_.push_back(std::move(f));
    agendamentos_++;
    sinal_.notify_one();
  }
  // Runs what is scheduled until `parar` holds.
  void rodar(const std::function<bool()>& parar) {
    // parar is checked before each wait, so the loop stops right after the function that delivered
    // the last expected message.
    while (!parar()) {
      std::function<void()> f;
      {
        std::unique_lock trava(mutex_);
        sinal_.wait(trava, [&] { return !pendentes_.empty(); });
        f = std::move(pendentes_.front());
        pendentes_.pop_front();
      }
      f();
    }
  }
  // Also runs functions scheduled while it runs, and returns as soon as the queue is found empty.
  void rodar_pendentes() {
    while (true) {
      std::function<void()> f;
      {
        std::lock_guard trava(mutex_);
        if (pendentes_.empty()) return;
        f = std::move(pendentes_.front());
        pendentes_.pop_front();
      }
      f();
    }
  }
  int agendamentos() {
    std::lock_guard trava(mutex_);
    return agendamentos_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable sinal_;
  std::deque<std::function<void()>> pendentes_;
  int agendamentos_ = 0;
};

TEST(FilaDaPagina, EventosDeCadaTarefaChegamEmOrdemAntesDaSuaResposta) {
  LacoDeTeste laco;
  std::vector<std::string> recebidas;
  auto fila = FilaDaPagina::criar([&](std::function<void()> f) { laco.agendar(std::move(f)); },
                                  [&](const std::string& m) { recebidas.push_back(m); });
  // 8 tasks × (200 events + 1 answer) = 1608 messages in all, sent by threads that race each
  // other.
  constexpr int TAREFAS = 8, EVENTOS = 200;
  std::vector<std::thread> tarefas;
  for (int t = 0; t < TAREFAS; ++t) {
    tarefas.emplace_back([&fila, t] {
      for (int e = 0; e < EVENTOS; ++e)
        fila->enviar(std::to_string(t) + " evento " + std::to_string(e));
      fila->enviar(std::to_string(t) + " resposta");
    });
  }
  laco.rodar([&] { return recebidas.size() == TAREFAS * (EVENTOS + 1); });
  for (auto& t : tarefas) t.join();

  // std::map value-initialises a missing task to 0, so each task starts out expecting event 0.
  std::map<int, int> proximo;  // per task, the next event expected; -1 once answered
  for (const auto& m : recebidas) {
    int t = std::stoi(m);
    // Any message from a task after its answer finds -1 and fails here.
    ASSERT_NE(proximo[t], -1) << "depois da resposta da tarefa " << t << ": " << m;
    if (m.find("resposta") != std::string::npos) {
      EXPECT_EQ(proximo[t], EVENTOS) << "resposta antes dos eventos da tarefa " << t;
      proximo[t] = -1;
    } else {
      EXPECT_EQ(m, std::to_string(t) + " evento " + std::to_string(proximo[t]));
      proximo[t]++;
    }
  }
  // Messages sent while a delivery is pending ride along with it.
  EXPECT_LT(laco.agendamentos(), TAREFAS * (EVENTOS + 1));
}

TEST(FilaDaPagina, NadaChegaDepoisQueAPaginaSeFoi) {
  LacoDeTeste laco;
  std::vector<std::string> recebidas;
  auto fila = FilaDaPagina::criar([&](std::function<void()> f) { laco.agendar(std::move(f)); },
                                  [&](const std::string& m) { recebidas.push_back(m); });
  // Schedules the only drain there will be.
  fila->enviar("a");
  fila->encerrar();
  // Dropped before it is queued, so no second drain is scheduled and the count stays at 1.
  fila->enviar("b");
  laco.rodar_pendentes();
  EXPECT_TRUE(recebidas.empty());
  EXPECT_EQ(laco.agendamentos(), 1);
}

}  // namespace
}  // namespace vuro
