#include "distancias.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "datas.hpp"
#include "operacao.hpp"

namespace vuro {
namespace {

DistanciaDesde entrada(const char* desde, std::int32_t minutos) {
  return {*ler_data_hora(desde), minutos};
}

TEST(HistoricoDeDistancias, EntradasQueNaoLemFicamDeFora) {
  struct Caso {
    const char* texto;
    std::vector<DistanciaDesde> lista;
  } casos[] = {
      {"2026.06.01 12:00:00=360,2026.11.01 02:00:05=300",
       {entrada("2026.06.01 12:00:00", 360), entrada("2026.11.01 02:00:05", 300)}},
      {"", {}},
      {" 2026.03.29 05:00:10 = -180 , ,2026.10.25 03:00:05=+120,",
       {entrada("2026.03.29 05:00:10", -180), entrada("2026.10.25 03:00:05", 120)}},
      // Time or minutes that do not read; minutes farther than two clocks can be (26 h).
      {"ontem=60,2026.02.30 10:00:00=60,2026.01.01 24:00:00=60,2026.01.01 10:00:60=60,"
       "2026.01.01 10:00:00=1.5,2026.01.01 10:00:00=,2026.01.01 10:00:00,"
       "2026.01.01 10:00:00=1561,2026.01.02 10:00:00=-1561,2026.01.03 10:00:00=-1560,"
       "2026.01.04 10:00:00=1560",
       {entrada("2026.01.03 10:00:00", -1560), entrada("2026.01.04 10:00:00", 1560)}},
      // One not after those kept before it takes their place.
      {"2026.03.01 00:00:00=60,2026.04.01 00:00:00=120,2026.04.01 00:00:00=180",
       {entrada("2026.03.01 00:00:00", 60), entrada("2026.04.01 00:00:00", 180)}},
      {"2026.03.01 00:00:00=60,2026.04.01 00:00:00=120,2026.02.01 00:00:00=180,"
       "2026.05.01 00:00:00=240",
       {entrada("2026.02.01 00:00:00", 180), entrada("2026.05.01 00:00:00", 240)}},
  };
  for (const Caso& c : casos) EXPECT_EQ(ler_historico_de_distancias(c.texto), c.lista) << c.texto;
}

// No monitor saw a distance after it wrote the account file: such an entry is damage. And the
// monitors keep the newest 50: so does the reader, however long the line.
TEST(HistoricoDeDistancias, DepoisDoArquivoENoMaximoAsMaisNovas) {
  const DataHora atualizado = *ler_data_hora("2026.12.16 01:55:00");
  struct Caso {
    const char* texto;
    std::vector<DistanciaDesde> lista;
  } casos[] = {
      {"2099.01.01 00:00:00=300", {}},
      {"2026.06.01 12:00:00=360,2026.12.16 01:55:00=300,2026.12.16 01:55:01=240",
       {entrada("2026.06.01 12:00:00", 360), entrada("2026.12.16 01:55:00", 300)}},
      // A later entry in the future does not take the place of those before it.
      {"2026.06.01 12:00:00=360,2026.11.01 02:00:05=300,2099.01.01 00:00:00=0",
       {entrada("2026.06.01 12:00:00", 360), entrada("2026.11.01 02:00:05", 300)}},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(ler_historico_de_distancias(c.texto, atualizado), c.lista) << c.texto;
  EXPECT_EQ(ler_historico_de_distancias("2099.01.01 00:00:00=300"),
            (std::vector<DistanciaDesde>{entrada("2099.01.01 00:00:00", 300)}));

  std::string longa;
  for (int dia = 1; dia <= 28; ++dia)
    for (int hora = 0; hora < 3; ++hora)
      longa += "2026.02." + std::string(dia < 10 ? "0" : "") + std::to_string(dia) + " 0" +
               std::to_string(hora) + ":00:00=" + std::to_string(dia * 3 + hora) + ",";
  const std::vector<DistanciaDesde> lista = ler_historico_de_distancias(longa);
  ASSERT_EQ(lista.size(), DISTANCIAS_GUARDADAS);
  EXPECT_EQ(lista.front(), entrada("2026.02.12 01:00:00", 37));
  EXPECT_EQ(lista.back(), entrada("2026.02.28 02:00:00", 86));
  // A line of commas only (and millions of them) keeps nothing.
  EXPECT_TRUE(ler_historico_de_distancias(std::string(5'000'000, ',')).empty());
}

// The newest distance of a list its monitor wrote is today's, give or take its jitter.
TEST(HistoricoDeDistancias, TerminaNaDistanciaDeHoje) {
  const std::vector<DistanciaDesde> lista = {entrada("2026.06.01 12:00:00", 360),
                                             entrada("2026.11.01 02:00:05", 300)};
  EXPECT_TRUE(termina_na_distancia_de_hoje(lista, 300));
  EXPECT_TRUE(termina_na_distancia_de_hoje(lista, 286));
  EXPECT_TRUE(termina_na_distancia_de_hoje(lista, 314));
  EXPECT_FALSE(termina_na_distancia_de_hoje(lista, 315));
  EXPECT_FALSE(termina_na_distancia_de_hoje(lista, 360));
  EXPECT_FALSE(termina_na_distancia_de_hoje({}, 300));
  // An entry older than the others takes their place: what is left is the old one alone.
  const std::vector<DistanciaDesde> desordenada = ler_historico_de_distancias(
      "2026.06.01 12:00:00=360,2026.11.01 02:00:05=300,2020.01.01 00:00:00=0");
  EXPECT_FALSE(termina_na_distancia_de_hoje(desordenada, 300));
}

TEST(HistoricoDeDistancias, OrdemDosMomentosEmNumeros) {
  // Every field weighs less than the one before it, also past the calendar's ends.
  const DataHora em_ordem[] = {{-1, 12, 31, 23, 59, 59},   {0, 1, 1, 0, 0, 0},
                               {2026, 1, 31, 23, 59, 59},  {2026, 2, 1, 0, 0, 0},
                               {2026, 10, 14, 5, 20, 0},   {2026, 10, 14, 5, 20, 1},
                               {2026, 12, 31, 23, 59, 59}, {2027, 1, 1, 0, 0, 0}};
  for (std::size_t i = 1; i < std::size(em_ordem); ++i)
    EXPECT_LT(chave_do_momento(em_ordem[i - 1]), chave_do_momento(em_ordem[i])) << i;
}

// A server at GMT+3 until the night of 01/11/2026 and GMT+2 after, a computer at UTC−3: each
// moment moves by the distance of its own time, open and close apart.
TEST(HistoricoDeDistancias, CadaMomentoPelaDistanciaDoSeuTempo) {
  const std::vector<DistanciaDesde> historico =
      ler_historico_de_distancias("2026.06.01 12:00:00=360,2026.11.01 02:00:05=300");
  const MoverRelogio mover(historico);
  struct Caso {
    const char* linha;
    const char* abertura;
    const char* fechamento;
  } casos[] = {
      {"2026.10.14 05:20:00;2026.10.14 05:50:00", "2026.10.13 23:20:00", "2026.10.13 23:50:00"},
      {"2026.12.14 14:10:00;2026.12.15 01:18:00", "2026.12.14 09:10:00", "2026.12.14 20:18:00"},
      // Across the change; the first moment of an entry is already its own.
      {"2026.10.31 23:30:00;2026.11.01 02:30:00", "2026.10.31 17:30:00", "2026.10.31 21:30:00"},
      {"2026.11.01 02:00:04;2026.11.01 02:00:05", "2026.10.31 20:00:04", "2026.10.31 21:00:05"},
      {"2026.06.01 12:00:00;2026.06.01 13:00:00", "2026.06.01 06:00:00", "2026.06.01 07:00:00"},
      // Unreadable or off the calendar: as written.
      {"ontem;2026.13.01 10:00:00", "", "2026.13.01 10:00:00"},
  };
  std::string linhas;
  for (const Caso& c : casos)
    linhas += std::string("1;") + c.linha + ";EURUSD;buy;0.1;1;1;1;0;0;0;;;;;;;;;\n";
  // Out of order, so that the remembered stretch is left and found again.
  linhas = linhas.substr(linhas.find('\n') + 1) + linhas.substr(0, linhas.find('\n') + 1);
  std::vector<Operacao> ops(std::size(casos));
  bool antes = false;
  ASSERT_EQ(ler_linhas_de_posicoes(linhas, ops, mover, &antes), std::size(casos));
  for (std::size_t i = 0; i < std::size(casos); ++i) {
    const Caso& c = casos[(i + 1) % std::size(casos)];
    EXPECT_EQ(texto_do_momento(ops[i].abertura), c.abertura) << c.linha;
    EXPECT_EQ(texto_do_momento(ops[i].fechamento), c.fechamento) << c.linha;
  }
  EXPECT_FALSE(antes);

  // Before the first entry, the first entry's distance, and the reader says it met one.
  const std::string antigas =
      "1;2026.05.20 15:30:00;2026.05.20 16:00:00;EURUSD;buy;0.1;1;1;1;0;0;0;;;;;;;;;\n";
  ASSERT_EQ(ler_linhas_de_posicoes(antigas, ops, mover, &antes), 1u);
  EXPECT_EQ(texto_do_momento(ops[0].abertura), "2026.05.20 09:30:00");
  EXPECT_TRUE(antes);

  // A line that makes no record says nothing of how old the account is.
  antes = false;
  ASSERT_EQ(ler_linhas_de_posicoes("1;2026.05.20 15:30:00;2026.05.20 16:00:00;EURUSD;buy;0.1\n" +
                                       linhas.substr(0, linhas.find('\n') + 1),
                                   ops, mover, &antes),
            1u);
  EXPECT_FALSE(antes);

  // A plain count of minutes moves every moment alike, as before there was a history.
  antes = false;
  ASSERT_EQ(ler_linhas_de_posicoes(antigas, ops, -300, &antes), 1u);
  EXPECT_EQ(texto_do_momento(ops[0].abertura), "2026.05.20 10:30:00");
  EXPECT_FALSE(antes);
}

}  // namespace
}  // namespace vuro
