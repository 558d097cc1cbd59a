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

}  // namespace
}  // namespace vuro
