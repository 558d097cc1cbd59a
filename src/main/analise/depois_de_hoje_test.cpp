// Operations dated after today (a wrong clock or a wrong file): "Hoje" and every window of days
// end today, the calendar's months end at the current one, and the page says in one sentence
// how many there are and the farthest day. Tomorrow is still today: a broker server's clock
// some hours ahead already writes it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "main/analise/analise.hpp"
#include "main/analise/ativo.hpp"
#include "main/analise/desempenho.hpp"
#include "main/analise/memoria.hpp"
#include "pasta_temporaria.hpp"

namespace vuro {
namespace {

namespace fs = std::filesystem;

std::size_t contar(const std::string& texto, std::string_view parte) {
  std::size_t n = 0;
  for (auto p = texto.find(parte); p != std::string::npos; p = texto.find(parte, p + 1)) ++n;
  return n;
}

std::string ultimo_mes(const std::string& html) {
  const std::string marca = "data-mes='";
  const std::size_t p = html.rfind(marca);
  return p == std::string::npos ? std::string() : html.substr(p + marca.size(), 7);
}

// Four operations: 10/03/2026, 30/11/2026, 14/12/2026 and 16/12/2026.
const std::string BONS =
    teste::ler_arquivo(fs::path(VURO_DIR_DADOS) / "depois_de_hoje" / "posicoes.csv");

std::string linha(std::string_view dia) {
  return "9;" + std::string(dia) + " 10:00:00;" + std::string(dia) +
         " 11:00:00;EURUSD;buy;0.10;1.08000;1.08200;2.00;0;0;0;;1.07900;1.07900;100000;;0;0;"
         "1000.00;0\n";
}

TEST(DepoisDeHoje, JanelasECalendarioAcabamHoje) {
  constexpr std::string_view NADA = "data depois de hoje";
  struct Caso {
    const char* nome;
    Relogio relogio;
    std::vector<const char*> a_mais;  // days of the lines after the four
    std::uint64_t hoje, semana, mes, historico;
    std::string_view nota;  // in every view; NADA: no sentence
    const char* ultimo_mes;
    std::size_t meses;
  };
  const Relogio DIA_16{1797422400, "2026-12-16"};
  const Relogio DIA_31{1798718400, "2026-12-31"};
  const Caso casos[] = {
      {"nenhuma", DIA_16, {}, 1, 2, 3, 4, NADA, "2026-12", 16},
      {"amanhã", DIA_16, {"2026.12.17"}, 2, 3, 4, 5, NADA, "2026-12", 16},
      {"ano que vem",
       DIA_16,
       {"2027.06.01"},
       1,
       2,
       3,
       5,
       "<b>1 operação tem data depois de hoje</b> (em 01/06/2027) e conta só no histórico "
       "inteiro: um relógio ou o arquivo de operações está errado.",
       "2026-12",
       16},
      {"9999",
       DIA_16,
       {"9999.12.31"},
       1,
       2,
       3,
       5,
       "<b>1 operação tem data depois de hoje</b> (em 31/12/9999) e conta só no histórico "
       "inteiro: um relógio ou o arquivo de operações está errado.",
       "2026-12",
       16},
      {"as três",
       DIA_16,
       {"9999.12.31", "2026.12.17", "2027.06.01"},
       2,
       3,
       4,
       7,
       "<b>2 operações têm data depois de hoje</b> (a mais distante, 31/12/9999) e contam só "
       "no histórico inteiro: um relógio ou o arquivo de operações está errado.",
       "2026-12",
       16},
      // On a month's last day, tomorrow's operation brings the next month into the calendar.
      {"amanhã no mês seguinte", DIA_31, {"2027.01.01"}, 1, 1, 3, 5, NADA, "2027-01", 17},
      {"depois de amanhã no mês seguinte",
       DIA_31,
       {"2027.01.02"},
       0,
       0,
       2,
       5,
       "<b>1 operação tem data depois de hoje</b> (em 02/01/2027)",
       "2026-12",
       16},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    teste::PastaTemporaria app;
    teste::Ambiente amb;
    amb.definir("APPDATA", app.caminho().string());
    std::string texto = BONS;
    for (const char* dia : c.a_mais) texto += linha(dia);
    const ContaOuErro lida = conta_do_texto("posicoes.csv", texto);
    ASSERT_TRUE(std::holds_alternative<ContaCarregada>(lida));
    const ContaCarregada& conta = std::get<ContaCarregada>(lida);
    const std::pair<std::int64_t, std::uint64_t> janelas[] = {
        {1, c.hoje}, {7, c.semana}, {30, c.mes}, {0, c.historico}};
    for (const auto& [dias, n] : janelas) {
      SCOPED_TRACE(dias);
      const ResultadoAnalise r = montar_analise(conta, "conta", dias, "", "", false, c.relogio);
      ASSERT_TRUE(r.ok) << r.erro;
      EXPECT_EQ(r.n_manual, n);
      if (c.nota == NADA)
        EXPECT_EQ(r.nota.find(NADA), std::string::npos) << r.nota;
      else
        EXPECT_NE(r.nota.find(c.nota), std::string::npos) << r.nota;
      // The real months keep their place: the first one's, six months before, to today's.
      EXPECT_EQ(ultimo_mes(r.html), c.ultimo_mes);
      EXPECT_EQ(contar(r.html, "data-mes='"), c.meses);
      EXPECT_NE(r.html.find("data-mes='2026-03'"), std::string::npos);
    }
  }
}

// The whole history counts the operations dated after today, but the notes that compare its
// latest months with the ones before still end today.
TEST(DepoisDeHoje, ComparacaoDoHistoricoAcabaHoje) {
  std::string texto = BONS.substr(0, BONS.find('\n') + 1);
  int id = 100;
  auto operacao = [&](std::string dia, double lucro) {
    texto += std::to_string(++id) + ";" + dia + " 10:00:00;" + dia +
             " 11:00:00;EURUSD;buy;0.10;1.08000;1.08200;" + std::to_string(lucro) +
             ";0;0;0;;1.07900;1.07900;100000;;0;0;1000.00;0\n";
  };
  // Earlier a win in four, in the last three months three in four.
  for (int i = 0; i < 40; ++i)
    operacao("2026.07." + std::string(i % 28 < 9 ? "0" : "") + std::to_string(i % 28 + 1),
             i % 4 == 0 ? 10 : -10);
  for (int i = 0; i < 40; ++i)
    operacao("2026.11." + std::string(i % 28 < 9 ? "0" : "") + std::to_string(i % 28 + 1),
             i % 4 == 0 ? -10 : 10);
  const Relogio relogio{1797422400, "2026-12-16"};
  std::vector<std::string> paginas;
  for (const std::string& a_mais : {std::string(), linha("9999.12.31")}) {
    teste::PastaTemporaria app;
    teste::Ambiente amb;
    amb.definir("APPDATA", app.caminho().string());
    const ContaOuErro lida = conta_do_texto("posicoes.csv", texto + a_mais);
    ASSERT_TRUE(std::holds_alternative<ContaCarregada>(lida));
    const ResultadoAnalise r =
        montar_analise(std::get<ContaCarregada>(lida), "conta", 0, "", "", false, relogio);
    ASSERT_TRUE(r.ok) << r.erro;
    paginas.push_back(r.html);
  }
  EXPECT_EQ(contar(paginas[0], "nos últimos 3 meses"), contar(paginas[1], "nos últimos 3 meses"));
  EXPECT_GT(contar(paginas[1], "nos últimos 3 meses"), 0u);
}

// Three operations a day from 10/09/2026 to today, 16/12/2026, seven on its last three days (a
// week of more than 20): each with a stop kept and a risk of US$ 10, but the one 99 before the
// newest, which entered without a stop. A day in three loses 30 in three losses in a row.
std::string historico_de_habitos() {
  std::string texto = BONS.substr(0, BONS.find('\n') + 1);
  std::vector<std::string> linhas;
  const DataHora primeiro{2026, 9, 10, 0, 0, 0};
  for (int d = 0; d < 98; ++d) {
    std::string dia = texto_do_dia(dia_para_data(dias_desde_1970(primeiro) + d));
    std::replace(dia.begin(), dia.end(), '-', '.');
    const int n = d < 95 ? 3 : 7;
    for (int j = 0; j < n; ++j) {
      const int tipo = d < 95 ? d % 3 : 2;
      const double lucro = tipo == 0 ? -10 : tipo == 1 ? (j == n - 1 ? 40 : -10) : 10;
      const std::string hora = (j < 10 ? "0" : "") + std::to_string(j) + ":";
      linhas.push_back(std::to_string(linhas.size() + 1) + ";" + dia + " 1" + hora + "00:00;" +
                       dia + " 1" + hora + "30:00;EURUSD;buy;0.10;1.08000;1.08100;" +
                       std::to_string(lucro) + ";0;0;0;;1.07900;1.07900;100000;;0;0;1000.00;0\n");
    }
  }
  // No stop: every streak of the kinds of stop and risk begins after it.
  std::string& sem_stop = linhas[linhas.size() - 99];
  const std::size_t sl = sem_stop.find(";1.07900;1.07900;");
  sem_stop.replace(sl, 17, ";;;");
  for (const std::string& l : linhas) texto += l;
  return texto;
}

// Milestones count streaks back from the newest operation and weeks back from it; the weekly
// memory closes the weeks before the newest one. None of them reads a day after today, in any
// view: two lines dated after it leave the files they write and every view but the whole
// history as they were. A period or a comparison that reaches past today ends today.
TEST(DepoisDeHoje, MarcosMemoriaPeriodosEComparacaoAcabamHoje) {
  const Relogio relogio{1797422400, "2026-12-16"};
  const std::string texto = historico_de_habitos();
  const std::string depois = linha("2027.06.01") + linha("9999.12.31");
  struct Visao {
    const char* nome;
    std::int64_t dias;
    const char* de;
    const char* ate;
  };
  const Visao visoes[] = {{"histórico inteiro", 0, "", ""},
                          {"30 dias", 30, "", ""},
                          {"14 dias", 14, "", ""},
                          {"período além de hoje", 0, "2026-11-01", "2027-12-31"}};
  const std::string aviso =
      "<b>2 operações têm data depois de hoje</b> (a mais distante, 31/12/9999) e contam só no "
      "histórico inteiro: um relógio ou o arquivo de operações está errado.";
  for (const Visao& v : visoes) {
    SCOPED_TRACE(v.nome);
    std::map<std::string, std::string> arquivos[2];
    ResultadoAnalise r[2];
    for (int com : {0, 1}) {
      teste::PastaTemporaria app;
      teste::Ambiente amb;
      amb.definir("APPDATA", app.caminho().string());
      const ContaOuErro lida = conta_do_texto("posicoes.csv", com ? texto + depois : texto);
      ASSERT_TRUE(std::holds_alternative<ContaCarregada>(lida));
      // As the program's window asks for it: the days come on demand.
      const ContaPreparada preparada{std::get<ContaCarregada>(lida)};
      r[com] = montar_analise(preparada, "conta", v.dias, v.de, v.ate,
                              OpcoesAnalise{true, VisoesDosDias::sob_demanda}, relogio);
      ASSERT_TRUE(r[com].ok) << r[com].erro;
      for (const auto& e : fs::directory_iterator(app.caminho() / "CadrixMonitor"))
        arquivos[com][e.path().filename().string()] = teste::ler_arquivo(e.path());
    }
    EXPECT_EQ(arquivos[0], arquivos[1]);
    const std::string& marcos = arquivos[1]["marcos-" + memoria_no_arquivo({}) + ".csv"];
    for (const char* id : {"stop-em-todas-50", "stop-respeitado-50", "risco-constante-50",
                           "mao-firme-4", "mao-firme-8", "mao-firme-12", "dia-sob-controle-4",
                           "dia-sob-controle-8", "dia-sob-controle-12"})
      EXPECT_NE(marcos.find(std::string(id) + ";2026-12-16;"), std::string::npos) << id;
    EXPECT_EQ(marcos.find("-100;"), std::string::npos) << marcos;
    EXPECT_NE(r[1].nota.find(aviso), std::string::npos) << r[1].nota;
    // The document says it among what its numbers represent; the whole history's spans the real
    // days.
    EXPECT_EQ(contar(r[1].relatorio, "<p>" + aviso + "</p>"), 1u);
    if (v.dias == 0 && !*v.de) {
      EXPECT_EQ(r[1].periodo, "10/09/2026 a 16/12/2026 · histórico inteiro");
      EXPECT_NE(r[1].relatorio.find("10/09/2026 a 16/12/2026 · histórico inteiro"),
                std::string::npos);
      EXPECT_EQ(r[1].relatorio.find("31/12/9999 · histórico"), std::string::npos);
      continue;
    }
    // Any other view is what it was without the two lines, but for the sentence.
    EXPECT_EQ(r[0].n_manual, r[1].n_manual);
    // The whole history's journal keeps a place for each of its days, these two too.
    std::string sem_os_dias = r[1].html;
    for (const char* dia : {"2027-06-01", "9999-12-31"}) {
      const std::string lugar = "<div class='visao-dia' data-dia='" + std::string(dia) + "'></div>";
      if (sem_os_dias.find(lugar) == std::string::npos) continue;
      sem_os_dias.erase(sem_os_dias.find(lugar), lugar.size());
    }
    EXPECT_TRUE(r[0].html == sem_os_dias);
    std::string sem_aviso = r[1].relatorio;
    if (const std::size_t p = sem_aviso.find("<p>" + aviso + "</p>"); p != std::string::npos)
      sem_aviso.erase(p, aviso.size() + 7);
    EXPECT_TRUE(r[0].relatorio == sem_aviso);
  }

  // The comparison and the asset view of a period past today: its later days are not counted,
  // nor those of an earlier period that reaches past today.
  for (const auto& [de, ate] : {std::pair{"2026-12-01", "2027-12-31"},
                                {"2027-06-01", "2027-06-01"},
                                {"2026-12-10", "2026-12-20"}}) {
    SCOPED_TRACE(std::string(de) + " " + ate);
    ResultadoComparacao comparacao[2];
    ResultadoAtivo ativo[2];
    for (int com : {0, 1}) {
      const ContaOuErro lida = conta_do_texto("posicoes.csv", com ? texto + depois : texto);
      ASSERT_TRUE(std::holds_alternative<ContaCarregada>(lida));
      const ContaCarregada& conta = std::get<ContaCarregada>(lida);
      comparacao[com] = montar_comparacao(conta, de, ate, relogio.hoje);
      ativo[com] = montar_ativo(conta, "EURUSD", de, ate, relogio.hoje);
    }
    EXPECT_EQ(comparacao[0].erro, comparacao[1].erro);
    EXPECT_EQ(comparacao[0].resumo.n, comparacao[1].resumo.n);
    EXPECT_EQ(comparacao[0].resumo.n_ant, comparacao[1].resumo.n_ant);
    EXPECT_EQ(comparacao[0].html, comparacao[1].html);
    EXPECT_EQ(ativo[0].erro, ativo[1].erro);
    EXPECT_EQ(ativo[0].html, ativo[1].html);
  }
}

}  // namespace
}  // namespace vuro
