#include "main/analise/corte.hpp"

#include <gtest/gtest.h>

#include <cstring>

#include "datas.hpp"
#include "main/analise/conta.hpp"
#include "operacao_teste.hpp"
#include "periodos.hpp"

namespace vuro {
namespace {

// The one walk must cut and balance exactly as the account-wide rules do, dates that do not
// read included.
TEST(Corte, UmaPassagemIgualAsRegrasDaConta) {
  std::vector<Operacao> ops = {
      teste::operacao("2024.03.01 10:00:00", "2024.03.02 09:00:00", 10.1),
      teste::operacao("2024.02.29 23:00:00", "", -3.3),
      teste::operacao("lixo", "também", 7),
      teste::operacao("2024-03-31 10:00", "2024-03-31 11:00", 0.7),
      teste::operacao("-0001.01.01 00:00:00", "", 5),
      teste::operacao("2024.04.01 00:00:00", "2024.04.01 00:00:01", -1e-3),
      teste::operacao("2024.13.40 00:00:00", "", 2),
  };
  const std::vector<const Operacao*> refs = referencias(ops);
  for (const Operacao& op : ops) {
    const DiaDaOperacao dia = ler_dia_da_operacao(op);
    EXPECT_EQ(dia.texto, dia_da_operacao(op));
    // A day of the calendar reads back to its number.
    if (const auto numero = dia_da_data(dia.texto)) EXPECT_EQ(dia.numero, *numero) << dia.texto;
  }
  for (std::string_view limite :
       {"2024-03-01", "2024.03.31", "2024-02-29", "", "0000-00-00", "2025"}) {
    for (double saldo : {1000.0, 0.0, -5.0}) {
      SaldoNoFim no_fim(limite);
      for (const Operacao& op : ops) no_fim.somar(op, ler_dia_da_operacao(op).texto);
      const double esperado = saldo_no_inicio(refs, saldo, limite);
      const double obtido = no_fim.saldo(saldo);
      EXPECT_EQ(std::memcmp(&esperado, &obtido, sizeof(double)), 0) << limite << " " << saldo;
    }
  }
  EXPECT_EQ(limite_de_dia("2024.03.01"), "2024-03-01");
}

}  // namespace
}  // namespace vuro
