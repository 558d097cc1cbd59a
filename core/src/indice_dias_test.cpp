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
}

TEST(IndiceDeDias, ContaVazia) {
  const IndiceDeDias indice = indexar_dias({});
  EXPECT_TRUE(indice.dias.empty());
  EXPECT_EQ(indice.inicio, std::vector<std::uint32_t>{0});
  EXPECT_TRUE(operacoes_do_dia({}, indice, 0).empty());
}

}  // namespace
}  // namespace vuro
