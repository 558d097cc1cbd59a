#pragma once
// Operation records for tests: a plain manual buy of volume 1 with the given dates and net
// result; tests change the fields they care about.
#include <string>

#include "operacao.hpp"

namespace vuro::teste {

inline Operacao operacao(std::string abertura, std::string fechamento, double profit) {
  Operacao op;
  op.abertura = std::move(abertura);
  op.fechamento = std::move(fechamento);
  op.symbol = "WINJ24";
  op.type = "buy";
  op.volume = 1;
  op.profit = profit;
  return op;
}

// Gives the operation a money risk of `risco` (volume 1, point value `risco`, stop 1 away).
inline Operacao com_risco(Operacao op, double risco) {
  op.preco_ent = 100;
  op.sl_inicial = 99;
  op.valor_ponto = risco;
  op.volume = 1;
  return op;
}

}  // namespace vuro::teste
