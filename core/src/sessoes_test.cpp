#include "sessoes.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "metricas/metricas.hpp"

namespace vuro {
namespace {

TEST(FusoDaConta, ChavesDoArquivoDaConta) {
  struct Caso {
    std::optional<std::string_view> local, servidor;
    FusoConta esperado;
  };
  const Caso casos[] = {
      {"-180", "+120", {-180, 120, true, true}},
      {std::nullopt, "0", {0, 0, false, true}},
      {"60", "", {60, 0, true, false}},
      {"60", "1.5", {60, 0, true, false}},
      {"2147483648", " 60", {0, 0, false, false}},
      // Two clocks are at most 26 hours apart: anything further is unknown.
      {"1560", "-1560", {1560, -1560, true, true}},
      {"1561", "-1561", {0, 0, false, false}},
      {"2147483647", "-2147483648", {0, 0, false, false}},
  };
  for (const Caso& c : casos) EXPECT_EQ(fuso_da_conta(c.local, c.servidor), c.esperado);

  const std::map<std::string, std::string> campos = {{"fuso_servidor_min", "180"},
                                                     {"saldo", "1000"}};
  EXPECT_EQ(fuso_da_conta(campos), (FusoConta{0, 180, false, true}));
}

TEST(SessaoDaHora, TabelaDeCasos) {
  struct Caso {
    std::int32_t fuso;
    std::uint32_t hora;
    Sessao esperado;
  };
  const Caso casos[] = {
      {180, 10, Sessao::Europa},     // 07:00 UTC
      {180, 1, Sessao::Asia},        // 22:00 UTC the day before
      {180, 16, Sessao::Americas},   // 13:00 UTC
      {-180, 20, Sessao::Asia},      // 23:00 UTC
      {-180, 18, Sessao::Americas},  // 21:00 UTC
      {90, 8, Sessao::Asia},         // 06:30 UTC
      {0, 24, Sessao::Asia},         // wraps like any other hour
      {0, 31, Sessao::Europa},
      // Hours far beyond the day, from unchecked texts: no overflow, still a session.
      {0, 4294967295u, Sessao::Americas},        // 4294967295 × 60 minutes is 15:00 UTC
      {INT32_MIN, 0, Sessao::Asia},              // 02:00 UTC
      {INT32_MAX, 4294967295u, Sessao::Europa},  // 12:00 UTC
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::to_string(c.fuso) + " " + std::to_string(c.hora));
    EXPECT_EQ(sessao_da_hora(c.fuso, true, c.hora), c.esperado);
  }
  EXPECT_EQ(sessao_da_hora(180, false, 10), Sessao::Nenhuma);
  EXPECT_EQ(static_cast<int>(Sessao::Nenhuma), 255);
}

TEST(ResumoPorSessao, SomaPorHoraEDescartaSessoesVazias) {
  Metricas m;
  m.por_hora[2] = {3, -10, 1};   // Ásia with offset 0
  m.por_hora[23] = {1, 4, 1};    // Ásia
  m.por_hora[15] = {2, 7.5, 2};  // Américas
  std::vector<ResumoSessao> r = resumo_por_sessao(m, 0, true);
  EXPECT_EQ(r,
            (std::vector<ResumoSessao>{{Sessao::Asia, 4, -6, 2}, {Sessao::Americas, 2, 7.5, 2}}));

  EXPECT_TRUE(resumo_por_sessao(m, 0, false).empty());
  m.por_hora.erase(15);
  EXPECT_TRUE(resumo_por_sessao(m, 0, true).empty());  // one session compares nothing
  EXPECT_TRUE(resumo_por_sessao(Metricas{}, 0, true).empty());
}

}  // namespace
}  // namespace vuro
