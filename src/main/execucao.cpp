#include "main/execucao.hpp"

#include <algorithm>
#include <atomic>

#include "main/busca.hpp"
#include "main/equipe.hpp"
#include "plataforma/abrir.hpp"
#include "plataforma/nucleos.hpp"

namespace vuro {

namespace {

struct Pools {
  Equipe trabalhadores{std::clamp(nucleos_dados(), 2u, 8u)};
  // Threads that mostly wait (the disk, a compiler): not counted by the cores.
  Equipe bloqueantes{4};
};

std::atomic<bool> pools_feitas{false};

Pools& pools() {
  static Pools instancia;
  pools_feitas = true;
  return instancia;
}

}  // namespace

bool executar_tarefa(const std::function<void()>& trabalho) {
  return pools().trabalhadores.entregar(trabalho) == 1;
}

bool executar_bloqueante(const std::function<void()>& trabalho) {
  return pools().bloqueantes.entregar(trabalho) == 1;
}

void encerrar_execucao() {
  // A search still walking the disk would hold the end for minutes.
  BUSCA_CANCELADA = true;
  // Pools never made run nothing; making them now could fail for want of memory.
  if (pools_feitas) {
    pools().trabalhadores.encerrar();
    pools().bloqueantes.encerrar();
  }
  // The openers still running are no longer listened to.
  encerrar_abridores();
}

}  // namespace vuro
