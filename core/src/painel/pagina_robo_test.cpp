/*
 * Tests the robot page's HTML, built from hand-made robot blocks whose period and history
 * statistics are the same. Small helpers turn timed results into operations with a magic number
 * and a symbol, and wrap them into BlocoRobo values. The page-level Metricas are computed from all
 * of those operations. Each test then searches the returned HTML for fixed fragments, counts
 * occurrences and runs the structure check. Together they cover the empty page, the order and ids
 * of blocks and day cards, the cut of the operation list, the cap on detailed robots and the
 * per-day robot block.
 */
#include "painel/pagina_robo.hpp"

#include <gtest/gtest.h>

#include <limits>

#include "estrutura_html.hpp"
#include "operacao_teste.hpp"

namespace vuro {
namespace {

using teste::ocorrencias;

Metricas metricas_de(const std::vector<Operacao>& ops) {
  // The Metricas are computed from pointers into `ops`, so that vector must stay alive and
  // unchanged for the whole call.
  std::vector<const Operacao*> refs;
  for (const Operacao& op : ops) refs.push_back(&op);
  return calcular_metricas(refs, 0);
}

Operacao op(const std::string& abertura, double resultado, std::int64_t magic,
            const std::string& symbol = "EURUSD") {
  // The same time text is passed as both of the helper's first two arguments. The symbol defaults
  // to EURUSD, so single-symbol tests need not name it.
  Operacao o = teste::operacao(abertura, abertura, resultado);
  o.magic = magic;
  o.symbol = symbol;
  return o;
}

ContextoPainel contexto() {
  ContextoPainel c;
  c.conta = "77";
  c.corretora = "Corretora";
  c.moeda = "US$";
  c.texto_periodo = "2025-03-03 a 2025-03-04 · última semana";
  c.hoje = "2025-03-10";
  c.dias = 7;
  c.fuso = {0, 0, true, true};
  return c;
}

BlocoRobo bloco(std::int64_t magic, const std::string& nome, const std::vector<Operacao>& ops) {
  BlocoRobo b;
  b.metricas_periodo = metricas_de(ops);
  // History is a copy of the period, so nothing here can tell the two apart, and any number the
  // page shows comes out the same from either.
  b.metricas_historico = b.metricas_periodo;
  b.nome = nome;
  b.moeda = "US$";
  b.magic = magic;
  return b;
}

struct Pagina {
  std::vector<Operacao> todas;
  std::vector<BlocoRobo> blocos;
  std::string html;
};

// Robot -7 lost 30 on one day; robot 5 made 50 over two days, in two symbols.
Pagina duas(const ContextoPainel& c = contexto()) {
  Pagina p;
  std::vector<Operacao> menos7 = {op("2025.03.04 10:00:00", -30, -7)};
  std::vector<Operacao> cinco = {op("2025.03.03 09:00:00", 20, 5),
                                 op("2025.03.04 08:00:00", 30, 5, "AUDUSD")};
  // Robot -7 is listed first, so it leads every display-order check below, and it is the only
  // robot with an observation.
  p.blocos = {bloco(-7, "Grade <X>", menos7), bloco(5, "Robô 5", cinco)};
  p.blocos[0].dicas = {
      Dica{"Perdendo", "texto", "ação", "id", CorDica::Negativa, Severidade::Prioridade}};
  p.todas = menos7;
  p.todas.insert(p.todas.end(), cinco.begin(), cinco.end());
  const Metricas m = metricas_de(p.todas);
  // The same Metricas are passed as both the robots' history and their cut.
  p.html = pagina_modo_robo(c, p.blocos, m, m);
  return p;
}

TEST(PaginaModoRobo, SemBlocosAvisoFixo) {
  // With no blocks the page still writes its header and exactly one button back to the account
  // page, but no journal.
  const std::string html = pagina_modo_robo(contexto(), {}, Metricas{}, Metricas{});
  EXPECT_TRUE(
      html.starts_with("<div class=\"topo\"><div><h1>Modo robô<button class=\"bt-robo on\""));
  EXPECT_EQ(ocorrencias(html, "id='bt-voltar-conta'"), 1u);
  EXPECT_EQ(ocorrencias(html, "diario"), 0u);
  EXPECT_EQ(teste::problemas_de_estrutura(html), "");
}

TEST(PaginaModoRobo, DoisRobosNaOrdemDadaComCartoesEGaveta) {
  const Pagina p = duas();
  const std::string& h = p.html;
  EXPECT_EQ(teste::problemas_de_estrutura(h), "");
  // A page with robots opens with the drawer's checkbox, ahead of the header.
  EXPECT_TRUE(h.starts_with("<input type=\"checkbox\" id=\"ver-dicas\" class=\"chave-gaveta\">"));
  EXPECT_NE(h.find("· 2 robôs identificados</div>"), std::string::npos);
  // The name is HTML-escaped and the magic is shown with its sign. A single loss of 30 gives 0% of
  // wins and a profit factor of 0,00.
  EXPECT_NE(h.find("<tr><td><b>Grade &lt;X&gt;</b><small>magic -7</small></td><td>1</td><td "
                   "class='neg'>US$ −30,00</td><td>0%</td><td>0,00</td>"),
            std::string::npos);
  // Robot 5 never lost: its profit factor is infinite.
  EXPECT_NE(h.find("<td>100%</td><td>—</td>"), std::string::npos);
  // ...and it never gave anything back: a drawdown of 0,00 is not coloured as a loss.
  EXPECT_NE(h.find("<td class='zero'>US$ 0,00</td></tr>"), std::string::npos);
  EXPECT_NE(h.find("class='zero'>US$ 0,00</b><small>o quanto recuou no pior momento"),
            std::string::npos);
  // Ids carry the magic with its sign, so -7 gives a double dash. The blocks keep the order they
  // were given in, not the order of their magic numbers.
  EXPECT_LT(h.find("id='robo--7'"), h.find("id='robo-5'"));
  EXPECT_NE(h.find("<label class='robo-cab' for='robo--7'>"), std::string::npos);
  // Only robot -7 has an observation; its card names the robot.
  EXPECT_NE(h.find("</span>1 observação</label>"), std::string::npos);
  EXPECT_NE(h.find("<h3>Grade &lt;X&gt; — Perdendo</h3>"), std::string::npos);
  // Day cards of the journal: one per robot and day, ids made unique by the day.
  EXPECT_EQ(ocorrencias(h, "<h4 class='h4-robos-dia'>Por robô, neste dia</h4>"), 2u);
  EXPECT_EQ(ocorrencias(h, "id='robo-2025-03-04--7'"), 1u);
  EXPECT_EQ(ocorrencias(h, "id='robo-2025-03-04-5'"), 1u);
  EXPECT_EQ(ocorrencias(h, "id='robo-2025-03-03-5'"), 1u);
  EXPECT_EQ(ocorrencias(h, "id='robo-2025-03-03--7'"), 0u);
  // Five toggles in all: two for the detailed blocks and three for the day cards (both robots on
  // the later day, robot 5 alone on the earlier one).
  EXPECT_EQ(ocorrencias(h, "class='chave-robo'"), 5u);
  // The month rows and the two symbols of the cut.
  EXPECT_NE(h.find("<span class='p-rot'>mar/25</span>"), std::string::npos);
  // The AUDUSD bar, at +30, comes first among the symbol bars, while EURUSD nets 20 − 30 = −10.
  EXPECT_NE(h.find("<h4>Por ativo</h4><div class='cartao'><div class='p-barras'><div "
                   "class='p-barra'><span class='p-rot'>AUDUSD</span>"),
            std::string::npos);
  // The journal section appears once, carrying the robots' class, and the account page's action
  // block is absent.
  EXPECT_EQ(ocorrencias(h, "<section class=\"diario robos-diario\">"), 1u);
  EXPECT_EQ(ocorrencias(h, "acoes-diario"), 0u);
}

TEST(PaginaModoRobo, SemObservacoesEUmSoAtivo) {
  std::vector<Operacao> ops = {op("2025.03.04 10:00:00", 10, 3), op("2025.03.04 11:00:00", 5, 3)};
  std::vector<BlocoRobo> blocos = {bloco(3, "Um", ops)};
  const Metricas m = metricas_de(ops);
  const std::string h = pagina_modo_robo(contexto(), blocos, m, m);
  // Without observations the drawer's label carries no count, and the drawer holds the waiting
  // message.
  EXPECT_NE(h.find("<span class=\"seta\"></span>Observações</label>"), std::string::npos);
  EXPECT_NE(h.find("<p class='vazio'>Ainda juntando dados sobre estes robôs.</p></aside>"),
            std::string::npos);
  // One robot makes the count singular, and a cut in a single symbol is summed up in a sentence
  // naming it.
  EXPECT_NE(h.find("· 1 robô identificado</div>"), std::string::npos);
  EXPECT_NE(h.find("Todas as 2 operações dos robôs no período foram no <b>EURUSD</b>."),
            std::string::npos);
  EXPECT_EQ(teste::problemas_de_estrutura(h), "");
}

TEST(PaginaModoRobo, RotulosDosMeses) {
  std::vector<Operacao> ops = {op("2005.03.04 10:00:00", 10, 3), op("2025.12.04 11:00:00", 5, 3)};
  std::vector<BlocoRobo> blocos = {bloco(3, "Um", ops)};
  // The page-level statistics are empty here, so the month labels come from the block's own
  // statistics. A year is shown by its last two digits with no leading zero, so 2005 gives
  // "mar/5".
  const std::string h = pagina_modo_robo(contexto(), blocos, Metricas{}, Metricas{});
  EXPECT_NE(h.find("<span class='p-rot'>mar/5</span>"), std::string::npos);
  EXPECT_NE(h.find("<span class='p-rot'>dez/25</span>"), std::string::npos);
}

TEST(PaginaModoRobo, ListaDosRobosCortadaEmTrezentasEmOrdemDeHora) {
  std::vector<Operacao> a, b;
  // Robot 1 has 120 operations on the first day, alternating 09:00 and 10:00 in insertion order,
  // then 150 on the second day. Robot 2 has 80 on the third day.
  for (int i = 0; i < 120; ++i)
    a.push_back(op("2025.03.03 " + std::string(i % 2 ? "10" : "09") + ":00:00", 1, 1));
  for (int i = 0; i < 150; ++i) a.push_back(op("2025.03.04 09:00:00", 1, 1));
  for (int i = 0; i < 80; ++i) b.push_back(op("2025.03.05 08:00:00", -1, 2));
  // Robot 2 is listed first, yet the operation list follows time, not block order.
  std::vector<BlocoRobo> blocos = {bloco(2, "B", b), bloco(1, "A", a)};
  std::vector<Operacao> todas = a;
  todas.insert(todas.end(), b.begin(), b.end());
  const Metricas m = metricas_de(todas);
  const std::string h = pagina_modo_robo(contexto(), blocos, m, m);
  // The slice runs from the overview up to the first robot block, so rows inside the blocks and
  // day cards are not counted.
  const std::string geral = h.substr(h.find("<div class=\"visao-geral\">"));
  const std::string lista = geral.substr(0, geral.find("<div class='robo'>"));
  // The 350 operations are cut to 300: robot 1's 270 fill the first two days, so only 30 of robot
  // 2's 80 fit.
  EXPECT_EQ(ocorrencias(lista, "<tr data-i="), 300u);
  EXPECT_EQ(ocorrencias(lista, "data-magic='2'"), 30u);
  EXPECT_EQ(ocorrencias(lista, "Mostrando as 300 primeiras operações."), 1u);
  // Within the first day the 09:00 rows come before the 10:00 ones.
  EXPECT_LT(lista.rfind("data-abriu='2025-03-03 09:00'"),
            lista.find("data-abriu='2025-03-03 10:00'"));
}

// A robot per operation: every robot keeps its row in the comparison table, only the first have
// a card and an observation, and the table says so.
TEST(PaginaModoRobo, MuitosRobosTodosNaTabelaSoOsPrimeirosComCartao) {
  // Seven more robots than get detail, one operation each.
  const std::size_t quantos = MAX_ROBOS_DETALHADOS + 7;
  std::vector<BlocoRobo> blocos;
  std::vector<Operacao> todas;
  for (std::size_t i = 1; i <= quantos; ++i) {
    const auto magic = static_cast<std::int64_t>(i);
    // Robot i loses 58 − i, so robot 1 loses 57 and robot 57 loses 1. The list therefore runs from
    // the costliest robot down.
    todas.push_back(op("2025.03.04 10:00:00", -static_cast<double>(quantos + 1 - i), magic));
    blocos.push_back(bloco(magic, "R" + std::to_string(i), {todas.back()}));
    blocos.back().dicas = {
        Dica{"Perdendo", "texto", "ação", "id", CorDica::Negativa, Severidade::Prioridade}};
  }
  const Metricas m = metricas_de(todas);
  // With the day views on demand there are no day cards, so every chave-robo toggle belongs to a
  // detailed block.
  const std::string h = pagina_modo_robo(contexto(), blocos, m, m, VisoesDosDias::sob_demanda);
  EXPECT_EQ(teste::problemas_de_estrutura(h), "");
  EXPECT_NE(h.find("· 57 robôs identificados</div>"), std::string::npos);
  // Every robot keeps its comparison row, including the 7 beyond the detailed ones.
  EXPECT_EQ(ocorrencias(h, "<tr><td><b>"), quantos);
  EXPECT_NE(h.find("<b>R57</b><small>magic 57</small>"), std::string::npos);
  EXPECT_EQ(ocorrencias(h, "class='chave-robo'"), MAX_ROBOS_DETALHADOS);
  // Each of the first 50 blocks carries its observation, and the other 7 robots get none.
  EXPECT_EQ(ocorrencias(h, "<article class='dica"), MAX_ROBOS_DETALHADOS);
  EXPECT_NE(h.find("id='robo-50'"), std::string::npos);
  EXPECT_EQ(h.find("id='robo-51'"), std::string::npos);
  EXPECT_NE(h.find("</span>50 observações</label>"), std::string::npos);
  EXPECT_NE(h.find("devolveu mais do que ganhou.</p><p class='nota-fuso'>Os cartões do diário e "
                   "as observações mostram só os 50 primeiros robôs da tabela; os outros 7 "
                   "aparecem só aqui.</p></div>"),
            std::string::npos);
  // With one robot fewer than the table lists, the note speaks of it alone; with all detailed,
  // there is no note.
  blocos.resize(MAX_ROBOS_DETALHADOS + 1);
  // The page metrics still cover all 57 robots after the resize; only the list of blocks shrinks.
  EXPECT_NE(pagina_modo_robo(contexto(), blocos, m, m, VisoesDosDias::sob_demanda)
                .find("robôs da tabela; o outro aparece só aqui.</p>"),
            std::string::npos);
  blocos.resize(MAX_ROBOS_DETALHADOS);
  EXPECT_EQ(ocorrencias(pagina_modo_robo(contexto(), blocos, m, m, VisoesDosDias::sob_demanda),
                        "Os cartões do diário"),
            0u);
}

TEST(RobosDoDia, DiaSemRoboNadaEscreve) {
  const Pagina p = duas();
  // A day on which no robot traded writes nothing, not even the heading.
  EXPECT_EQ(robos_do_dia("2025-03-09", contexto(), p.blocos), "");
  const std::string dia = robos_do_dia("2025-03-04", contexto(), p.blocos);
  EXPECT_TRUE(
      dia.starts_with("<h4 class='h4-robos-dia'>Por robô, neste dia</h4><div "
                      "class='robo'><input type='checkbox' id='robo-2025-03-04--7'"));
  // A card's summary gives the day's operation count, win rate and mean result, then the total.
  EXPECT_NE(dia.find("<small>magic -7</small></span><span class='robo-resumo'>1 operação · 0% de "
                     "acerto · média US$ −30,00</span><span class='neg'>US$ −30,00</span>"),
            std::string::npos);
}

}  // namespace
}  // namespace vuro
