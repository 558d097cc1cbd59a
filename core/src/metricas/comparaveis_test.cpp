#include "metricas/comparaveis.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "operacao_teste.hpp"
#include "painel/pagina_robo.hpp"
#include "periodos.hpp"

namespace vuro {
namespace {

using Pares = std::vector<std::pair<std::string, double>>;

Pares pares(const MetricasComparaveis& c) {
  return Pares(c.begin(), c.end());
}

TEST(MetricasComparaveis, RegistroVazio) {
  EXPECT_EQ(pares(metricas_comparaveis(Metricas{})), (Pares{{"pedagio", 0}, {"queda", 0}}));
}

TEST(MetricasComparaveis, SoOQueFoiMedido) {
  Metricas m;
  m.n = 20;
  m.ganhos = 7;
  m.ganho_medio = 30;
  m.payoff = 0;
  m.queda = 12;
  // Without a loss the payoff has nothing to divide by: not measured, rather than 0.
  EXPECT_EQ(pares(metricas_comparaveis(m)),
            (Pares{{"acerto", 35}, {"ganho_medio", 30}, {"pedagio", 0}, {"queda", 12}}));

  m.perdas = 13;
  m.perda_media = -10;
  m.payoff = 3;
  m.risco_n = 4;
  m.risco_pct = 1.5;
  m.risco_var = 0.25;
  m.sem_stop = 0;
  EXPECT_EQ(pares(metricas_comparaveis(m)), (Pares{{"acerto", 35},
                                                   {"ganho_medio", 30},
                                                   {"payoff", 3},
                                                   {"pedagio", 0},
                                                   {"perda_media", 10},
                                                   {"queda", 12},
                                                   {"risco_pct", 1.5},
                                                   {"risco_var", 0.25},
                                                   {"sem_stop_pct", 0}}));
  // Every key the statistics' steps name, and no other.
  const MetricasComparaveis todas = metricas_comparaveis(m);
  std::vector<std::string_view> chaves;
  for (const auto& [chave, valor] : todas) chaves.push_back(chave);
  EXPECT_TRUE(std::ranges::equal(chaves, CHAVES_COMPARAVEIS));
  m.sem_stop = 5;
  EXPECT_EQ(metricas_comparaveis(m).at("sem_stop_pct"), 25);
}

TEST(MetricasComparaveis, DeUmCalculoReal) {
  std::vector<Operacao> ops = {teste::operacao("2024.03.04 09:00:00", "2024.03.04 09:10:00", 10),
                               teste::operacao("2024.03.04 09:20:00", "2024.03.04 09:30:00", 20)};
  ops[0].tem_dados_stop = true;
  ops[0].sl_inicial = 99;
  const MetricasComparaveis c = metricas_comparaveis(calcular_metricas(referencias(ops), 0));
  EXPECT_FALSE(c.contains("perda_media"));
  EXPECT_FALSE(c.contains("risco_pct"));
  EXPECT_FALSE(c.contains("payoff"));
  EXPECT_EQ(c.at("sem_stop_pct"), 0);
  EXPECT_EQ(c.at("acerto"), 100);
}

// A risk's share of a balance that is not known is left out, and said to be unknown; a cut
// without risks has no such share to know.
TEST(MetricasComparaveis, RiscoSobreUmSaldoDesconhecido) {
  std::vector<Operacao> ops = {
      teste::com_risco(teste::operacao("2024.03.04 09:00:00", "", 10), 20),
      teste::com_risco(teste::operacao("2024.03.05 09:00:00", "", -5), 20)};
  Metricas m = calcular_metricas(referencias(ops), 0);
  EXPECT_FALSE(metricas_comparaveis(m).contains("risco_pct"));
  EXPECT_EQ(metricas_comparaveis(m).at("risco_var"), 0);
  EXPECT_TRUE(valor_desconhecido(m, "risco_pct"));
  EXPECT_FALSE(valor_desconhecido(m, "risco_var"));
  // One trade's balance is known, the other's is not: neither is their mean.
  ops[0].saldo_abertura = 1000;
  m = calcular_metricas(referencias(ops), 0);
  EXPECT_TRUE(valor_desconhecido(m, "risco_pct"));
  ops[1].saldo_abertura = 1010;
  m = calcular_metricas(referencias(ops), 0);
  EXPECT_DOUBLE_EQ(metricas_comparaveis(m).at("risco_pct"), (2 + 2000.0 / 1010) / 2);
  EXPECT_FALSE(valor_desconhecido(m, "risco_pct"));
  EXPECT_FALSE(valor_desconhecido(Metricas{}, "risco_pct"));
}

// The weekly history measures only these figures: they must be those of the whole record, for a
// list with wins, losses, costs, stops of every kind, risk and a known balance or not.
TEST(MetricasComparaveis, SoAsComparaveisIguaisAsDoRegistroInteiro) {
  std::vector<Operacao> ops;
  for (int i = 0; i < 300; ++i) {
    const std::string dia =
        "2024.03." + std::string(i / 30 < 9 ? "0" : "") + std::to_string(1 + i / 30);
    const double lucro = (i * 37 % 11) * 10.0 - 45;
    Operacao op = teste::operacao(dia + " 09:00:00", dia + " 10:00:00", lucro);
    if (i % 3 == 0) op = teste::com_risco(op, 20 + i % 7);
    if (i % 5 == 0) op.tem_dados_stop = true;
    op.commission = -(i % 4);
    op.swap = i % 6 == 0 ? -1.5 : 0;
    op.magic = i % 4 == 0 ? 7 : 0;
    ops.push_back(op);
  }
  for (const double saldo : {0.0, 25000.0}) {
    const Metricas inteiro = calcular_metricas(referencias(ops), saldo);
    const Metricas parcial = calcular_metricas(
        referencias(ops), saldo, {DetalheDosDias::sem, nullptr, Medidas::comparaveis});
    EXPECT_EQ(pares(metricas_comparaveis(parcial)), pares(metricas_comparaveis(inteiro)));
    // Without a balance, the risk's share of it is not known.
    EXPECT_EQ(pares(metricas_comparaveis(inteiro)).size(), saldo > 0 ? 9u : 8u);
    // A list of many robots writes their rows from this set too.
    EXPECT_TRUE(linha_do_robo(parcial) == linha_do_robo(inteiro));
    // What the comparisons do not read is not measured.
    EXPECT_TRUE(parcial.por_hora.empty());
    EXPECT_TRUE(parcial.por_robo.empty());
    EXPECT_EQ(parcial.operadores, 0u);
    EXPECT_EQ(parcial.volumes_distintos, 0u);
  }
}

}  // namespace
}  // namespace vuro
