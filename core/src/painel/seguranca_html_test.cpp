// Data texts never reach the fragments raw, and every fragment is well formed.
#include <gtest/gtest.h>

#include "estrutura_html.hpp"
#include "metricas/metricas.hpp"
#include "operacao_teste.hpp"
#include "painel/barras.hpp"
#include "painel/calendario.hpp"
#include "painel/contexto.hpp"
#include "painel/observacoes.hpp"
#include "painel/operacoes.hpp"
#include "painel/periodo.hpp"
#include "painel/visao_dia.hpp"

namespace vuro {
namespace {

// The sentinel holds each character that needs escaping in HTML text or attributes. ESCAPADA is
// its only accepted output form: <, ', " and & escaped, braces kept.
const std::string SENTINELA = "<x y='\"&{0}";
const std::string ESCAPADA = "&lt;x y=&#39;&quot;&amp;{0}";

ContextoPainel contexto_sujo() {
  ContextoPainel c;
  c.conta = SENTINELA;
  c.corretora = SENTINELA;
  c.moeda = SENTINELA;
  c.texto_periodo = SENTINELA;
  c.rotulo_origem = SENTINELA;
  c.hoje = "2025-03-10";
  c.dias = 7;
  c.fuso = {60, 120, true, true};
  return c;
}

// deve_mostrar is false for fragments that never display the text, such as the curve, calendar and
// selector; those still must not leak it raw and must be well formed.
void sem_vazamento(const std::string& nome, const std::string& html, bool deve_mostrar = true) {
  SCOPED_TRACE(nome);
  EXPECT_EQ(html.find(SENTINELA), std::string::npos);
  // Searching for a bare "<x" also catches partial escaping, where the quotes are handled but the
  // angle bracket is not.
  EXPECT_EQ(html.find("<x"), std::string::npos);
  EXPECT_EQ(teste::problemas_de_estrutura(html), "");
  if (deve_mostrar) EXPECT_NE(html.find(ESCAPADA), std::string::npos);
}

TEST(SegurancaHtml, TextoDeDadosNuncaEntraCru) {
  const ContextoPainel c = contexto_sujo();

  std::vector<Operacao> ops;
  for (int i = 0; i < 4; ++i) {
    // i = 0..3 alternates between two days, with opening hours 10 to 13 and results −1.5, −0.5,
    // 0.5, 1.5, so both days have wins and losses.
    Operacao op =
        teste::operacao("2025-03-0" + std::to_string(3 + i % 2) + " 1" + std::to_string(i) + ":00",
                        "2025-03-0" + std::to_string(3 + i % 2) + " 18:00", i - 1.5);
    op.symbol = i == 0 ? "EURUSD" : SENTINELA;
    // Only the last trade carries a nonzero magic, so the robot list has data to show.
    op.magic = i == 3 ? 77 : 0;
    ops.push_back(op);
  }
  std::vector<const Operacao*> refs;
  for (const Operacao& op : ops) refs.push_back(&op);
  const Metricas m = calcular_metricas(refs, 1000);

  const auto& linhas = m.dias_detalhe.begin()->second.operacoes;
  sem_vazamento("lista", tabela_operacoes(c, linhas, "2025-03-03", SENTINELA, "Operações do dia"));
  ContextoPainel robos = c;
  robos.modo_robos = true;
  sem_vazamento("lista de robôs", tabela_operacoes(robos, linhas, "", "robos", "t"));
  sem_vazamento("visão do dia", visao_do_dia(m, c, bloco_vazio_do_dia));
  sem_vazamento("barras", barras_html({{SENTINELA, 1, 2}, {"b", 2, -1}}));
  sem_vazamento("curva", curva_html(m.curva), false);
  sem_vazamento("calendário", calendario(m, "2025-03-01", "2025-03-10"), false);
  // Nonsense dates must still produce a well-formed calendar.
  sem_vazamento("calendário de hoje estranho", calendario(m, SENTINELA, SENTINELA), false);
  sem_vazamento("seletor", seletor_periodo(c.dias) + caixa_periodo(c.dias), false);
  sem_vazamento("nota do fuso", nota_do_fuso(c.fuso), false);
  for (int s = 0; s < 3; ++s)
    sem_vazamento("sessão", rotulo_da_sessao(c.fuso, static_cast<Sessao>(s)), false);

  // The text fields mix the sentinel with real tags, including a stray closing bold. The cards
  // must escape the sentinel and still come out balanced.
  std::vector<Dica> dicas = {{SENTINELA, SENTINELA + "</b><b>", "<b>" + SENTINELA + "</b><br>",
                              "teste", CorDica::Alerta, Severidade::DeOlho}};
  sem_vazamento("cartões", cartoes_dicas(dicas, "vazio"));
  sem_vazamento("aba", aba_observacoes(SENTINELA, dicas, "vazio"));
  sem_vazamento("aba vazia", aba_observacoes(SENTINELA, {}, "Nada aqui."));

  Metricas curta = m;
  sem_vazamento("veredito curto", veredito_periodo(curta, SENTINELA, "Você").texto, false);
  // Four verdict paths: a positive result, then negative results with 6, 2 and 0 wins out of 10.
  for (auto [resultado, ganhos] : {std::pair{50.0, 6}, {-50.0, 6}, {-50.0, 2}, {-50.0, 0}}) {
    Metricas v;
    v.n = 10;
    v.ganhos = static_cast<std::uint64_t>(ganhos);
    v.resultado = resultado;
    v.ganho_medio = 5;
    v.perda_media = -7;
    v.payoff_empate = 1.5;
    sem_vazamento("veredito", veredito_periodo(v, SENTINELA, "Você").texto);
  }
}

// Each bad fragment must be flagged: unclosed or misnested tags, stray <, > or &, an entity
// without its semicolon, unquoted or broken attributes, and duplicate ids.
TEST(EstruturaHtml, ApontaOQueQuebraAPagina) {
  const char* ruins[] = {
      "<div>",
      "<div></span>",
      "</p>",
      "<p id='a'></p><p id='a'></p>",
      "a < b",
      "a & b",
      "a &amp b",
      "<p class='x'y'>t</p>",
      "<p class=x>t</p>",
      "<p class='x>t</p>",
      "<p class='<x'>t</p>",
      "<b><i></b></i>",
      "a > b",
  };
  for (const char* html : ruins) EXPECT_NE(teste::problemas_de_estrutura(html), "") << html;
  // Accepted forms: void and svg self-closing elements, numeric entities, the other quote inside
  // an attribute, attributes split across lines, and bare boolean attributes.
  const char* bons[] = {
      "<br><input type='date' value=''><svg><rect x='0'/></svg>",
      "&lt;&#39;&#x27;&amp;",
      "<template class='a' data-chave=\"x'y\"></template>",
      "<p id='a'></p><p id='b'></p>",
      "<p hidden></p><button type='button' class='dia pos' data-dia='1'\n  data-n='2'>1</button>",
  };
  for (const char* html : bons) EXPECT_EQ(teste::problemas_de_estrutura(html), "") << html;
}

}  // namespace
}  // namespace vuro
