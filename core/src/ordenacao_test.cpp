/*
 * Checks the ordering helpers against reference behaviour. The fast date-time reader is compared
 * with `ler_data_hora` on fixed and randomly mutated texts. The radix order is compared with
 * std::stable_sort over several key spreads and sizes. Each list sort is checked on ties, NaN,
 * signed zero and unreadable dates. `posicoes` turns a sort of pointers back into input indices,
 * so expected orders can be written as index lists.
 */
#include "ordenacao.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "operacao_teste.hpp"

namespace vuro {
namespace {

using teste::operacao;

TEST(MinutosDesde1970, SegundosNaoContam) {
  EXPECT_EQ(minutos_desde_1970(DataHora{1970, 1, 1, 0, 0, 0}), 0);
  // One day is 1440 minutes, 01:02 adds 62, and the 59 seconds are dropped.
  EXPECT_EQ(minutos_desde_1970(DataHora{1970, 1, 2, 1, 2, 59}), 1440 + 62);
  // One minute before 1970 is −1, so keys can be negative.
  EXPECT_EQ(minutos_desde_1970(DataHora{1969, 12, 31, 23, 59, 0}), -1);
  // The all-zero date-time sorts before every real date.
  EXPECT_LT(minutos_desde_1970(DataHora{}), minutos_desde_1970(DataHora{1, 1, 1, 0, 0, 0}));
}

TEST(LerMomento, IgualALerDataHora) {
  // The list covers the fixed layout with either separator and out-of-range fields that still
  // match the layout. It also covers near misses that must take the fallback: padding, a short
  // text, 'T', unpadded fields, a sign, a hex digit and the empty text.
  const char* textos[] = {"2024.03.04 10:05:09",
                          "2024-03-04 10:05:09",
                          "2024.03-04 23:59:59",
                          "0000.00.00 00:00:00",
                          "9999.99.99 99:99:99",
                          "2024.13.40 25:61:61",
                          " 2024.03.04 10:05:09",
                          "2024.03.04 10:05:09 ",
                          "2024.03.04 10:05",
                          "2024.03.04T10:05:09",
                          "2024.3.4 1:2:3",
                          "+024.03.04 10:05:09",
                          "2024.03.04 10:05:0x",
                          "",
                          "?"};
  for (const char* t : textos) EXPECT_EQ(ler_momento(t), ler_data_hora(t)) << t;
  // Every digit position and separator of the fixed layout, at random.
  std::uint32_t x = 12345;
  const char alfabeto[] = "0123456789.-: x";
  for (int i = 0; i < 20000; ++i) {
    std::string t = "2024.03.04 10:05:09";
    for (char& c : t) {
      // This is a fixed-seed linear congruential step wrapping at 2^32, so a failure repeats
      // exactly. About one character in four is replaced: two times in three by a digit, otherwise
      // by one of the 15 characters of `alfabeto`, whose terminator is never picked.
      x = x * 1664525 + 1013904223;
      if (x % 4 == 0)
        c = (x >> 8) % 3 ? static_cast<char>('0' + (x >> 12) % 10) : alfabeto[(x >> 12) % 15];
    }
    ASSERT_EQ(ler_momento(t), ler_data_hora(t)) << t;
  }
}

TEST(LerMomento, MomentoDaOperacao) {
  // The cases are: both readable, close unreadable, open unreadable, and both empty.
  const std::pair<const char*, const char*> casos[] = {
      {"2024.03.04 10:05:09", "2024.03.05 11:00:00"},
      {"2024.03.04 10:05:09", "?"},
      {"?", "2024.03.05 11:00:00"},
      {"", ""},
  };
  for (const auto& [abre, fecha] : casos) {
    const Operacao op = operacao(abre, fecha, 0);
    EXPECT_EQ(momento_da_operacao(op), data_hora_da_operacao(op)) << abre << " / " << fecha;
    EXPECT_EQ(minuto_de_fechamento(op), minutos_desde_1970(data_hora_da_operacao(op)));
  }
}

// The position of each operation of `ops` after sorting their references.
template <class Ordena>
std::vector<int> posicoes(const std::vector<Operacao>& ops, Ordena ordena) {
  std::vector<const Operacao*> refs;
  for (const Operacao& op : ops) refs.push_back(&op);
  ordena(refs);
  std::vector<int> r;
  // Each pointer points into `ops`, so its distance from `ops.data()` is the input index.
  for (const Operacao* p : refs) r.push_back(static_cast<int>(p - ops.data()));
  return r;
}

// The positions of a stable sort, whatever the keys' spread: a few digits' worth, a long
// history's minutes, wider than 32 bits (damaged dates), negative keys; more than one piece.
TEST(OrdemEstavel, IgualAUmaOrdenacaoEstavel) {
  // A spread of 1 makes every key 0 and so takes no radix pass. A spread of 2^40 exceeds 32-bit
  // offsets and takes the std::stable_sort path. Subtracting half the spread makes about half the
  // keys negative.
  const std::int64_t faixas[] = {1, 7, 3000000, std::int64_t{1} << 31, std::int64_t{1} << 40};
  std::mt19937_64 sorteio(3);
  for (const std::int64_t faixa : faixas) {
    // Sizes 0 and 1 take the early return; 2 is the smallest run through the radix passes.
    for (const std::size_t n : {0, 1, 2, 1000, 150000}) {
      std::vector<std::int64_t> chaves(n);
      for (std::int64_t& c : chaves)
        c = static_cast<std::int64_t>(sorteio() % static_cast<std::uint64_t>(faixa)) - faixa / 2;
      std::vector<std::uint32_t> esperada(n);
      std::iota(esperada.begin(), esperada.end(), 0u);
      std::stable_sort(esperada.begin(), esperada.end(),
                       [&](std::uint32_t a, std::uint32_t b) { return chaves[a] < chaves[b]; });
      EXPECT_EQ(ordem_estavel(chaves), esperada) << faixa << " " << n;
    }
  }
}

TEST(OrdenarOps, PorAbertura) {
  // The unreadable open time counts as the all-zero minute and comes first. 09:00:59 and 09:00:01
  // share a minute, so they stay in input order after 08:59:59.
  const std::vector<Operacao> ops = {
      operacao("2024.03.04 09:00:59", "", 0),
      operacao("2024.03.04 09:00:01", "", 0),  // same minute: input order stands
      operacao("2024.03.04 08:59:59", "", 0),
      operacao("ilegivel", "2024.01.01 00:00:00", 0),  // comes first
  };
  EXPECT_EQ(posicoes(ops, ordenar_ops_por_abertura), (std::vector<int>{3, 2, 0, 1}));
  EXPECT_EQ(posicoes(std::vector<Operacao>{}, ordenar_ops_por_abertura), std::vector<int>{});
}

TEST(OrdenarOps, PorFechamento) {
  // Op 4 reads as the all-zero minute, and op 3 falls back to its 09:30 open, before the 10:00
  // closes. Ops 0, 1 and 2 all close in minute 10:00 and order by open minute; 1 and 2 share 09:05
  // and keep input order.
  const std::vector<Operacao> ops = {
      operacao("2024.03.04 09:10:00", "2024.03.04 10:00:50", 0),
      operacao("2024.03.04 09:05:00", "2024.03.04 10:00:10",
               0),  // same close minute, opened earlier
      operacao("2024.03.04 09:05:30", "2024.03.04 10:00:00", 0),  // ties with the one above
      operacao("2024.03.04 09:30:00", "?", 0),                    // placed by its open time
      operacao("?", "?", 0),                                      // first of all
  };
  EXPECT_EQ(posicoes(ops, ordenar_ops_por_fechamento), (std::vector<int>{4, 3, 1, 2, 0}));
}

TEST(OrdenarF64, NaoNumeroVaiParaOFim) {
  std::vector<double> v = {1, 0.5, 1, 0.1};
  ordenar_f64(v);
  EXPECT_EQ(v, (std::vector<double>{0.1, 0.5, 1, 1}));

  const double nan = std::nan("");
  // −0.0 comes before 0.0 in the input, which the signbit checks below rely on.
  v = {3, nan, -0.0, 1, nan, 0.0, -2};
  ordenar_f64(v);
  ASSERT_EQ(v.size(), 7u);
  EXPECT_EQ(v[0], -2);
  EXPECT_TRUE(std::signbit(v[1]));  // -0 equals +0, so input order stands
  EXPECT_FALSE(std::signbit(v[2]));
  EXPECT_EQ(v[3], 1);
  EXPECT_EQ(v[4], 3);
  EXPECT_TRUE(std::isnan(v[5]) && std::isnan(v[6]));
}

TEST(OrdenarDicas, MaiorGrauPrimeiroEstavel) {
  // Titles "0" to "3" record input positions. "1302" means Prioridade first, then Atrapalha, then
  // the two DeOlho in input order.
  std::vector<Dica> dicas(4);
  const Severidade graus[] = {Severidade::DeOlho, Severidade::Prioridade, Severidade::DeOlho,
                              Severidade::Atrapalha};
  for (int i = 0; i < 4; ++i) {
    dicas[i].titulo = std::to_string(i);
    dicas[i].severidade = graus[i];
  }
  ordenar_dicas_por_severidade(dicas);
  std::string ordem;
  for (const Dica& d : dicas) ordem += d.titulo;
  EXPECT_EQ(ordem, "1302");
}

TEST(OrdenarPorHorario, EstavelPorTexto) {
  std::vector<OperacaoDia> linhas(3);
  linhas[0].hora = "10:00";
  linhas[1].hora = "09:05";
  linhas[1].symbol = "a";
  linhas[2].hora = "09:05";
  linhas[2].symbol = "b";
  ordenar_por_horario(linhas);
  EXPECT_EQ(linhas[0].symbol, "a");
  EXPECT_EQ(linhas[1].symbol, "b");
  EXPECT_EQ(linhas[2].hora, "10:00");
}

TEST(OrdenarTextos, OrdemDeBytes) {
  // "2024" is a prefix of the other year texts and sorts first; "Ásia" begins with a byte above
  // 'Z'.
  std::vector<std::string> meses = {"2025-01", "2024-10", "2024-02", "2024", "Ásia", "Z"};
  ordenar_textos(meses);
  EXPECT_EQ(meses,
            (std::vector<std::string>{"2024", "2024-02", "2024-10", "2025-01", "Z", "Ásia"}));
}

// Has the three fields the row templates of the header read.
struct Linha {
  std::string rotulo;
  std::uint64_t n = 0;
  double valor = 0;
};

std::string rotulos(const std::vector<Linha>& v) {
  std::string s;
  for (const Linha& l : v) s += l.rotulo + " ";
  return s;
}

TEST(OrdenarPorValor, MaiorPerdaPrimeiro) {
  // Ascending value puts the largest loss first: d at −120.5, then b and e tied at −3 in input
  // order, then c, then a.
  std::vector<Linha> v = {{"a", 1, 45}, {"b", 1, -3}, {"c", 1, 0}, {"d", 1, -120.5}, {"e", 1, -3}};
  ordenar_por_valor(v);
  EXPECT_EQ(rotulos(v), "d b e c a ");
  std::vector<Linha> w = {{"a", 1, 45}, {"b", 1, -3}, {"c", 1, 0}, {"d", 1, -120.5}, {"e", 1, -3}};
  ordenar_linhas_por_valor(w);
  EXPECT_EQ(rotulos(w), "d b e c a ");
}

TEST(OrdenarPorValor, ValorNaoNumeroTerminaSemErro) {
  // Many rows so that the sort's inner loops run long enough to walk off an inconsistent order.
  std::vector<Linha> v;
  // Every i divisible by 7, from 0 to 196, gets a NaN: 29 rows.
  for (int i = 0; i < 200; ++i)
    v.push_back(
        {std::to_string(i), 1, i % 7 == 0 ? std::nan("") : static_cast<double>((i * 37) % 101)});
  ordenar_linhas_por_valor(v);
  ASSERT_EQ(v.size(), 200u);
  std::size_t primeiro_nan = 0;
  while (primeiro_nan < v.size() && !std::isnan(v[primeiro_nan].valor)) ++primeiro_nan;
  // 171 numbers come first in ascending order, then the 29 NaNs.
  EXPECT_EQ(primeiro_nan, 200u - 29u);
  for (std::size_t i = 1; i < primeiro_nan; ++i) EXPECT_LE(v[i - 1].valor, v[i].valor);
  for (std::size_t i = primeiro_nan; i < v.size(); ++i) EXPECT_TRUE(std::isnan(v[i].valor));
}

TEST(OrdenarPorInteiro, SemanasCrescentes) {
  struct Semana {
    std::int64_t semana;
  };
  // The negative week must sort first.
  std::vector<Semana> v = {{7}, {5}, {0}, {6}, {-1}};
  ordenar_por_inteiro(v);
  std::vector<std::int64_t> s;
  for (const Semana& x : v) s.push_back(x.semana);
  EXPECT_EQ(s, (std::vector<std::int64_t>{-1, 0, 5, 6, 7}));
}

TEST(OrdenarHistorico, MaiorMudancaPrimeiroEstavel) {
  struct Mudanca {
    std::string chave;
    double pct;
  };
  // The order is descending: b at 80, then a and e tied at 35 in input order, then c at 20, and
  // the NaN last.
  std::vector<Mudanca> v = {{"a", 35}, {"b", 80}, {"c", 20}, {"d", std::nan("")}, {"e", 35}};
  ordenar_historico(v, [](const Mudanca& m) { return m.pct; });
  std::string s;
  for (const Mudanca& m : v) s += m.chave;
  EXPECT_EQ(s, "baecd");
}

}  // namespace
}  // namespace vuro
