// With the broker's server 5 h ahead of the computer and both offsets in the account file, a
// trader's day is the computer's day: the trades of last night (the server's early morning) are
// yesterday's everywhere the page and the exports file them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "conta_da_pasta.hpp"
#include "fuso_do_teste.hpp"
#include "main/analise/analise.hpp"
#include "main/analise/ativo.hpp"
#include "main/exportacao/relatorio.hpp"
#include "metricas/metricas.hpp"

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

using teste::ContaDaPasta;

class DiaDoTrader : public ContaDaPasta {
 protected:
  DiaDoTrader() : ContaDaPasta("fuso5h") {}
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

std::size_t vezes(std::string_view texto, std::string_view trecho) {
  std::size_t n = 0;
  for (std::size_t i = texto.find(trecho); i != std::string_view::npos;
       i = texto.find(trecho, i + trecho.size()))
    ++n;
  return n;
}

// A server at GMT+3 until the night of 01/11/2026 and GMT+2 after, a computer at UTC−3 with no
// summer time: the account file says 300 today, and the monitor's history of the distance says
// 360 from 01/06 (when it began keeping it) to that night. The computer's zone finds each moment
// in UTC: the tests run in it where the environment chooses the zone.
class HorarioDeVerao : public ContaDaPasta {
 protected:
  HorarioDeVerao() : ContaDaPasta("fuso_verao") {}
  teste::FusoDoTeste fuso{teste::SAO_PAULO};
  static constexpr bool NO_FUSO = teste::FusoDoTeste::escolhido_pelo_ambiente();
};

// Summer trades on the trader's clock in the lists, the calendar, the hour table and the
// sessions; winter trades as before; the trades from before the monitor kept the distance moved
// by its first one, and the page says so once.
TEST_F(HorarioDeVerao, CadaOperacaoPelaDistanciaDoSeuTempo) {
  auto conta = abrir();
  EXPECT_EQ(conta->indice().dias,
            (std::vector<std::string>{"2026-05-20", "2026-09-19", "2026-10-13", "2026-10-15",
                                      "2026-10-31", "2026-12-14"}));
  struct Caso {
    const char* dia;
    std::vector<const char*> horas;
    // The session and the time that really passed, known where the test chose the computer's
    // zone: elsewhere the system's zone is not the one the account file notes, and the server's
    // offset of today places them.
    std::vector<const char*> no_fuso = {};
  } casos[] = {
      {"2026-05-20", {">09:30<"}},                        // before 01/06: by the first, 360
      {"2026-09-19", {">22:30<"}},                        // server 20/09 04:30
      {"2026-10-13", {">23:20<", "Ásia"}},                // server 14/10 05:20
      {"2026-10-15", {">09:30<"}, {"Europa · 04h–10h"}},  // 12:30 UTC
      {"2026-10-31", {">17:30<"}, {"240 min"}},           // closed after the change
      {"2026-12-14", {">09:10<", ">20:18<"}},             // winter: as today
  };
  for (const Caso& c : casos) {
    const ConteudoDoDia dia = conteudo_do_dia(*conta, "conta", 0, "", "", c.dia, RELOGIO);
    ASSERT_TRUE(dia.ok) << dia.erro;
    for (const char* trecho : c.horas)
      EXPECT_NE(dia.visao.find(trecho), std::string::npos) << c.dia << trecho;
    if (NO_FUSO) {
      for (const char* trecho : c.no_fuso)
        EXPECT_NE(dia.visao.find(trecho), std::string::npos) << c.dia << trecho;
    }
    EXPECT_EQ(dia.visao.find("outro-dia"), std::string::npos) << c.dia;
  }
  // 15:30 on the server in summer was 12:30 UTC: Europe, not the Americas of today's distance.
  if (NO_FUSO)
    EXPECT_EQ(
        conteudo_do_dia(*conta, "conta", 0, "", "", "2026-10-15", RELOGIO).visao.find("Américas"),
        std::string::npos);

  const Metricas m = calcular_metricas(conta->todas(), 0);
  std::vector<std::uint32_t> horas;
  for (const auto& [hora, grupo] : m.por_hora) horas.push_back(hora);
  EXPECT_EQ(horas, (std::vector<std::uint32_t>{9, 17, 20, 22, 23}));

  const ResultadoAnalise pagina = montar_analise(
      *conta, "conta", 0, "", "", OpcoesAnalise{true, VisoesDosDias::na_pagina}, RELOGIO);
  ASSERT_TRUE(pagina.ok) << pagina.erro;
  EXPECT_EQ(pagina.periodo,
            "20/05/2026 a 14/12/2026 · histórico inteiro · dados até 15/12/2026 20:55");
  for (const std::string& texto : {pagina.html, pagina.relatorio}) {
    EXPECT_EQ(vezes(texto, "As operações de antes de 01/06/2026 (quando o CadrixMonitor começou"),
              1u);
    EXPECT_EQ(vezes(texto, "A diferença entre os dois relógios já mudou"), 1u);
  }
}

// The history says which distance held when; without one that reads, every moment moves by
// today's distance, as it did before the monitors kept it. Also a computer that changes to
// summer time while the server does not (server at GMT+2, computer at UTC−3 and UTC−2 from 04/10).
TEST_F(HorarioDeVerao, HistoricoDoArquivoDaConta) {
  const std::string original = ler(conta_csv());
  const std::string linha =
      "servidor_menos_local_historico;2026.06.01 12:00:00=360,2026.11.01 02:00:05=300\n";
  ASSERT_NE(original.find(linha), std::string::npos);
  const std::vector<std::string> por_hoje = {"2026-05-20", "2026-09-19", "2026-10-14",
                                             "2026-10-15", "2026-10-31", "2026-12-14"};
  // Each account file of its own size, so that no two are taken for the same.
  struct Caso {
    std::string historico;
    std::string hoje;
    std::vector<std::string> dias;
    std::vector<std::pair<std::string, std::string>> horas;  // trades on the trader's clock
    bool com_nota;
  } casos[] = {
      {"", "300", por_hoje, {{"2026-10-14", ">00:20<"}}, false},
      {"servidor_menos_local_historico;ontem=360,2026.11.01 02:00:05=9999\n",
       "300",
       por_hoje,
       {{"2026-10-14", ">00:20<"}},
       false},
      {"servidor_menos_local_historico;2026.01.01 00:00:00=360,2026.11.01 02:00:05=300,\n",
       "300",
       {"2026-05-20", "2026-09-19", "2026-10-13", "2026-10-15", "2026-10-31", "2026-12-14"},
       {{"2026-10-13", ">23:20<"}, {"2026-05-20", ">09:30<"}},
       false},
      // The computer's own summer time: 20/09 04:30 on the server was 23:30 of the 19th for the
      // trader (five hours apart then, four today), 14/10 05:20 was 01:20.
      {"servidor_menos_local_historico;2026.06.01 12:00:00=300,2026.10.04 05:00:07=240\n",
       "240",
       por_hoje,
       {{"2026-09-19", ">23:30<"}, {"2026-10-14", ">01:20<"}},
       true},
      // An entry later than the file itself is damage: a list of it alone is no list.
      {"servidor_menos_local_historico;2099.01.01 00:00:00=300\n",
       "300",
       por_hoje,
       {{"2026-10-14", ">00:20<"}},
       false},
      // A list whose newest distance is not today's is damage: today's moves every moment. Here
      // an old entry at the end took the place of all the others.
      {"servidor_menos_local_historico;2026.06.01 12:00:00=360,2026.11.01 02:00:05=300,"
       "2020.01.01 00:00:00=0\n",
       "300",
       por_hoje,
       {{"2026-10-14", ">00:20<"}, {"2026-12-14", ">09:10<"}},
       false},
      {"servidor_menos_local_historico;2026.06.01 12:00:00=360,2026.11.01 02:00:05=300\n",
       "+360",
       {"2026-05-20", "2026-09-19", "2026-10-13", "2026-10-15", "2026-10-31", "2026-12-14"},
       {{"2026-12-14", ">08:10<"}},
       false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.historico);
    std::string texto = original;
    texto.replace(texto.find(linha), linha.size(), c.historico);
    texto.replace(texto.find("servidor_menos_local_min;300"), 28,
                  "servidor_menos_local_min;" + c.hoje);
    std::ofstream(conta_csv(), std::ios::binary | std::ios::trunc) << texto;
    auto conta = abrir();
    EXPECT_EQ(conta->indice().dias, c.dias);
    for (const auto& [dia, hora] : c.horas) {
      const ConteudoDoDia conteudo = conteudo_do_dia(*conta, "conta", 0, "", "", dia, RELOGIO);
      ASSERT_TRUE(conteudo.ok) << conteudo.erro;
      EXPECT_NE(conteudo.visao.find(hora), std::string::npos) << dia << hora;
    }
    const ResultadoAnalise pagina = montar_analise(
        *conta, "conta", 0, "", "", OpcoesAnalise{false, VisoesDosDias::na_pagina}, RELOGIO);
    ASSERT_TRUE(pagina.ok) << pagina.erro;
    EXPECT_EQ(vezes(pagina.html, "As operações de antes de"), c.com_nota ? 1u : 0u);
  }
}

// The note on the trades from before the monitor kept the distances is said where the page
// shows some of them: not on the last month, nor from June on, nor on a day after the list began.
TEST_F(HorarioDeVerao, NotaDasAntigasSoOndeElasAparecem) {
  auto conta = abrir();
  const char* NOTA = "As operações de antes de 01/06/2026";
  struct Caso {
    std::int64_t dias;
    const char* de;
    const char* ate;
    bool com_nota;
  } casos[] = {
      {0, "", "", true},
      {30, "", "", false},
      {0, "2026-06-01", "2026-12-15", false},
      {0, "2026-05-01", "2026-06-30", true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::to_string(c.dias) + c.de + c.ate);
    const ResultadoAnalise pagina =
        montar_analise(*conta, "conta", c.dias, c.de, c.ate,
                       OpcoesAnalise{true, VisoesDosDias::na_pagina}, RELOGIO);
    ASSERT_TRUE(pagina.ok) << pagina.erro;
    EXPECT_EQ(vezes(pagina.html, NOTA), c.com_nota ? 1u : 0u);
    EXPECT_EQ(vezes(pagina.relatorio, NOTA), c.com_nota ? 1u : 0u);
  }
  // The asset view and the exported reports, the same way.
  auto carregada = carregar_conta("pasta", pasta.caminho().string());
  ASSERT_TRUE(std::holds_alternative<ContaCarregada>(carregada));
  const ContaCarregada& lida = std::get<ContaCarregada>(carregada);
  EXPECT_EQ(vezes(montar_ativo(lida, "EURUSD", "2026-06-01", "2026-12-15").html, NOTA), 0u);
  EXPECT_EQ(vezes(montar_ativo(lida, "EURUSD", "2026-05-01", "2026-12-15").html, NOTA), 1u);
  for (const auto& [dia, com_nota] : {std::pair{"2026-12-14", false}, {"2026-05-20", true}}) {
    const RecorteOuErro recorte = montar_recorte(lida, "dia", dia, "", "");
    ASSERT_TRUE(std::holds_alternative<RelatorioDoRecorte>(recorte));
    EXPECT_EQ(
        std::get<RelatorioDoRecorte>(recorte).contexto.fuso.dia_da_primeira_distancia.has_value(),
        com_nota)
        << dia;
  }
}

}  // namespace
}  // namespace vuro
