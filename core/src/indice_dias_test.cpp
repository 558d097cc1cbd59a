#include "indice_dias.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "operacao_teste.hpp"
#include "periodos.hpp"

namespace vuro {
namespace {

using teste::operacao;

// Out of day order on purpose, with a close time missing (its open day counts) and no readable
// time at all ("0000-00-00", first in byte order).
std::vector<Operacao> conta() {
  return {operacao("2024.03.05 10:00:00", "2024.03.05 11:00:00", 10),
          operacao("2024.03.04 23:00:00", "2024.03.05 01:00:00", -4),
          operacao("2024.03.01 09:00:00", "2024.03.01 09:30:00", 7),
          operacao("2024.03.09 09:00:00", "", 2.5),
          operacao("sem data", "", 1),
          operacao("2024.03.01 15:00:00", "2024.03.01 16:00:00", -3)};
}

TEST(IndiceDeDias, DiasEmOrdemDeTextoEOperacoesNaOrdemDaLista) {
  const std::vector<Operacao> ops = conta();
  const IndiceDeDias indice = indexar_dias(ops);
  EXPECT_EQ(indice.dias,
            (std::vector<std::string>{"0000-00-00", "2024-03-01", "2024-03-05", "2024-03-09"}));
  EXPECT_EQ(indice.dia_da_op, (std::vector<std::uint32_t>{2, 2, 1, 3, 0, 1}));
  const auto do_dia = operacoes_do_dia(ops, indice, lugar_do_dia(indice, "2024-03-05"));
  ASSERT_EQ(do_dia.size(), 2u);
  EXPECT_EQ(do_dia[0], &ops[0]);
  EXPECT_EQ(do_dia[1], &ops[1]);
  EXPECT_EQ(lugar_do_dia(indice, "2024-03-02"), indice.dias.size());
  // The same cut as the lazy filters of the periods.
  const std::size_t de = primeiro_dia_desde(indice, "2024-03-02");
  const std::size_t ate = primeiro_dia_apos(indice, "2024-03-09");
  EXPECT_EQ(operacoes_dos_dias(ops, indice, de, ate),
            filtrar_periodo(referencias(ops), "2024-03-02", "2024-03-09"));
  EXPECT_EQ(operacoes_dos_dias(ops, indice, 0, indice.dias.size()), referencias(ops));
  // Every later day's result, summed from the last day back.
  EXPECT_EQ(resultados_posteriores(ops, indice),
            (std::vector<double>{2.5 + 6 + 4, 2.5 + 6, 2.5, 0}));
  EXPECT_EQ(indice.resultado, (std::vector<double>{1, 4, 6, 2.5}));
}

// A balance worked back from the account's, day by day, that reaches 0 or below at the end of
// any day or before the first is none: not for the days where it does, nor for any other.
TEST(IndiceDeDias, SaldoQueVoltaAcimaDeZero) {
  const std::vector<Operacao> ops = conta();  // 13,5 made in all, 2,5 on the last day
  for (const auto& [saldo, conhecido] : std::vector<std::pair<double, double>>{
           {14, 14}, {13.5, 0}, {10, 0}, {2.5, 0}, {0, 0}, {-5, 0}}) {
    SCOPED_TRACE(saldo);
    EXPECT_EQ(saldo_conhecido(ops, saldo), conhecido);
    EXPECT_EQ(saldo_conhecido(indexar_dias(ops).resultado, saldo), conhecido);
  }
}

// Long enough to be numbered in pieces, one day met only in the last piece: the places are
// those of the whole list.
TEST(IndiceDeDias, ListaLongaNumeradaPorPedacos) {
  const std::vector<Operacao> base = conta();
  const std::uint32_t lugar_base[] = {3, 3, 2, 4, 0, 2};
  std::vector<Operacao> ops;
  std::vector<std::uint32_t> esperado;
  for (std::size_t i = 0; i < 200000; ++i) {
    ops.push_back(base[i % base.size()]);
    esperado.push_back(lugar_base[i % base.size()]);
  }
  ops.push_back(operacao("2024.02.29 09:00:00", "2024.02.29 10:00:00", 1));
  esperado.push_back(1);
  const IndiceDeDias indice = indexar_dias(ops);
  EXPECT_EQ(indice.dias, (std::vector<std::string>{"0000-00-00", "2024-02-29", "2024-03-01",
                                                   "2024-03-05", "2024-03-09"}));
  EXPECT_EQ(indice.dia_da_op, esperado);
  std::vector<std::uint32_t> ordem;
  std::vector<std::uint32_t> inicio = {0};
  for (std::uint32_t d = 0; d < indice.dias.size(); ++d) {
    for (std::uint32_t i = 0; i < esperado.size(); ++i)
      if (esperado[i] == d) ordem.push_back(i);
    inicio.push_back(static_cast<std::uint32_t>(ordem.size()));
  }
  EXPECT_EQ(indice.inicio, inicio);
  EXPECT_EQ(indice.ordem, ordem);
}

TEST(IndiceDeDias, ContaVazia) {
  const IndiceDeDias indice = indexar_dias({});
  EXPECT_TRUE(indice.dias.empty());
  EXPECT_EQ(indice.inicio, std::vector<std::uint32_t>{0});
  EXPECT_TRUE(operacoes_do_dia({}, indice, 0).empty());
}

}  // namespace
}  // namespace vuro
