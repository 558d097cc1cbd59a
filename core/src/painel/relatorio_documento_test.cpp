/*
 * Tests the standalone report document from several angles. A stored example account is rendered
 * as a period document and as a symbol document, and each is compared byte for byte with a stored
 * file. Small hand-built metric records then check single blocks: duration text, missing averages,
 * group sections, the symbol-only blocks, escaping, number grouping, action rewording and the
 * cover line. Every document built from real data is passed through the structure checker before
 * any comparison. The last test checks that embedded bold and line breaks survive while other tags
 * are escaped.
 */
#include "painel/relatorio_documento.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>

#include "estrutura_html.hpp"
#include "metricas/metricas.hpp"
#include "operacao.hpp"
#include "painel/observacoes.hpp"

namespace vuro {
namespace {

// VURO_DIR_DADOS comes from the build; the stored CSV and expected HTML files live in this
// subfolder.
const std::string PASTA = std::string(VURO_DIR_DADOS) + "/relatorio_documento/";

std::string ler(const std::string& caminho) {
  // Binary mode keeps line endings untouched, so the byte-for-byte comparison with the stored
  // document does not depend on the platform. A missing file yields an empty string.
  std::ifstream f(caminho, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

ContextoPainel contexto_da_conta() {
  ContextoPainel c;
  c.conta = "4471&02";
  c.corretora = "Corretora <Exemplo>";
  c.moeda = "US$";
  c.texto_periodo = "03/03/2025 a 18/03/2025";
  c.rotulo_origem = "operações suas";
  c.hoje = "2025-03-19";
  c.fuso = {180, 120, true, true};
  return c;
}

// Compares with the stored file; VURO_REGERAR_DOURADOS=1 rewrites it (only on purpose: the
// diff of the stored file is the review of a change to the document).
void comparar_com_dourado(const std::string& nome, const std::string& html) {
  const std::string caminho = PASTA + nome;
  if (const char* r = std::getenv("VURO_REGERAR_DOURADOS"); r && std::string(r) == "1") {
    // GTEST_SKIP returns from this helper, so the freshly written file is not compared with itself
    // and the run is reported as skipped rather than passed.
    std::ofstream(caminho, std::ios::binary) << html;
    GTEST_SKIP() << "regravado: " << caminho;
  }
  const std::string esperado = ler(caminho);
  // An empty read means the stored file is missing or empty; asserting here keeps that from
  // showing up as a confusing whole-document mismatch.
  ASSERT_FALSE(esperado.empty()) << caminho;
  // EXPECT_TRUE on == avoids printing two whole documents on failure; the diff of the stored file
  // is where the change is read.
  EXPECT_TRUE(html == esperado) << nome
                                << " mudou; rode com VURO_REGERAR_DOURADOS=1 e revise o diff";
}

// Drops everything before the html element (the doctype) so the structure checker sees only the
// element tree.
std::string corpo(const std::string& doc) {
  return doc.substr(doc.find("<html"));
}

TEST(DocumentoRelatorio, DouradosDaContaDeExemplo) {
  const std::vector<Operacao> ops = ler_posicoes_csv(ler(PASTA + "posicoes.csv"));
  // Guards the input: if the CSV stops yielding 44 operations, the document mismatch would
  // otherwise point at the wrong cause.
  ASSERT_EQ(ops.size(), 44u);
  const ContextoPainel c = contexto_da_conta();

  // These vectors hold pointers into ops, which must outlive them and must not grow afterwards.
  std::vector<const Operacao*> todas, eurusd;
  for (const Operacao& op : ops) {
    todas.push_back(&op);
    if (op.symbol == "EURUSD") eurusd.push_back(&op);
  }
  const Metricas m = calcular_metricas(todas, 10250);
  const std::vector<Dica> dicas = gerar_dicas(m, c.moeda, SUJEITO_VOCE, c.fuso);
  const VereditoPeriodo v = veredito_periodo(m, c.moeda, SUJEITO_VOCE);
  const std::string periodo = documento_relatorio(c, m, dicas, v.texto, v.farol, "19/03/2025",
                                                  "Como foi o seu período", false);
  // Structure is checked before the stored-file comparison, so even a regenerating run still fails
  // on a malformed document.
  EXPECT_EQ(teste::problemas_de_estrutura(corpo(periodo)), "");

  ContextoPainel ca = c;
  // The symbol document reuses the account context, changing only the period line so it names the
  // symbol.
  ca.texto_periodo = "EURUSD · 03/03/2025 a 18/03/2025";
  const Metricas me = calcular_metricas(eurusd, 0);
  const VereditoPeriodo ve = veredito_periodo(me, c.moeda, SUJEITO_VOCE);
  const std::string ativo =
      documento_relatorio(ca, me, gerar_dicas(me, c.moeda, SUJEITO_VOCE, c.fuso), ve.texto,
                          ve.farol, "19/03/2025", "Como você foi com o EURUSD", true);
  EXPECT_EQ(teste::problemas_de_estrutura(corpo(ativo)), "");

  // Each call regenerates or compares on its own, so both stored files are rewritten in one
  // regenerating run.
  comparar_com_dourado("periodo.html", periodo);
  comparar_com_dourado("ativo.html", ativo);
}

// A record with the figures a test sets; everything else empty.
Metricas metricas_base() {
  // Counts agree (12 + 8 = 20), so the rate shown is 12 / 20 = 60%, and the negative average loss
  // prints with a true minus sign and a decimal comma, as "−56,78".
  Metricas m;
  m.n = 20;
  m.ganhos = 12;
  m.perdas = 8;
  m.resultado = 100;
  m.perda_media = -56.78;
  return m;
}

// The context is taken by value so a test can pass an altered copy; the verdict, light, date and
// title are fixed, and the verdict HTML goes in as is.
std::string documento(const Metricas& m, bool ativo, const std::vector<Dica>& dicas = {},
                      ContextoPainel c = contexto_da_conta()) {
  return documento_relatorio(c, m, dicas, "<b>Bom período.</b>", "verde", "19/03/2025", "Título",
                             ativo);
}

TEST(DocumentoRelatorio, DuracoesDosExtremos) {
  struct Caso {
    double minutos;
    const char* texto;
  };
  // Zero, negative and NaN durations show a dash. Below two hours the text is whole minutes (45.4
  // → 45, 119.4 → 119). From 150 minutes it is hours with halves going to even: 150 → 2.5 → "2 h",
  // 210 → 3.5 → "4 h", 5400 → "90 h".
  const Caso casos[] = {
      {0, "—"},         {-3, "—"},          {std::numeric_limits<double>::quiet_NaN(), "—"},
      {45.4, "45 min"}, {119.4, "119 min"}, {150, "2 h"},
      {210, "4 h"},     {90 * 60, "90 h"}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.minutos);
    Metricas m = metricas_base();
    m.duracao_media_ganho = c.minutos;
    const std::string d = documento(m, true);
    EXPECT_NE(d.find(std::string("<span>Duração média do ganho</span><b>") + c.texto +
                     "</b><small>quanto você segura o que dá certo</small>"),
              std::string::npos);
  }
}

// A period without a loss has no average loss nor payoff, one without a win no average win: the
// document says which it lacks, as the page and the comparison do, instead of 0,00.
TEST(DocumentoRelatorio, MediasQueOPeriodoNaoTem) {
  struct Caso {
    const char* nome;
    std::uint64_t ganhos, perdas;
    std::vector<std::string> presentes;
  };
  const Caso casos[] = {
      {"sem perda",
       3,
       0,
       {"<span>Perda média</span><b class=\"zero\">—</b><small>nenhuma operação deu perda</small>",
        "<span>Payoff</span><b>—</b><small>nenhuma operação deu perda</small>",
        "<span>Ganho médio</span><b class=\"pos\">US$ 10,00</b><small>quando acerta</small>"}},
      {"sem ganho",
       0,
       3,
       {"<span>Ganho médio</span><b class=\"zero\">—</b><small>nenhuma operação deu ganho</small>",
        "<span>Payoff</span><b>—</b><small>nenhuma operação deu ganho</small>"}},
      {"só zeradas",
       0,
       0,
       {"<span>Ganho médio</span><b class=\"zero\">—</b><small>nenhuma operação deu ganho</small>",
        "<span>Perda média</span><b class=\"zero\">—</b><small>nenhuma operação deu perda</small>",
        "<span>Payoff</span><b>—</b><small>nenhuma operação deu ganho</small>"}},
  };
  for (const Caso& c : casos) {
    Metricas m;
    m.n = 3;
    m.ganhos = c.ganhos;
    m.perdas = c.perdas;
    // Zero averages here stand for "none". The document must decide from the win and loss counts,
    // not from these values, so the expected text names what is lacking instead of printing 0,00.
    m.ganho_medio = c.ganhos ? 10 : 0;
    m.perda_media = c.perdas ? -4 : 0;
    // With a loss present the payoff is 10 / 4 = 2.5. In the "only break-even" case both counts
    // are zero, and the expected payoff reason names the missing win, so that check comes first.
    m.payoff = c.perdas ? m.ganho_medio / 4 : 0;
    const std::string d = documento(m, false);
    for (const std::string& p : c.presentes)
      EXPECT_NE(d.find(p), std::string::npos) << c.nome << ": " << p;
  }
}

TEST(DocumentoRelatorio, SecoesDeGrupos) {
  Metricas m = metricas_base();
  m.por_dia_semana[0] = {5, 10, 3};  // Monday: listed
  m.por_dia_semana[1] = {4, 20, 2};  // Tuesday: left out
  m.por_ativo["AAA"] = {1, -10, 0};
  m.por_ativo["BBB"] = {1, 5, 1};
  m.por_ativo["CCC"] = {1, -30, 0};
  const std::string d = documento(m, false);
  EXPECT_NE(d.find("<h2>Por dia da semana</h2>"), std::string::npos);
  EXPECT_NE(d.find("<span class='p-rot'>segunda</span>"), std::string::npos);
  EXPECT_EQ(d.find("<span class='p-rot'>terça</span>"), std::string::npos);
  // The expected order follows the second field ascending (−30, −10, 5), so the worst symbol is
  // listed first.
  const auto a = d.find(">AAA<"), b = d.find(">BBB<"), c = d.find(">CCC<");
  EXPECT_LT(c, a);
  EXPECT_LT(a, b);
  EXPECT_NE(b, std::string::npos);
  // No hours: no session section even with both offsets known.
  EXPECT_EQ(d.find("Por sessão do mercado"), std::string::npos);
  // None of the symbol-only blocks appear when the last argument is false.
  for (const char* titulo : {"Dia a dia", "Compra × venda", "Os extremos"})
    EXPECT_EQ(d.find(titulo), std::string::npos) << titulo;

  // Emptying the groups removes their sections entirely rather than leaving empty headings.
  m.por_ativo.clear();
  m.por_dia_semana = {};
  const std::string vazio = documento(m, false);
  EXPECT_EQ(vazio.find("Por dia da semana"), std::string::npos);
  EXPECT_EQ(vazio.find("Por ativo"), std::string::npos);
}

TEST(DocumentoRelatorio, SessoesSoComFusoDoServidor) {
  Metricas m = metricas_base();
  m.por_hora[3] = {4, 10, 2};   // 01h UTC: Ásia
  m.por_hora[12] = {6, -5, 2};  // 10h UTC: Europa
  ContextoPainel c = contexto_da_conta();
  EXPECT_NE(documento(m, false, {}, c).find("<h2>Por sessão do mercado</h2>"), std::string::npos);
  // With hours present, turning off the known server offset is enough to drop the session section.
  c.fuso.tem_fuso_servidor = false;
  EXPECT_EQ(documento(m, false, {}, c).find("Por sessão do mercado"), std::string::npos);
}

TEST(DocumentoRelatorio, DetalheDoAtivo) {
  Metricas m = metricas_base();
  OperacaoDia compra;
  compra.lado = "compra";
  compra.resultado = 7;
  // Three buy trades spread over two days: the buy-versus-sell block must add them up to "3 op".
  // It must draw a single bar, because no sell trade exists. An ISO day key is shown as day/month.
  m.dias_detalhe["2025-03-04"].operacoes = {compra, compra};
  m.dias_detalhe["2025-03-04"].n = 2;
  m.dias_detalhe["2025-03-04"].resultado = 14;
  m.dias_detalhe["2025-03-05"].operacoes = {compra};
  m.dias_detalhe["2025-03-05"].n = 1;
  m.dias_detalhe["2025-03-05"].resultado = 7;
  m.maior_ganho = 7;
  m.maior_perda = -3;
  const std::string d = documento(m, true);
  const auto dia = d.find("<h2>Dia a dia</h2>"), lados = d.find("<h2>Compra × venda</h2>"),
             extremos = d.find("<h2>Os extremos</h2><div class='kpis'>");
  ASSERT_NE(dia, std::string::npos);
  EXPECT_LT(dia, lados);
  EXPECT_LT(lados, extremos);
  // The symbol blocks come in a fixed order: day by day, buy versus sell, extremes, then the
  // observations.
  EXPECT_LT(extremos, d.find("<h2>Observações</h2>"));
  const std::string secao_lados = d.substr(lados, extremos - lados);
  EXPECT_EQ(teste::ocorrencias(secao_lados, "class='p-barra'"), 1u);
  EXPECT_NE(secao_lados.find(">compra</span>"), std::string::npos);
  EXPECT_NE(secao_lados.find(">3 op<"), std::string::npos);
  EXPECT_NE(d.find(">04/03</span>"), std::string::npos);
  EXPECT_NE(d.find("<div class='kpi'><span>Maior perda</span><b class='neg'>US$ −3,00</b>"),
            std::string::npos);
}

TEST(DocumentoRelatorio, NumerosObservacoesETextosEscapados) {
  Metricas m = metricas_base();
  // Twelve tips all render, one observation box each. The title and action are escaped, while the
  // text keeps its bold tag and only its ampersand is escaped.
  std::vector<Dica> dicas(12);
  for (std::size_t i = 0; i < dicas.size(); ++i) {
    dicas[i].titulo = "T<" + std::to_string(i);
    dicas[i].texto = "texto & <b>negrito</b>";
    dicas[i].acao = "ação";
  }
  const std::string d = documento(m, false, dicas);
  EXPECT_EQ(teste::ocorrencias(d, "<div class='obs'>"), 12u);
  EXPECT_NE(d.find("<h3>T&lt;11</h3><p>texto &amp; <b>negrito</b></p><p "
                   "class='acao'><b>O que fazer:</b> ação</p>"),
            std::string::npos);
  EXPECT_NE(d.find("<div class=\"kpi\"><span>Perda média</span><b class=\"neg\">US$ "
                   "−56,78</b><small>quando erra</small></div>"),
            std::string::npos);
  EXPECT_NE(d.find("<span>Taxa de acerto</span><b>60%</b><small>12 certas · 8 erradas</small>"),
            std::string::npos);
  // The account text is escaped inside the title as well as in the body.
  EXPECT_NE(d.find("<title>Relatório · conta 4471&amp;02 · 03/03/2025 a 18/03/2025</title>"),
            std::string::npos);
  EXPECT_NE(d.find("conta 4471&amp;02 · Corretora &lt;Exemplo&gt; · 03/03/2025 a 18/03/2025 · "
                   "operações suas"),
            std::string::npos);
  EXPECT_NE(d.find("<div class=\"hero\"><span class=\"farol verde\"></span><p><b>Bom "
                   "período.</b></p></div>"),
            std::string::npos);
  EXPECT_NE(d.find("Orvanel · CADRIX Vuro 1.1.6 · arquivo gerado em 19/03/2025"),
            std::string::npos);
  EXPECT_EQ(teste::problemas_de_estrutura(corpo(d)), "");

  // Counts group their thousands.
  m.n = 100000, m.ganhos = 49564, m.perdas = 50365, m.maior_seq_ganhos = 1200;
  const std::string grande = documento(m, false);
  EXPECT_NE(grande.find("<small>100.000 operações</small>"), std::string::npos);
  EXPECT_NE(grande.find("<small>49.564 certas · 50.365 erradas</small>"), std::string::npos);
  EXPECT_NE(grande.find("<b>1.200 / "), std::string::npos);

  // An empty record must not divide by zero: the rate prints 0%, and the empty observations list
  // shows its own message.
  const std::string sem = documento(Metricas{}, false);
  EXPECT_NE(sem.find("<p class='vazio'>Sem observações para este período"), std::string::npos);
  EXPECT_NE(sem.find("<span>Taxa de acerto</span><b>0%</b>"), std::string::npos);
}

// A document has no period selector and no robot button: its actions say what to do with the
// program instead; an action that names none of the page's controls is the page's own.
TEST(DocumentoRelatorio, AcoesQueCabemNumDocumento) {
  Metricas poucas;
  poucas.n = 7, poucas.ganhos = 4, poucas.perdas = 3, poucas.resultado = 10;
  // A default offset record is enough for this tip to appear; its page action mentions the
  // selector.
  const std::vector<Dica> dicas = gerar_dicas(poucas, "US$", SUJEITO_VOCE, FusoConta{});
  const auto juntando = std::find_if(dicas.begin(), dicas.end(),
                                     [](const Dica& x) { return x.id == "ainda-juntando"; });
  ASSERT_NE(juntando, dicas.end());
  // The page keeps its selector.
  EXPECT_NE(juntando->acao.find("no seletor acima"), std::string::npos);
  const std::string d = documento(poucas, false, dicas);
  // The whole document carries no trace of the selector; the tip's action is replaced by one that
  // suggests generating the report again.
  EXPECT_EQ(d.find("seletor"), std::string::npos);
  EXPECT_NE(d.find("<b>O que fazer:</b> Gerar este relatório de novo com um período mais longo "
                   "costuma resolver, se houver histórico mais antigo nesta conta. Se não houver, "
                   "é só continuar: o tempo resolve sozinho.</p>"),
            std::string::npos);

  Dica mao;
  mao.acao =
      "Abra o modo robô (o botão ao lado do título) para ver de onde vem o padrão. Regra "
      "que só existe na cabeça — ou escondida no parâmetro de um robô — vira improviso no "
      "dia ruim.";
  // A known page-control phrase is rewritten to point at the program; an action naming no control
  // passes through unchanged.
  EXPECT_EQ(acao_no_documento(mao),
            "Abra esta conta no modo robô do CADRIX Vuro para ver de onde vem o padrão. Regra que "
            "só existe na cabeça — ou escondida no parâmetro de um robô — vira improviso no dia "
            "ruim.");
  Dica outra;
  outra.acao = "Continue exatamente assim.";
  EXPECT_EQ(acao_no_documento(outra), "Continue exatamente assim.");
}

// Whose account: its number; without one, the chosen file's name; without either, said so.
TEST(DocumentoRelatorio, QuemEAContaNaCapa) {
  struct Caso {
    const char *conta, *arquivo, *quem;
  };
  // Fallback order: account number first, then the escaped file name, then a fixed phrase.
  const Caso casos[] = {
      {"4471", "posicoes.csv", "conta 4471"},
      {"", "minhas <posições>.csv", "arquivo minhas &lt;posições&gt;.csv"},
      {"", "", "conta não identificada"},
  };
  for (const Caso& caso : casos) {
    ContextoPainel c = contexto_da_conta();
    c.conta = caso.conta;
    c.arquivo = caso.arquivo;
    const std::string d = documento(metricas_base(), false, {}, c);
    const std::string quem(caso.quem);
    EXPECT_NE(d.find("<title>Relatório · " + quem + " · 03/03/2025 a 18/03/2025</title>"),
              std::string::npos)
        << quem;
    EXPECT_NE(d.find("<div class=\"quem\">" + quem + " · Corretora &lt;Exemplo&gt; · "),
              std::string::npos)
        << quem;
    // An empty account number must never leave "conta" followed by nothing before the separator.
    EXPECT_EQ(d.find("conta  ·"), std::string::npos);
  }
}

TEST(DocumentoRelatorio, SoloDocumentoSemNadaDeFora) {
  const std::string d = documento(metricas_base(), true);
  // The one outside reference is the signer's profile link.
  EXPECT_EQ(teste::ocorrencias(d, "http"), 1u);
  // The image is embedded as a data URI, so opening the file needs nothing outside it.
  EXPECT_NE(d.find("src=\"data:image/jpeg;base64,"), std::string::npos);
  // The colour variables and the print rules are inlined in the document's own style.
  EXPECT_NE(d.find("--pos:#3987e5;--neg:#d03b3b"), std::string::npos);
  EXPECT_NE(d.find("@media print{"), std::string::npos);
}

}  // namespace
}  // namespace vuro

namespace vuro {
namespace {

TEST(DocumentoRelatorio, CartoesComNegritoEQuebraComoNaPagina) {
  Dica d;
  d.titulo = "Suas 2 conquistas até aqui";
  d.texto = "• <b>05/03/2024</b> — Stop em todas<br>• <b>01/03/2024</b> — <script>x</script>";
  d.acao = "ação";
  d.id = "conquistas";
  Metricas m;
  ContextoPainel c;
  // A default-constructed context and record still render. In the tip text, bold tags and line
  // breaks pass as on the page, but a script tag is escaped.
  const std::string html = documento_relatorio(c, m, {d}, "v", "verde", "19/03/2025", "T", false);
  EXPECT_NE(html.find("• <b>05/03/2024</b> — Stop em todas<br>• <b>01/03/2024</b> — "
                      "&lt;script&gt;x&lt;/script&gt;"),
            std::string::npos);
}

}  // namespace
}  // namespace vuro
