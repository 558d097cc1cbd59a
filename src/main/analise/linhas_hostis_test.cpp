// A positions file with four good lines and one whose date leaves the calendar, as written (a
// year of five digits, year 0, 29 February of 2025) or through the move to the computer's clock
// (an account file whose distance between the clocks is out of reach): the account page of the
// good lines, never a failure of the whole page.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "main/analise/analise.hpp"
#include "pasta_temporaria.hpp"

namespace vuro {
namespace {

namespace fs = std::filesystem;

// 2024-03-20 on the computer.
const Relogio RELOGIO{1710936000, "2024-03-20"};

std::size_t contar(const std::string& texto, std::string_view parte) {
  std::size_t n = 0;
  for (auto p = texto.find(parte); p != std::string::npos; p = texto.find(parte, p + 1)) ++n;
  return n;
}

TEST(LinhasHostis, UmaLinhaNuncaDerrubaAPagina) {
  struct Caso {
    const char* data;       // open and close of the fifth line
    const char* distancia;  // servidor_menos_local_min; nullptr: a chosen file, no account file
    bool movidas;           // the times went to the computer's clock
    const char* periodo;    // of the whole history
    std::size_t meses;      // month blocks of the calendar
  };
  constexpr const char* BONS = "13/03/2024 a 14/03/2024 · histórico inteiro";
  const Caso casos[] = {
      {"12024.03.13 10:00:00", nullptr, false, BONS, 7},
      {"12024.03.13 10:00:00", "-60", true, BONS, 7},
      {"99999.01.01 10:00:00", "300", true, BONS, 7},
      {"0000.06.15 10:00:00", nullptr, false, BONS, 7},
      // The move would leave the calendar: the moment stays as written, a day of the calendar.
      // The calendar ends on today's month all the same, and the history's span on its last day
      // up to today.
      {"9999.12.31 23:50:00", "-60", true, BONS, 7},
      {"0001.01.01 00:10:00", "60", true, "01/01/0001 a 14/03/2024 · histórico inteiro", 120},
      // Off the calendar as written, with distances no two clocks can have: read as unknown.
      // Their months are real ones, after today's, which the calendar does not reach.
      {"2025.02.29 10:00:00", "2147483647", false, BONS, 7},
      {"2025.04.31 10:00:00", "2147483647", false, BONS, 7},
      {"2025.04.31 10:00:00", "-2147483648", false, BONS, 7},
      {"2025.04.31 10:00:00", "-60", true, BONS, 7},
      {"2024.03.14 12:00:00", "1561", false, BONS, 7},
      // 26 hours is still a distance: every good line moves a day on.
      {"2024.03.14 12:00:00", "-1560", true, "14/03/2024 a 15/03/2024 · histórico inteiro", 7},
  };
  const std::string bons =
      teste::ler_arquivo(fs::path(VURO_DIR_DADOS) / "datas_hostis" / "posicoes.csv");
  ASSERT_FALSE(bons.empty());
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.data) + " " + (c.distancia ? c.distancia : "(arquivo)"));
    teste::PastaTemporaria app, pasta;
    teste::Ambiente amb;
    amb.definir("APPDATA", app.caminho().string());
    const std::string posicoes =
        bons + "5;" + c.data + ";" + c.data + ";EURUSD;buy;0.10;1.08;1.09;3.00;0;0;0;;;;;;;;;\n";
    std::string tipo = "arquivo", valor = (pasta / "posicoes.csv").string();
    if (c.distancia) {
      const fs::path monitor = pasta / "MQL5/Files/CadrixMonitor";
      teste::escrever_arquivo(monitor / "conta.csv",
                              std::string("campo;valor\nconta;77\nfuso_servidor_min;0\n"
                                          "servidor_menos_local_min;") +
                                  c.distancia + "\n");
      tipo = "pasta";
      valor = pasta.caminho().string();
      teste::escrever_arquivo(monitor / "posicoes.csv", posicoes);
    } else {
      teste::escrever_arquivo(valor, posicoes);
    }
    auto aberta = conta_aberta(tipo, valor);
    ASSERT_TRUE(std::holds_alternative<std::shared_ptr<const ContaPreparada>>(aberta));
    const auto conta = std::get<std::shared_ptr<const ContaPreparada>>(aberta);
    ASSERT_EQ(conta->conta().operacoes.size(), 5u);
    EXPECT_EQ(conta->conta().horarios_no_relogio_local, c.movidas);

    for (const std::int64_t dias : {0, 30}) {
      SCOPED_TRACE(dias);
      const ResultadoAnalise r = montar_analise(
          *conta, "conta", dias, "", "", OpcoesAnalise{false, VisoesDosDias::na_pagina}, RELOGIO);
      ASSERT_TRUE(r.ok) << r.erro;
      EXPECT_EQ(contar(r.html, "data-mes='"), c.meses);
      if (dias == 0) {
        EXPECT_EQ(r.n_manual, 5u);
        EXPECT_EQ(r.periodo, c.periodo);
      } else {
        EXPECT_EQ(r.periodo, "19/02/2024 a 20/03/2024 · último mês");
      }
    }
  }
}

}  // namespace
}  // namespace vuro
