/*
 * Checks four behaviours. preparar_em_paralelo leaves a block's bytes untouched for any start,
 * length and alignment. em_paralelo runs each piece exactly once, even when pieces split again. A
 * failing piece's exception reaches the caller after the others ran. The statistics come out
 * identical with and without the compute threads.
 */
#include "main/paralelo.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <stdexcept>
#include <utility>
#include <vector>

#include "metricas/metricas.hpp"
#include "periodos.hpp"

namespace vuro {
namespace {

// Backing a block with memory never changes what it holds, whatever its size and alignment.
TEST(PrepararEmParalelo, ConteudoIntacto) {
  // 9 MiB plus 13 bytes spans several 2 MiB pages and ends off a boundary.
  std::vector<unsigned char> bloco((9 << 20) + 13);
  // A pattern that varies byte to byte, so any write shows in the comparison.
  for (std::size_t i = 0; i < bloco.size(); ++i) bloco[i] = static_cast<unsigned char>(i * 31);
  const std::vector<unsigned char> antes = bloco;
  // An unaligned start and end, the whole block, a range smaller than one page (a single piece)
  // and zero bytes.
  for (const auto& [de, n] : {std::pair<std::size_t, std::size_t>{3, bloco.size() - 7},
                              {0, bloco.size()},
                              {5, 100},
                              {1, 0}}) {
    preparar_em_paralelo(bloco.data() + de, n);
    ASSERT_EQ(bloco, antes) << de << " " << n;
  }
}

TEST(EmParalelo, CadaPedacoUmaVezMesmoDeDentroDeOutro) {
  std::vector<std::atomic<int>> vezes(1000);
  // Pieces that themselves split: the inner calls finish whatever the number of cores.
  em_paralelo(10, [&](std::size_t i) {
    // Each i, j pair hits its own slot, so any count other than one means a skipped or repeated
    // piece.
    em_paralelo(100, [&](std::size_t j) { ++vezes[i * 100 + j]; });
  });
  for (const auto& v : vezes) EXPECT_EQ(v.load(), 1);
  EXPECT_GE(nucleos_de_calculo(), 1u);
}

TEST(EmParalelo, AFalhaDeUmPedacoChegaAQuemPediu) {
  std::atomic<int> feitos{0};
  EXPECT_THROW(em_paralelo(50,
                           [&](std::size_t i) {
                             if (i == 17) throw std::runtime_error("pedaço 17");
                             ++feitos;
                           }),
               std::runtime_error);
  // 49: the other pieces still run after 17 throws, because a piece's exception is kept and the
  // taking goes on.
  EXPECT_EQ(feitos.load(), 49);
}

// Long enough for the statistics to read and sort in pieces, or only to run their passes at the
// same time: they must not change a bit.
TEST(EmParalelo, EstatisticasIguaisComOuSemOutrosNucleos) {
  for (const std::size_t quantas : {300000, 40000}) {
    std::vector<Operacao> ops(quantas);
    std::uint64_t x = 99;
    // A fixed seed gives the same data on every run; the high bits of the state are reduced modulo
    // n.
    auto sorteio = [&](std::uint64_t n) {
      x = x * 6364136223846793005ULL + 1442695040888963407ULL;
      return (x >> 33) % n;
    };
    char texto[32];
    for (std::size_t i = 0; i < ops.size(); ++i) {
      Operacao& op = ops[i];
      const auto dia = 1 + sorteio(28), hora = sorteio(24), minuto = sorteio(60);
      // The month grows with i, from 1 at i = 0 to 12 at the last index.
      std::snprintf(texto, sizeof texto, "2024.%02u.%02u %02u:%02u:00",
                    static_cast<unsigned>(1 + i * 12 / ops.size()), static_cast<unsigned>(dia),
                    static_cast<unsigned>(hora), static_cast<unsigned>(minuto));
      op.abertura = texto;
      // Every 97th operation, i = 0 among them, has no closing time.
      op.fechamento = i % 97 ? texto : "";
      op.symbol = sorteio(3) ? "EURUSD" : "WIN$N";
      op.type = "buy";
      op.volume = 0.01 * static_cast<double>(1 + sorteio(20));
      op.profit = static_cast<double>(sorteio(4001)) / 10.0 - 190;
      op.commission = -0.5;
      op.magic = static_cast<std::int64_t>(sorteio(4)) * 1001;
      op.preco_ent = 1.1;
      op.preco_sai = 1.2;
      // Two in three get an initial stop and a point value.
      if (i % 3) op.sl_inicial = 1.09, op.valor_ponto = 100000.0;
      op.tem_dados_stop = i % 5 != 0;
    }
    const std::vector<const Operacao*> refs = referencias(ops);
    const Metricas uma = calcular_metricas(refs, 50000);
    const Metricas varias =
        calcular_metricas(refs, 50000, {DetalheDosDias::com, &paralelo_do_programa()});
    EXPECT_TRUE(uma == varias) << quantas;
    // Makes sure the data gives non-zero counts, so the comparison above covers them.
    EXPECT_GT(uma.vingancas + uma.mao_crescente, 0u);
    // A part made on every core measures as the same operations read alone.
    const OperacoesLidas lidas =
        ler_para_metricas(registros_emprestados(), refs, &paralelo_do_programa());
    // Both sides drop magic 1001: one through the parallel part of the read, the other by
    // filtering before a single-threaded run.
    auto fica = [](const CamposLidos& op) { return op.magic != 1001; };
    std::vector<const Operacao*> sozinhas;
    for (const Operacao* op : refs)
      if (op->magic != 1001) sozinhas.push_back(op);
    EXPECT_TRUE(calcular_metricas(parte_da_leitura(lidas, fica, &paralelo_do_programa()), 50000,
                                  {DetalheDosDias::com, &paralelo_do_programa()}) ==
                calcular_metricas(sozinhas, 50000))
        << quantas;
  }
}

}  // namespace
}  // namespace vuro
