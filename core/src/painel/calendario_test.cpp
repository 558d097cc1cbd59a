#include "painel/calendario.hpp"

#include <gtest/gtest.h>

#include <regex>

#include "datas.hpp"
#include "estrutura_html.hpp"
#include "metricas/metricas.hpp"

namespace vuro {
namespace {

// The month blocks of a calendar, each as its own text.
std::vector<std::string> meses(const std::string& html) {
  std::vector<std::string> r;
  for (std::size_t i = html.find("<div class='mes"); i != std::string::npos;) {
    std::size_t j = html.find("<div class='mes", i + 1);
    while (j != std::string::npos && html.compare(j, 19, "<div class='mes-tit") == 0)
      j = html.find("<div class='mes", j + 1);
    while (j != std::string::npos && html.compare(j, 20, "<div class='mes-nota") == 0)
      j = html.find("<div class='mes", j + 1);
    r.push_back(html.substr(i, j == std::string::npos ? std::string::npos : j - i));
    i = j;
  }
  return r;
}

std::string chave(const std::string& mes) {
  std::smatch m;
  std::regex_search(mes, m, std::regex("data-mes='([^']*)'"));
  return m[1];
}

void operacao(Metricas& m, const std::string& dia, double resultado) {
  auto& g = m.dias[dia];
  g.n += 1;
  g.resultado += resultado;
  g.ganhos += resultado > 0 ? 1 : 0;
  auto& mes = m.por_mes[dia.substr(0, 7)];
  mes.n += 1;
  mes.resultado += resultado;
  mes.ganhos += resultado > 0 ? 1 : 0;
}

const std::string CABECALHO_SEMANA =
    "<div class='dow'>s</div><div class='dow'>t</div><div class='dow'>q</div><div "
    "class='dow'>q</div><div class='dow'>s</div><div class='dow'>s</div><div class='dow'>d</div>";

TEST(Calendario, SemOperacoesMostraOMesAtual) {
  Metricas vazia;
  EXPECT_EQ(calendario(vazia, "", ""), "");
  std::string html = calendario(vazia, "", "2025-03-10");
  EXPECT_TRUE(
      html.starts_with("<div class='mes' data-mes='2025-03' data-i='0'><div "
                       "class='mes-tit'>março de 2025 <span class='zero'>0,00</span></div>"
                       "<div class='cal'>" +
                       CABECALHO_SEMANA + "<div class='dia fora'></div>"));
  // 1 March 2025 is a Saturday: five leading blanks, then 31 empty days.
  EXPECT_EQ(teste::ocorrencias(html, "<div class='dia fora'></div>"), 5u);
  EXPECT_EQ(teste::ocorrencias(html, "class='dia vaz'"), 31u);
  EXPECT_NE(html.find("<div class='dia vaz' data-dia='2025-03-04'>4</div>"), std::string::npos);
  EXPECT_TRUE(html.ends_with("<div class='dia vaz' data-dia='2025-03-31'>31</div></div></div>"));
  EXPECT_EQ(teste::problemas_de_estrutura(html), "");
}

TEST(Calendario, MesesSemRegistroAntesDaPrimeiraOperacao) {
  Metricas m;
  operacao(m, "2025-01-06", -12.5);
  std::vector<std::string> blocos = meses(calendario(m, "", "2025-03-10"));
  ASSERT_EQ(blocos.size(), 9u);
  const char* esperadas[] = {"2024-07", "2024-08", "2024-09", "2024-10", "2024-11",
                             "2024-12", "2025-01", "2025-02", "2025-03"};
  for (std::size_t i = 0; i < blocos.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(chave(blocos[i]), esperadas[i]);
    EXPECT_EQ(blocos[i].starts_with("<div class='mes oculto'"), i < 6);
    EXPECT_NE(blocos[i].find("data-i='" + std::to_string(i) + "'"), std::string::npos);
  }
  EXPECT_TRUE(blocos[0].starts_with(
      "<div class='mes oculto' data-mes='2024-07' data-i='0'><div class='mes-tit'>julho de 2024 "
      "<span class='sem-registro'>sem registro</span></div><div class='mes-nota'>Sem operações "
      "registradas antes de 06/01/2025.</div><div class='cal'>"));
  EXPECT_NE(
      blocos[6].find("janeiro de 2025 <span class='neg'>−12,50</span></div><div class='cal'>"),
      std::string::npos);
  EXPECT_NE(
      blocos[7].find("fevereiro de 2025 <span class='zero'>0,00</span></div><div class='cal'>"),
      std::string::npos);
  // The day with one losing operation.
  EXPECT_NE(blocos[6].find("<button type='button' class='dia neg' data-dia='2025-01-06'          "
                           "            data-n='1' data-certas='0' data-total='−12,50'          "
                           "            title='1 operação · −12,50'>6<i>−12,50</i></button>"),
            std::string::npos);
}

// A day after today is a wrong clock's or a wrong file's: the calendar ends on the current
// month, and its real months keep their place whatever year such a day names. Tomorrow, which a
// server's clock ahead of the computer's already writes, brings the next month in on a month's
// last day.
TEST(Calendario, FimNoMesDeHojeComOperacoesDepoisDeHoje) {
  struct Caso {
    const char* depois;  // a day after the first operation
    const char* hoje;
    const char* ultimo_mes;
    std::size_t n;
  };
  const Caso casos[] = {
      {"2025-05-02", "2025-03-10", "2025-03", 9},  {"2026-03-10", "2025-03-10", "2025-03", 9},
      {"9999-12-31", "2025-03-10", "2025-03", 9},  {"2025-03-11", "2025-03-10", "2025-03", 9},
      {"2025-04-01", "2025-03-31", "2025-04", 10}, {"2025-04-02", "2025-03-31", "2025-03", 9},
      {"9999-12-31", "", "9999-12", 120},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.depois) + " " + c.hoje);
    Metricas m;
    operacao(m, "2025-01-06", 5);
    operacao(m, c.depois, 5);
    const std::string html = calendario(m, "", c.hoje);
    std::vector<std::string> blocos = meses(html);
    ASSERT_EQ(blocos.size(), c.n);
    EXPECT_EQ(chave(blocos.back()), c.ultimo_mes);
    if (*c.hoje) {
      EXPECT_EQ(chave(blocos.front()), "2024-07");
      EXPECT_NE(html.find("data-dia='2025-01-06'"), std::string::npos);
    }
  }
  // Every operation after today: the current month alone.
  Metricas so_depois;
  operacao(so_depois, "2027-06-01", 5);
  std::vector<std::string> blocos = meses(calendario(so_depois, "", "2025-03-10"));
  ASSERT_EQ(blocos.size(), 1u);
  EXPECT_EQ(chave(blocos[0]), "2025-03");
}

TEST(Calendario, JanelaMarcaDiasAnterioresAoInicio) {
  Metricas m;
  operacao(m, "2025-03-03", 5);
  std::string html = calendario(m, "2025-03-05", "2025-03-10");
  EXPECT_NE(html.find("class='dia vaz fora-periodo' data-dia='2025-03-04'>4<"), std::string::npos);
  EXPECT_NE(html.find("class='dia vaz' data-dia='2025-03-05'>5<"), std::string::npos);
  EXPECT_NE(html.find("class='dia pos fora-periodo' data-dia='2025-03-03'"), std::string::npos);
  EXPECT_NE(html.find("class='dia vaz fora-periodo' data-dia='2025-02-28'"), std::string::npos);
  EXPECT_EQ(teste::ocorrencias(calendario(m, "", "2025-03-10"), "fora-periodo"), 0u);
  EXPECT_EQ(teste::problemas_de_estrutura(html), "");
}

TEST(Calendario, FevereirosEPrimeiroDiaDaSemana) {
  struct Caso {
    std::string mes;
    std::size_t dias, brancos;
  } casos[] = {
      {"2024-02", 29, 3},  // Thursday
      {"2100-02", 28, 0},  // Monday
      {"2000-02", 29, 1},  // Tuesday
      {"2023-02", 28, 2},  // Wednesday
      {"2023-10", 31, 6},  // Sunday
      {"2024-01", 31, 0},  // Monday
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.mes);
    Metricas m;
    operacao(m, c.mes + "-10", 1);
    std::vector<std::string> blocos = meses(calendario(m, "", ""));
    ASSERT_EQ(blocos.size(), 7u);
    const std::string& mes = blocos.back();
    EXPECT_EQ(teste::ocorrencias(mes, " data-dia='"), c.dias);
    EXPECT_EQ(teste::ocorrencias(mes, "<div class='dia fora'></div>"), c.brancos);
    EXPECT_EQ(dias_no_mes(std::stoi(c.mes.substr(0, 4)), std::stoi(c.mes.substr(5))), c.dias);
  }
}

TEST(Calendario, AritmeticaDosMeses) {
  EXPECT_EQ(mes_anterior("2025-01"), "2024-12");
  EXPECT_EQ(mes_anterior("2025-03"), "2025-02");
  EXPECT_EQ(mes_seguinte("2024-12"), "2025-01");
  EXPECT_EQ(mes_seguinte("2024-02"), "2024-03");
  EXPECT_EQ(mes_anterior("0005-01"), "0004-12");
  EXPECT_EQ(mes_anterior("lixo"), "lixo");
  EXPECT_EQ(mes_seguinte("2024"), "2024");
  EXPECT_EQ(mes_seguinte("x-2024-x-05"), "2024-06");
}

// A long history keeps its latest 120 months, so the current month is never lost.
TEST(Calendario, HistoricoLongoGuardaOsUltimos120Meses) {
  Metricas m;
  operacao(m, "2000-01-15", 5);
  operacao(m, "2025-03-03", 5);
  std::vector<std::string> blocos = meses(calendario(m, "", "2025-03-10"));
  ASSERT_EQ(blocos.size(), 120u);
  EXPECT_EQ(chave(blocos.front()), "2015-04");
  EXPECT_EQ(chave(blocos.back()), "2025-03");
  EXPECT_NE(blocos.back().find("data-i='119'"), std::string::npos);
  EXPECT_EQ(blocos.back().find("sem registro"), std::string::npos);
}

// An unreadable date lands in "0000-00": it must not pull the calendar back to year 0.
TEST(Calendario, MesesQueNaoExistemSaoIgnorados) {
  Metricas m;
  operacao(m, "0000-00-00", -3);
  std::vector<std::string> blocos = meses(calendario(m, "", "2025-03-10"));
  ASSERT_EQ(blocos.size(), 1u);
  EXPECT_EQ(chave(blocos[0]), "2025-03");
  EXPECT_EQ(calendario(m, "", ""), "");

  operacao(m, "2025-01-06", 4);
  blocos = meses(calendario(m, "", "2025-03-10"));
  ASSERT_EQ(blocos.size(), 9u);
  EXPECT_EQ(chave(blocos.front()), "2024-07");
  EXPECT_NE(blocos.front().find("antes de 06/01/2025."), std::string::npos);
  // A current month that is not a month does not stretch the calendar either.
  EXPECT_EQ(meses(calendario(m, "", "2025-13-01")).size(), 7u);
  EXPECT_EQ(calendario(Metricas{}, "", "zzzzzzz"), "");
}

// Months off the calendar's years, as a damaged line writes them: "12024-03" sorts before
// "2024-03" by its bytes and made the month count negative. The calendar stays in years 1 to
// 9999 and finds its first and last months by their numbers.
TEST(Calendario, AnosForaDoCalendarioSaoIgnorados) {
  Metricas m;
  for (const char* dia : {"12024-03-13", "2024-03-13", "0000-06-15"}) {
    m.dias[dia] = {1, 5, 1};
    m.por_mes[std::string(dia, std::string_view(dia).size() - 3)] = {1, 5, 1};
  }
  std::vector<std::string> blocos = meses(calendario(m, "", "2024-03-20"));
  ASSERT_EQ(blocos.size(), 7u);
  EXPECT_EQ(chave(blocos.front()), "2023-09");
  EXPECT_EQ(chave(blocos.back()), "2024-03");
  EXPECT_NE(blocos.front().find("antes de 13/03/2024."), std::string::npos);

  // The months before the first stay in year 1.
  Metricas primeiro_ano;
  operacao(primeiro_ano, "0001-02-10", 5);
  blocos = meses(calendario(primeiro_ano, "", ""));
  ASSERT_EQ(blocos.size(), 2u);
  EXPECT_EQ(chave(blocos.front()), "0001-01");
}

}  // namespace
}  // namespace vuro
