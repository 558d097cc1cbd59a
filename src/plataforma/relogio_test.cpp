// The clock on every system.
#include "plataforma/relogio.hpp"

#include <gtest/gtest.h>

#include <string>

#include "plataforma/ambiente.hpp"

namespace vuro {
namespace {

// Run by CTest under faketime with the expected file time in VURO_AGORA_ESPERADO.
TEST(Relogio, RelogioFixadoDeFora) {
  auto esperado = variavel_de_ambiente("VURO_AGORA_ESPERADO");
  if (!esperado) GTEST_SKIP() << "só sob faketime";
  std::uint64_t agora = agora_em_tempo_de_arquivo();
  std::uint64_t alvo = std::stoull(*esperado);
  EXPECT_GE(agora, alvo);
  EXPECT_LT(agora, alvo + 60 * UNIDADES_POR_SEGUNDO);
}

// The changes of a zone over a span: each to its second, also two in one day (that do not come
// back to the offset of its start), and none past the span's end.
TEST(Relogio, MudancasDoFusoAoSegundo) {
  const std::int64_t dia = 1'700'000'000;  // a UTC second
  const auto zona = [&](std::int64_t t) -> std::int32_t {
    if (t < dia + 3600) return -180;
    if (t < dia + 7200 + 17) return -120;  // two changes within the same day
    if (t < dia + 90 * 86400 + 5) return -60;
    return 60;
  };
  EXPECT_EQ(sondar_fusos(dia - 86400 * 3, dia + 100 * 86400, zona),
            (std::vector<FusoLocalDesde>{{dia - 86400 * 3, -180},
                                         {dia + 3600, -120},
                                         {dia + 7217, -60},
                                         {dia + 90 * 86400 + 5, 60}}));
  EXPECT_EQ(sondar_fusos(dia - 10, dia + 10, zona),
            (std::vector<FusoLocalDesde>{{dia - 10, -180}}));
  // A span of 25 years asks the zone some 9,000 times, not once a minute.
  std::size_t perguntas = 0;
  sondar_fusos(dia - 25 * 31'556'952LL, dia, [&](std::int64_t t) {
    ++perguntas;
    return zona(t);
  });
  EXPECT_LT(perguntas, 10'000u);
}

}  // namespace
}  // namespace vuro
