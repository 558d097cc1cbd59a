/*
 * Checks the clock and calendar shifts and the exact markup of the operations list. The two tables
 * of cases pin how an "HH:MM" text moves by the server-minus-computer offset and carries whole
 * days, and how a "YYYY-MM-DD" day moves. Unreadable or out-of-range input comes back unchanged.
 * The `linha`, `contexto` and `bloco` helpers build a fixed operation, a context with a chosen
 * clock offset, and the whole expected block. A full comparison then differs only in title,
 * buttons, table class suffix, first header, rows and note.
 */
#include "painel/operacoes.hpp"

#include <gtest/gtest.h>

#include "estrutura_html.hpp"

namespace vuro {
namespace {

// The offset is server minus computer, so it is subtracted. 01:30 is 90 min, and 90 − 180 = −90
// wraps to 22:30 one day back; 23:15 + 120 = 1515 min reads 01:15 one day on. "7:5:59" and "+1:-5"
// still read as two signed integers: 60 − 5 + 60 = 115 gives 01:55. "99999:00" − 60 min gives
// 5,999,880 min, which is 4166 whole days and 840 min left, so 14:00 with dias 4166.
TEST(HoraLocal, DesviosEDiasCruzados) {
  struct Caso {
    std::string texto;
    std::int32_t desvio;
    bool converter;
    std::string hora;
    std::int32_t dias;
  } casos[] = {
      {"01:30", 180, true, "22:30", -1}, {"23:15", -120, true, "01:15", 1},
      {"12:00", 90, true, "10:30", 0},   {"00:00", 1, true, "23:59", -1},
      {"01:30", 180, false, "01:30", 0}, {"01:30", 0, true, "01:30", 0},
      {"7:5:59", 60, true, "06:05", 0},  {"+1:-5", 0 - 60, true, "01:55", 0},
      {"12", 60, true, "12", 0},         {"ab:10", 60, true, "ab:10", 0},
      {"12:", 60, true, "12:", 0},       {"99999:00", 60, true, "14:00", 4166},
  };
  // SCOPED_TRACE names the input text in any failure inside the loop.
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.texto);
    HoraLocal h = hora_local(c.texto, c.desvio, c.converter);
    EXPECT_EQ(h.texto, c.hora);
    EXPECT_EQ(h.dias, c.dias);
  }
}

// The leap rules are the Gregorian ones: 2000, divisible by 400, has 29 February, and 2100 does
// not. A shift of 0, an unreadable or partial text, an impossible day such as 2025-02-29, a
// five-digit year, a shift of INT64_MAX and any step past 9999-12-31 or before 0001-01-01 all
// return the text as given.
TEST(DeslocarDia, AnoBissextoViradaDeAnoEDiasIlegiveis) {
  struct Caso {
    std::string dia;
    std::int64_t dias;
    std::string esperado;
  } casos[] = {
      {"2024-03-10", -1, "2024-03-09"},
      {"2024-12-31", 1, "2025-01-01"},
      {"2024-02-28", 1, "2024-02-29"},
      {"2023-02-28", 1, "2023-03-01"},
      {"2024-03-01", -1, "2024-02-29"},
      {"2000-03-01", -1, "2000-02-29"},
      {"2100-03-01", -1, "2100-02-28"},
      {"1970-01-01", -1, "1969-12-31"},
      {"2024-03-10", 0, "2024-03-10"},
      {"lixo", 0, "lixo"},
      {"lixo", 1, "lixo"},
      {"2024-03", 1, "2024-03"},
      {"2024-03-10", INT64_MAX, "2024-03-10"},
      {"9999-12-31", 1, "9999-12-31"},
      {"0001-01-01", -1, "0001-01-01"},
      {"12024-03-13", -1, "12024-03-13"},
      {"2025-02-29", 1, "2025-02-29"},
  };
  for (const Caso& c : casos) EXPECT_EQ(deslocar_dia(c.dia, c.dias), c.esperado) << c.dia;
}

// One fixed EURUSD buy in which only time, day, magic and result vary; magic 0 is what the cells
// below call "manual".
OperacaoDia linha(std::string hora, std::string dia, std::int64_t magic = 0,
                  double resultado = 10) {
  OperacaoDia op;
  op.hora = std::move(hora);
  op.dia = std::move(dia);
  op.symbol = "EURUSD";
  op.lado = "compra";
  op.volume = 1.5;
  op.resultado = resultado;
  op.preco_ent = 1.0825;
  op.preco_sai = 1.08312;
  op.duracao_min = 42;
  op.magic = magic;
  return op;
}

// A context whose only settings are the currency, the clock offset and whether that offset is
// known.
ContextoPainel contexto(std::int32_t desvio, bool tem) {
  ContextoPainel c;
  c.moeda = "US$";
  c.fuso.servidor_menos_local_min = desvio;
  c.fuso.tem_servidor_menos_local = tem;
  return c;
}

// The whole expected list: its header controls, the seven sortable columns and the note. `limite`
// is whatever follows the note, and is empty in these calls.
std::string bloco(const std::string& titulo, const std::string& botoes, const std::string& sufixo,
                  const std::string& primeira, const std::string& linhas, const std::string& nota,
                  const std::string& limite = "") {
  return "<div class='lista-ops'><h4 class='h4-nav'>" + titulo +
         "<span class='nav-ops'><select class='quantas-ops' title='Quantas linhas por vez'><option "
         "value='10'>10 por vez</option><option value='20'>20 por vez</option><option "
         "value='50'>50 por vez</option><option value='0'>todas</option></select><button "
         "type='button' class='setinha ops-ant' title='Anteriores' "
         "aria-label='Anteriores'>‹</button>"
         "<button type='button' class='setinha ops-prox' title='Próximas' "
         "aria-label='Próximas'>›</button><span class='conta-ops'></span>" +
         botoes + "</span></h4><div class='cartao tw'><table class='tab-ops" + sufixo +
         "'><thead><tr><th class='ord'>" + primeira +
         "<span class='setas'><i>▲</i><i>▼</i></span></th><th class='ord'>ativo<span "
         "class='setas'><i>▲</i><i>▼</i></span></th><th class='ord'>tipo<span "
         "class='setas'><i>▲</i><i>▼</i></span></th><th class='ord cel-num'>volume<span "
         "class='setas'><i>▲</i><i>▼</i></span></th><th class='ord cel-num'>duração<span "
         "class='setas'><i>▲</i><i>▼</i></span></th><th class='ord cel-num'>lucro/prejuízo<span "
         "class='setas'><i>▲</i><i>▼</i></span></th><th class='ord cel-origem'>origem<span "
         "class='setas'><i>▲</i><i>▼</i></span></th></tr></thead><tbody>" +
         linhas + "</tbody></table><p class='recado-exporta' hidden></p><p class='nota-fuso'>" +
         nota + "</p>" + limite + "</div></div>";
}

// The export button as written for target 2024-03-10.
const std::string EXPORTA_DIA =
    "<button type='button' class='bt-exporta' data-alvo='2024-03-10' title='Gerar o relatório "
    "deste recorte'>⤓ relatório</button>";
const std::string CONVERTIDO =
    "Horários de acordo com a hora do sistema, já convertidos do servidor da corretora.";

// Offset 180 moves 01:30 of 2024-03-10 to 22:30 of 2024-03-09. data-abriu carries the converted
// day and time, and because that day differs from the list's day the cell adds "(aberta 09/03)".
// Volume 1.5 prints as 1,50, a result of 10 gets class pos, magic 0 reads "manual", and the stop
// and target go only into data-attributes.
TEST(TabelaOperacoes, LinhaConvertidaParaORelogioDoComputador) {
  OperacaoDia op = linha("01:30", "2024-03-10");
  op.sl = 1.08;
  op.tp = 1.09;
  std::vector<OperacaoDia> linhas = {op};
  EXPECT_EQ(
      tabela_operacoes(contexto(180, true), linhas, "2024-03-10", "2024-03-10", "Operações do dia"),
      bloco("Operações do dia", EXPORTA_DIA, "", "hora",
            "<tr data-i='0' data-abriu='2024-03-09 22:30' data-ent='1.0825' data-sai='1.08312' "
            "data-sl='1.08' data-tp='1.09' data-magic='0'><td>22:30 <small class='outro-dia'>"
            "(aberta 09/03)</small></td><td>EURUSD</td><td>compra</td><td class='cel-num'>1,50"
            "</td><td class='cel-num'>42 min</td><td class='cel-num pos'>US$ 10,00</td><td "
            "class='cel-origem'>manual</td></tr>",
            CONVERTIDO));
}

// In a list spanning days (`dia` empty), the first column is "data" and the cell shows the day
// without "aberta". Offset −120 moves 23:15 of 2024-12-31 to 01:15 of 2025-01-01.
TEST(TabelaOperacoes, PrimeiraColunaDasListasDeVariosDias) {
  std::vector<OperacaoDia> linhas = {linha("23:15", "2024-12-31")};
  std::string html =
      tabela_operacoes(contexto(-120, true), linhas, "", "EURUSD", "Operações do ativo");
  EXPECT_NE(html.find("data-abriu='2025-01-01 01:15'"), std::string::npos);
  EXPECT_NE(html.find("<td>01:15 <small class='outro-dia'>01/01</small></td>"), std::string::npos);
  EXPECT_NE(html.find("<th class='ord'>data<span"), std::string::npos);
  // A day of another year than today's carries its year.
  ContextoPainel c = contexto(-120, true);
  // The year is added only when the day's year differs from the year of `hoje`: a day in 2025
  // checked against 2026-01-02 gives 01/01/2025.
  for (const auto& [hoje, celula] :
       {std::pair{"2025-06-01", "<td>01:15 <small class='outro-dia'>01/01</small></td>"},
        std::pair{"2026-01-02", "<td>01:15 <small class='outro-dia'>01/01/2025</small></td>"}}) {
    c.hoje = hoje;
    html = tabela_operacoes(c, linhas, "", "EURUSD", "Operações do ativo");
    EXPECT_NE(html.find(celula), std::string::npos) << hoje;
  }
  // Same day on the computer's clock: the time alone.
  linhas = {linha("10:00", "2024-03-10")};
  // 10:00 minus 180 min is 07:00 on the list's own day, so no day is shown.
  html = tabela_operacoes(contexto(180, true), linhas, "2024-03-10", "2024-03-10", "t");
  EXPECT_NE(html.find("<td>07:00</td>"), std::string::npos);
}

// With the offset unknown, the server time stays in data-abriu and the note says the distance
// between the clocks is unknown. A known offset of 0 gets the same-zone note instead.
TEST(TabelaOperacoes, NotaDoRelogio) {
  std::vector<OperacaoDia> linhas = {linha("01:30", "2024-03-10")};
  std::string sem_fuso = tabela_operacoes(contexto(180, false), linhas, "2024-03-10", "x", "t");
  EXPECT_NE(sem_fuso.find("data-abriu='2024-03-10 01:30'"), std::string::npos);
  // What is unknown is the distance between the two clocks, not the computer's own zone.
  EXPECT_NE(sem_fuso.find("<p class='nota-fuso'>Horários no relógio do servidor da corretora — "
                          "não foi possível descobrir a diferença entre ele e o relógio deste "
                          "computador.</p>"),
            std::string::npos);
  std::string mesmo = tabela_operacoes(contexto(0, true), linhas, "2024-03-10", "x", "t");
  EXPECT_NE(mesmo.find("<p class='nota-fuso'>Horários de acordo com a hora do sistema (o "
                       "servidor da corretora está no mesmo fuso).</p>"),
            std::string::npos);
  // The clock's history goes with a list of many days (its page's one list), not a day's.
  ContextoPainel c = contexto(300, true);
  c.fuso.registros_no_relogio_local = true;
  c.fuso.dia_da_primeira_distancia = 20605;
  const std::string convertido =
      "<p class='nota-fuso'>Horários de acordo com a hora do sistema, já convertidos do servidor "
      "da corretora.";
  // Asserted non-empty so that the check with "<br>" below can tell the day list from the list
  // spanning days.
  const std::string historia = historia_do_relogio(c.fuso);
  ASSERT_NE(historia, "");
  EXPECT_NE(tabela_operacoes(c, linhas, "2024-03-10", "x", "t").find(convertido + "</p>"),
            std::string::npos);
  EXPECT_NE(
      tabela_operacoes(c, linhas, "", "EURUSD", "t").find(convertido + "<br>" + historia + "</p>"),
      std::string::npos);
}

// Duration 0 prints as an escaped "< 1 min" and a missing duration as "—". A result of 0 takes
// class zero, and a negative one takes class neg with the typographic minus. A non-zero magic
// reads "robô" with its number, both in the cell and in data-magic.
TEST(TabelaOperacoes, CelulasDeDuracaoResultadoEOrigem) {
  OperacaoDia rapida = linha("10:00", "2024-03-10", 0, 0);
  rapida.duracao_min = 0;
  OperacaoDia sem_fim = linha("11:00", "2024-03-10", -7, -3.5);
  sem_fim.duracao_min.reset();
  OperacaoDia longa = linha("12:00", "2024-03-10", 0, 1);
  longa.duracao_min = 2880;  // two days: the minutes group their thousands
  std::vector<OperacaoDia> linhas = {rapida, sem_fim, longa};
  std::string html = tabela_operacoes(contexto(0, false), linhas, "2024-03-10", "2024-03-10", "t");
  EXPECT_NE(html.find("<td class='cel-num'>&lt; 1 min</td><td class='cel-num zero'>US$ 0,00</td>"
                      "<td class='cel-origem'>manual</td>"),
            std::string::npos);
  EXPECT_NE(html.find("<td class='cel-num'>—</td><td class='cel-num neg'>US$ −3,50</td><td "
                      "class='cel-origem'>robô -7</td>"),
            std::string::npos);
  EXPECT_NE(html.find("data-magic='-7'"), std::string::npos);
  EXPECT_NE(html.find("<td class='cel-num'>2.880 min</td>"), std::string::npos);
  EXPECT_EQ(teste::problemas_de_estrutura(html), "");
}

// The cases pin three rules. The origin button appears when any row has a non-zero magic, and the
// export button only outside robot mode. Class mostra-origem appears only in robot mode with rows
// of at least two different magics (5 and 9, or 0 and 9).
TEST(TabelaOperacoes, BotoesDeOrigemEExportacao) {
  const std::string origem =
      "<button type='button' class='bt-origem' title='Separar as operações por quem executou' "
      "aria-label='Separar as operações por quem executou'>🤖</button>";
  std::vector<OperacaoDia> manuais = {linha("10:00", "2024-03-10"), linha("11:00", "2024-03-10")};
  std::vector<OperacaoDia> um_robo = {linha("10:00", "2024-03-10", 5),
                                      linha("11:00", "2024-03-10", 5)};
  std::vector<OperacaoDia> dois = {linha("10:00", "2024-03-10", 5),
                                   linha("11:00", "2024-03-10", 9)};
  std::vector<OperacaoDia> misto = {linha("10:00", "2024-03-10", 0),
                                    linha("11:00", "2024-03-10", 9)};
  ContextoPainel conta = contexto(0, false);
  ContextoPainel robos = conta;
  robos.modo_robos = true;
  struct Caso {
    const ContextoPainel* c;
    const std::vector<OperacaoDia>* linhas;
    bool tem_origem, tem_exporta, mostra_origem;
  } casos[] = {
      {&conta, &manuais, false, true, false},  {&conta, &um_robo, true, true, false},
      {&conta, &dois, true, true, false},      {&robos, &um_robo, true, false, false},
      {&robos, &dois, true, false, true},      {&robos, &misto, true, false, true},
      {&robos, &manuais, false, false, false},
  };
  for (const Caso& c : casos) {
    std::string html = tabela_operacoes(*c.c, *c.linhas, "", "robos", "t");
    EXPECT_EQ(html.find(origem) != std::string::npos, c.tem_origem);
    EXPECT_EQ(html.find("class='bt-exporta' data-alvo='robos'") != std::string::npos,
              c.tem_exporta);
    EXPECT_EQ(html.find("<table class='tab-ops mostra-origem'>") != std::string::npos,
              c.mostra_origem);
  }
}

// An empty span writes nothing at all. Of 301 rows, only data-i 0 to 299 are written and the block
// ends with the cut note.
TEST(TabelaOperacoes, CortaEm300LinhasComANota) {
  const std::string nota =
      "<p class='nota-fuso'>Mostrando as 300 primeiras operações.</p></div></div>";
  EXPECT_EQ(tabela_operacoes(contexto(0, true), {}, "2024-03-10", "x", "t"), "");
  std::vector<OperacaoDia> linhas(301, linha("10:00", "2024-03-10"));
  std::string html = tabela_operacoes(contexto(0, true), linhas, "2024-03-10", "x", "t");
  EXPECT_NE(html.find("<tr data-i='299' "), std::string::npos);
  EXPECT_EQ(html.find("<tr data-i='300' "), std::string::npos);
  EXPECT_TRUE(html.ends_with(nota));
  EXPECT_EQ(teste::problemas_de_estrutura(html), "");
  // 300 rows also get the note and 299 do not, so the note appears as soon as the count reaches
  // the limit.
  linhas.resize(300);
  EXPECT_TRUE(tabela_operacoes(contexto(0, true), linhas, "", "x", "t").ends_with(nota));
  linhas.resize(299);
  EXPECT_FALSE(tabela_operacoes(contexto(0, true), linhas, "", "x", "t").ends_with(nota));
}

}  // namespace
}  // namespace vuro
