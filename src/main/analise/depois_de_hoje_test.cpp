// Operations dated after today (a wrong clock or a wrong file): "Hoje" and every window of days
// end today, the calendar's months end at the current one, and the page says in one sentence
// how many there are and the farthest day. Tomorrow is still today: a broker server's clock
// some hours ahead already writes it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "main/analise/analise.hpp"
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

}  // namespace
}  // namespace vuro
