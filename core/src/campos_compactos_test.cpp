#include "campos_compactos.hpp"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "datas.hpp"

namespace vuro {
namespace {

// Whatever the date reader answers, the kept moment answers the same: the monitors' layout,
// other layouts it accepts, fields too wide for the packed form, and texts that do not read.
TEST(Momento, GuardaOQueALeituraDaDataResponde) {
  for (const char* texto :
       {"2024.03.15 10:05:30", "2024-03-15 10:05:30", " 2024.3.5 7:08 ", "0000.00.00 00:00:00",
        "9999.99.99 99:99:99", "-12.1.1 0:0", "2024.4000000000.01 10:00:00",
        "2024.03.15 10:05:4294967295", "2147483647.12.31 23:59:59", "-2147483648.1.1 0:0:0",
        "8388607.1.1 0:0", "-8388609.1.1 0:0", "2024.03.15", "ontem", "", "2024.13.45 25:61"}) {
    SCOPED_TRACE(texto);
    const Momento m(texto);
    EXPECT_EQ(m.lido(), ler_data_hora(texto));
    EXPECT_EQ(m.legivel(), ler_data_hora(texto).has_value());
    // Copies and moves keep it (a wide one lives in a block of its own).
    Momento copia = m;
    EXPECT_EQ(copia.lido(), m.lido());
    Momento movido = std::move(copia);
    EXPECT_EQ(movido.lido(), m.lido());
    movido = m;
    movido = movido;
    EXPECT_EQ(movido.lido(), m.lido());
  }
  EXPECT_EQ(texto_do_momento(Momento("2024.3.5 7:08")), "2024.03.05 07:08:00");
  EXPECT_EQ(texto_do_momento(Momento("lixo")), "");
}

// Records of one reading share each distinct text, and a text outlives the records that made it.
TEST(Texto, RepetidosGuardadosUmaVez) {
  std::vector<Texto> guardados;
  {
    TextosRepetidos textos;
    for (int i = 0; i < 1000; ++i) guardados.push_back(textos.de(i % 2 ? "EURUSD" : "WIN$N"));
    EXPECT_EQ(textos.de("EURUSD").vista().data(), guardados[1].vista().data());
    EXPECT_TRUE(textos.de("").empty());
  }
  EXPECT_EQ(guardados[998], "WIN$N");
  EXPECT_EQ(guardados[999], "EURUSD");
  EXPECT_EQ(guardados[3].vista().data(), guardados[5].vista().data());
  // Copies made and dropped on several threads at once leave the text whole.
  std::vector<std::thread> linhas;
  for (int t = 0; t < 4; ++t)
    linhas.emplace_back([&guardados] {
      for (int i = 0; i < 10000; ++i) {
        Texto copia = guardados[static_cast<std::size_t>(i % 1000)];
        if (copia.size() != 6 && copia.size() != 5) std::abort();
      }
    });
  for (auto& l : linhas) l.join();
  guardados.resize(2);
  EXPECT_EQ(guardados[1], "EURUSD");
  Texto t;
  t = std::string("sell");
  EXPECT_EQ(t, "sell");
  t.clear();
  EXPECT_TRUE(t.empty());
  EXPECT_EQ(t, "");
}

}  // namespace
}  // namespace vuro
