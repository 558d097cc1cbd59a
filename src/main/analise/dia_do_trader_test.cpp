// With the broker's server 5 h ahead of the computer and both offsets in the account file, a
// trader's day is the computer's day: the trades of last night (the server's early morning) are
// yesterday's everywhere the page and the exports file them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "main/analise/analise.hpp"
#include "main/exportacao/relatorio.hpp"
#include "metricas/metricas.hpp"
#include "pasta_temporaria.hpp"

namespace vuro {
namespace {

namespace fs = std::filesystem;

// 2026-12-15 21:00 on the computer (UTC−3): 2026-12-16 00:00 UTC.
const Relogio RELOGIO{1797379200, "2026-12-15"};

std::string ler(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

class DiaDoTrader : public ::testing::Test {
 protected:
  void SetUp() override {
    amb.definir("APPDATA", app.caminho().string());
    const fs::path origem = fs::path(VURO_DIR_DADOS) / "fuso5h";
    fs::copy(origem, pasta.caminho(), fs::copy_options::recursive);
  }
  fs::path conta_csv() const { return pasta / "MQL5/Files/CadrixMonitor/conta.csv"; }
  std::shared_ptr<const ContaPreparada> abrir() {
    auto aberta = conta_aberta("pasta", pasta.caminho().string());
    EXPECT_TRUE(std::holds_alternative<std::shared_ptr<const ContaPreparada>>(aberta));
    return std::get<std::shared_ptr<const ContaPreparada>>(aberta);
  }
  teste::PastaTemporaria app, pasta;
  teste::Ambiente amb;
};

// "Hoje" holds the trader's four operations of today; the two of last night (after midnight on
// the server) are yesterday's in the calendar, the day lists, the cut, the weekday and hour
// tables and the day's report.
TEST_F(DiaDoTrader, DiasDoRelogioDoComputador) {
  auto conta = abrir();
  EXPECT_EQ(conta->indice().dias, (std::vector<std::string>{"2026-12-14", "2026-12-15"}));

  const ResultadoAnalise hoje = montar_analise(
      *conta, "conta", 1, "", "", OpcoesAnalise{true, VisoesDosDias::na_pagina}, RELOGIO);
  ASSERT_TRUE(hoje.ok) << hoje.erro;
  EXPECT_EQ(hoje.n_manual, 4u);
  EXPECT_EQ(hoje.periodo, "15/12/2026 · hoje · dados até 15/12/2026 20:55");
  EXPECT_NE(hoje.html.find("USD −127,95"), std::string::npos);
  EXPECT_EQ(hoje.html.find("−152,15"), std::string::npos);
  EXPECT_EQ(hoje.html.find("(aberta 14/12)"), std::string::npos);

  // A day asked on its own: the same operations, the same times.
  const ConteudoDoDia dia15 = conteudo_do_dia(*conta, "conta", 0, "", "", "2026-12-15", RELOGIO);
  ASSERT_TRUE(dia15.ok) << dia15.erro;
  EXPECT_NE(dia15.visao.find("USD −127,95"), std::string::npos);
  for (const char* hora : {"09:05", "10:40", "13:15", "16:50"})
    EXPECT_NE(dia15.visao.find(std::string(">") + hora + "<"), std::string::npos) << hora;
  for (const char* fora : {"18:25", "20:18", "aberta 14/12"})
    EXPECT_EQ(dia15.visao.find(fora), std::string::npos) << fora;
  const ConteudoDoDia dia14 = conteudo_do_dia(*conta, "conta", 0, "", "", "2026-12-14", RELOGIO);
  ASSERT_TRUE(dia14.ok) << dia14.erro;
  EXPECT_NE(dia14.visao.find("USD −179,95"), std::string::npos);
  for (const char* hora : {">18:25<", ">20:18<"})
    EXPECT_NE(dia14.visao.find(hora), std::string::npos) << hora;
  // 20:18 on the computer (UTC−3) is 23:18 UTC: the Asian session, shown in the computer's hours.
  EXPECT_NE(dia14.visao.find("Ásia · 19h–04h"), std::string::npos);

  // The weekday and hour tables file each operation on the clock the calendar uses.
  const Metricas m = calcular_metricas(conta->todas(), 0);
  EXPECT_EQ(m.dias.at("2026-12-14").n, 4u);
  EXPECT_EQ(m.dias.at("2026-12-15").n, 4u);
  EXPECT_EQ(m.por_dia_semana[0].n, 4u);  // Monday, the 14th
  EXPECT_EQ(m.por_dia_semana[1].n, 4u);  // Tuesday, the 15th
  std::vector<std::uint32_t> horas;
  for (const auto& [hora, grupo] : m.por_hora) horas.push_back(hora);
  EXPECT_EQ(horas, (std::vector<std::uint32_t>{9, 10, 13, 15, 16, 18, 20}));

  // The day's report, as the export builds it.
  auto carregada = carregar_conta("pasta", pasta.caminho().string());
  ASSERT_TRUE(std::holds_alternative<ContaCarregada>(carregada));
  const RecorteOuErro recorte =
      montar_recorte(std::get<ContaCarregada>(carregada), "dia", "2026-12-15", "", "");
  ASSERT_TRUE(std::holds_alternative<RelatorioDoRecorte>(recorte));
  EXPECT_EQ(std::get<RelatorioDoRecorte>(recorte).metricas.n, 4u);
  EXPECT_NEAR(std::get<RelatorioDoRecorte>(recorte).metricas.resultado, -127.95, 1e-9);
}

// Without the computer's offset nothing moves: days and times stay the server's, and the page
// and the report say so.
TEST_F(DiaDoTrader, SemOFusoDoComputadorFicaNoServidor) {
  std::string texto = ler(conta_csv());
  texto.erase(texto.find("servidor_menos_local_min;300\n"), 29);
  std::ofstream(conta_csv(), std::ios::binary) << texto;
  auto conta = abrir();
  EXPECT_EQ(conta->indice().dias, (std::vector<std::string>{"2026-12-14", "2026-12-15"}));
  const ResultadoAnalise hoje = montar_analise(
      *conta, "conta", 1, "", "", OpcoesAnalise{true, VisoesDosDias::na_pagina}, RELOGIO);
  ASSERT_TRUE(hoje.ok) << hoje.erro;
  EXPECT_EQ(hoje.n_manual, 6u);
  EXPECT_NE(hoje.html.find("USD −152,15"), std::string::npos);
  EXPECT_NE(hoje.html.find("Horários no relógio do servidor da corretora"), std::string::npos);
  EXPECT_NE(hoje.relatorio.find("Horários e dias no relógio do servidor da corretora"),
            std::string::npos);
  EXPECT_EQ(hoje.relatorio.find("relógio do seu computador"), std::string::npos);
}

}  // namespace
}  // namespace vuro
