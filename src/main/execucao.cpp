#include "main/execucao.hpp"

#include <algorithm>
#include <asio/post.hpp>
#include <asio/thread_pool.hpp>
#include <thread>

#include "main/busca.hpp"

namespace vuro {

namespace {

struct Pools {
  asio::thread_pool trabalhadores{std::max(2u, std::min(8u, std::thread::hardware_concurrency()))};
  asio::thread_pool bloqueantes{4};
};

Pools& pools() {
  static Pools instancia;
  return instancia;
}

}  // namespace

void executar_tarefa(std::function<void()> trabalho) {
  asio::post(pools().trabalhadores, std::move(trabalho));
}

void executar_bloqueante(std::function<void()> trabalho) {
  asio::post(pools().bloqueantes, std::move(trabalho));
}

void encerrar_execucao() {
  // A search still walking the disk would hold the end for minutes.
  BUSCA_CANCELADA = true;
  pools().trabalhadores.stop();
  pools().bloqueantes.stop();
  pools().trabalhadores.join();
  pools().bloqueantes.join();
}

}  // namespace vuro
