/*
 * Tests the period controls and the window start. It checks the exact HTML of the selector and the
 * box for one week, which option each length marks and what the button says. It also checks the
 * first day of windows counted from today or from the last day with operations, across leap years,
 * lengths below one, unreadable today texts and a chosen range.
 */
#include "painel/periodo.hpp"

#include <gtest/gtest.h>

#include <regex>

#include "estrutura_html.hpp"
#include "metricas/metricas.hpp"
#include "painel/contexto.hpp"

namespace vuro {
namespace {

// The labels of the options marked " selected".
std::vector<std::string> marcadas(const std::string& html) {
  std::vector<std::string> r;
  // The value may carry a minus sign, so a marked custom option would be caught too; the label is
  // captured up to the next tag.
  std::regex marca("<option value='-?[0-9]+' selected>([^<]*)</option>");
  for (auto it = std::sregex_iterator(html.begin(), html.end(), marca);
       it != std::sregex_iterator(); ++it)
    r.push_back((*it)[1]);
  return r;
}

TEST(SeletorPeriodo, UmaSemanaPorInteiro) {
  // Only the 7-day option is marked, and the selector's place is "topo".
  EXPECT_EQ(seletor_periodo(7),
            "<select class='sel-periodo-painel' data-onde='topo' title='Quanto histórico "
            "analisar'><option value='7' selected>1 semana</option><option value='14'>2 "
            "semanas</option><option value='30'>1 mês</option><option value='60'>2 "
            "meses</option><option value='90'>3 meses</option><option value='180'>6 "
            "meses</option><option value='365'>1 ano</option><option value='545'>18 "
            "meses</option><option value='730'>2 anos</option><option value='0'>histórico "
            "inteiro</option></select>");
}

TEST(CaixaPeriodo, UmaSemanaPorInteiro) {
  // The button shows the matching preset's label, both date inputs start empty, and the unmarked
  // custom option comes last.
  EXPECT_EQ(
      caixa_periodo(7),
      "<button type='button' class='bt-periodo' id='abre-periodo' title='Escolher o "
      "período'>Última semana <span class='caret'>▾</span></button><div class='fundo-periodo "
      "oculto' id='fundo-periodo'></div><div class='caixa-periodo oculto' id='caixa-periodo' "
      "role='dialog' aria-label='Período personalizado'><h3>Período personalizado</h3><label "
      "class='linha-periodo'><span>Período:</span><select id='periodo-pronto'><option "
      "value='1'>Hoje</option><option value='7' selected>Última semana</option><option "
      "value='30'>Último mês</option><option value='90'>Os 3 últimos meses</option><option "
      "value='180'>Os 6 últimos meses</option><option value='365'>Último ano</option><option "
      "value='0'>Histórico completo</option><option value='-1'>Período "
      "personalizado</option></select></label><label class='linha-periodo'><span>De:</span><input "
      "type='date' id='periodo-de' value=''><span class='ate'>a:</span><input type='date' "
      "id='periodo-ate' value=''></label><p class='erro-periodo' id='erro-periodo' hidden></p><div "
      "class='pe-periodo'><button type='button' class='bt primario' "
      "id='ok-periodo'>OK</button><button type='button' class='bt' "
      "id='cancela-periodo'>Cancelar</button></div></div>");
}

TEST(SeletorECaixa, QualLinhaFicaMarcada) {
  struct Caso {
    std::int64_t dias;
    std::vector<std::string> no_seletor, na_caixa;
    std::string botao;
  } casos[] = {
      {7, {"1 semana"}, {"Última semana"}, "Última semana"},
      {14, {"2 semanas"}, {}, "Últimos 14 dias"},
      {1, {}, {"Hoje"}, "Hoje"},
      {0, {"histórico inteiro"}, {"Histórico completo"}, "Histórico completo"},
      {-1, {}, {}, "Últimos -1 dias"},
      {-5, {}, {}, "Últimos -5 dias"},
  };
  // 14 is only a selector preset, so the box marks nothing and its button falls back to a count. 1
  // is only a box preset, and 0 is in both. -1 and -5 mark nothing and appear as counts, minus
  // sign included.
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.dias);
    EXPECT_EQ(marcadas(seletor_periodo(c.dias)), c.no_seletor);
    std::string caixa = caixa_periodo(c.dias);
    EXPECT_EQ(marcadas(caixa), c.na_caixa);
    EXPECT_TRUE(
        caixa.starts_with("<button type='button' class='bt-periodo' id='abre-periodo' "
                          "title='Escolher o período'>" +
                          c.botao + " <span class='caret'>"));
    // The structure check runs on both controls for every length, the negative ones included.
    EXPECT_EQ(teste::problemas_de_estrutura(caixa), "");
    EXPECT_EQ(teste::problemas_de_estrutura(seletor_periodo(c.dias)), "");
  }
}

TEST(InicioDaJanela, ContaParaTrasDeHojeOuDoUltimoDia) {
  Metricas vazia;
  Metricas com_dias;
  // Two days with operations. The later one becomes the base day when today is missing or too
  // short to read.
  com_dias.dias["2024-02-20"] = {1, 5, 1};
  com_dias.dias["2024-03-01"] = {1, 5, 1};
  struct Caso {
    const Metricas* m;
    std::int64_t dias;
    std::string hoje, esperado;
  } casos[] = {
      {&vazia, 30, "2024-03-31", "2024-03-01"},
      // "Hoje" is today alone.
      {&vazia, 1, "2024-03-01", "2024-03-01"},
      {&vazia, 2, "2024-03-01", "2024-02-28"},
      {&vazia, 2, "2023-03-01", "2023-02-27"},
      {&vazia, 365, "2025-01-01", "2024-01-02"},
      {&vazia, 0, "2024-03-31", ""},
      {&vazia, -3, "2024-03-31", ""},
      {&com_dias, 2, "", "2024-02-28"},
      {&com_dias, 2, "2024-03", "2024-02-28"},
      {&vazia, 2, "", ""},
      {&vazia, INT64_MAX, "0000-00-00", ""},
  };
  // 30 days from the 31st give the 1st, and 1 day gives today itself. Two days back from the 1st
  // of March reach the 28th in a leap year and the 27th otherwise, and 365 days from the 1st of
  // January reach the 2nd of the year before. Lengths below 1, or an empty today with no
  // operations, give nothing. A seven-character month text is too short, so the last operation day
  // is used. The largest length with an all-zero date gives nothing.
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.hoje + " " + std::to_string(c.dias));
    EXPECT_EQ(inicio_da_janela(*c.m, c.dias, c.hoje), c.esperado);
  }
  // The same largest length, counted from a readable today, still yields a day.
  EXPECT_FALSE(inicio_da_janela(vazia, INT64_MAX, "2024-03-31").empty());
}

// A chosen range in the past starts on its own first day, not `dias` days before today.
TEST(InicioDoRecorte, PeriodoEscolhidoComecaNoSeuPrimeiroDia) {
  Metricas vazia;
  ContextoPainel c;
  c.hoje = "2024-03-31";
  c.dias = 10;
  // With no chosen first day, ten days back from the 31st give the 21st.
  EXPECT_EQ(inicio_do_recorte(vazia, c), "2024-03-21");
  c.de = "2024-01-05";
  EXPECT_EQ(inicio_do_recorte(vazia, c), "2024-01-05");
  c.dias = 0;
  // The chosen first day stays even when the length stands for the whole history.
  EXPECT_EQ(inicio_do_recorte(vazia, c), "2024-01-05");
}

}  // namespace
}  // namespace vuro
