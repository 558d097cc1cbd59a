#include "main/exportacao/comparacoes.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <tuple>

#include "main/analise/desempenho.hpp"
#include "main/resposta.hpp"
#include "operacao_teste.hpp"
#include "planilha/folha.hpp"

namespace vuro {
namespace {

Json linha_valida() {
  return Json::parse(R"({"de":"2024-05-01","ate":"2024-05-31","de_ant":"2024-04-01",
    "ate_ant":"2024-04-30","n":12,"n_ant":4294967295,"resultado":100,"resultado_ant":-1.5,
    "moeda":"R$","veredito":"bom","media_pct":3.2,
    "deltas":[{"chave":"acerto","valor":"52,3%","variacao_pct":1,"melhorou":true,"rotulo":"x"},
              ["payoff","1,2",-2.5,false]]})");
}

TEST(LerLinhasExport, ObjetoEListaNaOrdemDosCampos) {
  Json lista =
      Json::array({linha_valida(), Json::parse(R"(["a","b","c","d",0,1,2.5,-3,"US$",[]])")});
  auto linhas = ler_linhas_export(lista);
  ASSERT_EQ(linhas.size(), 2u);
  EXPECT_EQ(linhas[0].n, 12u);
  EXPECT_EQ(linhas[0].n_ant, 4294967295u);
  EXPECT_EQ(linhas[0].resultado, 100.0);
  ASSERT_EQ(linhas[0].deltas.size(), 2u);
  EXPECT_EQ(linhas[0].deltas[1].chave, "payoff");
  EXPECT_EQ(linhas[0].deltas[1].variacao_pct, -2.5);
  EXPECT_FALSE(linhas[0].deltas[1].melhorou);
  EXPECT_EQ(linhas[1].de, "a");
  EXPECT_EQ(linhas[1].moeda, "US$");
  EXPECT_TRUE(ler_linhas_export(Json::array()).empty());
}

TEST(LerLinhasExport, RecusaItensMalFormados) {
  struct Caso {
    const char* descricao;
    std::function<void(Json&)> estragar;
  };
  const Caso casos[] = {
      {"n fracionario", [](Json& l) { l["n"] = 12.5; }},
      {"n negativo", [](Json& l) { l["n"] = -1; }},
      {"n grande demais", [](Json& l) { l["n_ant"] = 4294967296; }},
      {"n em texto", [](Json& l) { l["n"] = "12"; }},
      {"resultado em texto", [](Json& l) { l["resultado"] = "100"; }},
      {"moeda ausente", [](Json& l) { l.erase("moeda"); }},
      {"moeda null", [](Json& l) { l["moeda"] = nullptr; }},
      {"deltas ausente", [](Json& l) { l.erase("deltas"); }},
      {"deltas objeto", [](Json& l) { l["deltas"] = Json::object(); }},
      {"melhorou numero", [](Json& l) { l["deltas"][0]["melhorou"] = 1; }},
      {"delta sem chave", [](Json& l) { l["deltas"][0].erase("chave"); }},
      {"delta com 3 valores", [](Json& l) { l["deltas"][1] = Json::parse(R"(["a","b",1])"); }},
      {"delta com 5 valores", [](Json& l) { l["deltas"][1].push_back(true); }},
      {"linha com 9 valores",
       [](Json& l) { l = Json::parse(R"(["a","b","c","d",0,1,2.5,-3,"US$"])"); }},
      {"linha com 11 valores",
       [](Json& l) { l = Json::parse(R"(["a","b","c","d",0,1,2.5,-3,"US$",[],1])"); }},
      {"linha texto", [](Json& l) { l = "linha"; }},
  };
  for (const auto& c : casos) {
    Json linha = linha_valida();
    c.estragar(linha);
    EXPECT_THROW(ler_linhas_export(Json::array({linha_valida(), linha})), ErroFormato)
        << c.descricao;
  }
  try {
    Json linha = linha_valida();
    linha.erase("moeda");
    ler_linhas_export(Json::array({linha_valida(), linha}));
    ADD_FAILURE() << "sem recusa";
  } catch (const ErroFormato& e) {
    EXPECT_STREQ(e.what(), "item 1: falta a chave \"moeda\"");
  }
  try {
    ler_linhas_export(Json::array({1}));
    ADD_FAILURE() << "sem recusa";
  } catch (const ErroFormato& e) {
    EXPECT_STREQ(e.what(), "item 0: esperava objeto ou lista");
  }
}

// An account whose March has `ganhos` wins in `n` operations and whose February (the period
// before it) has `ganhos_ant` in `n_ant`.
ContaCarregada conta_de_acertos(int ganhos, int n, int ganhos_ant, int n_ant) {
  std::vector<Operacao> ops;
  for (const auto& [dia, g, total] :
       {std::tuple("2024.03.05", ganhos, n), std::tuple("2024.02.05", ganhos_ant, n_ant)})
    for (int i = 0; i < total; ++i)
      ops.push_back(teste::operacao(std::string(dia) + " 10:00:00", std::string(dia) + " 10:30:00",
                                    i < g ? 10 : -10));
  return ContaCarregada{std::move(ops), {{"moeda", "R$"}}, true};
}

// The <v> of one cell of the sheet, or its text when it holds one.
std::string conteudo(const std::string& xml, const std::string& referencia) {
  const std::size_t i = xml.find("<c r=\"" + referencia + "\"");
  if (i == std::string::npos) return "";
  const std::size_t fim = xml.find("</c>", i);
  const std::size_t v = xml.find("<v>", i), t = xml.find("preserve\">", i);
  if (v < fim) return xml.substr(v + 3, xml.find("</v>", v) - v - 3);
  return "texto: " + xml.substr(t + 10, xml.find("</t>", t) - t - 10);
}

// The rows the page sends back are the comparisons' summaries as received, and every screen
// reads them alike: the card, the verdict, the saved row and the workbook. The workbook's cells
// hold the numbers whole (the cell's format shows the decimals), never the number the card's text
// rounds to nor the words of a share too small to show; a measure a period could not take (no
// losing trade: no payoff) says so in the row and in its cell, and has no change.
TEST(LerLinhasExport, DaComparacaoAosNumerosDaPlanilha) {
  struct Caso {
    int ganhos, n, ganhos_ant, n_ant;
    const char* acerto;     // column G
    const char* variacao;   // column L
    const char* payoff;     // column J
    const char* d_payoff;   // column O
    const char* veredito;   // of the summary
    const char* no_cartao;  // on the cards
  };
  const Caso casos[] = {
      // 58,93 % against 50 %, not 58.93 and 17.9.
      {33, 56, 25, 50, "58.92857142857143", "17.85714285714286", "1", "0", nullptr, nullptr},
      // Not 100.
      {200, 201, 45, 50, "99.50248756218906", "10.5583195135434", "1", "0", nullptr, nullptr},
      // Not "menos de 0,1%", and the two read the −50% stated ("0,03%" and "0,1%" would not).
      {1, 3000, 1, 1500, "0.03333333333333333", "-50", "1", "0", nullptr,
       "<b>0,033%</b></p><p class='vel-antes'>antes, de 30/01 a 29/02: <b>0,067%</b>"},
      // No earlier win: a win rate of 0 to measure no change from, and no payoff.
      {10, 20, 0, 20, "50", "texto: —", "1", "texto: —", nullptr,
       "No período anterior nenhuma operação deu ganho"},
      // No winning trade in March: no payoff either, on the card as in the row.
      {0, 20, 10, 20, "0", "-100", "texto: não dá para calcular", "texto: —", nullptr,
       "Neste período nenhuma operação deu ganho"},
      // No losing trade in March: no payoff to compare, on the card as in the row.
      {12, 12, 6, 12, "100", "100", "texto: não dá para calcular", "texto: —", "Foi bom",
       "Neste período nenhuma operação deu perda"},
      // Nor in February.
      {6, 12, 12, 12, "50", "-50", "1", "texto: —", "Vale uma olhada",
       "No período anterior nenhuma operação deu perda"},
      // Nothing moved.
      {6, 12, 6, 12, "50", "0", "1", "0", "Ficou igual",
       "No conjunto: Ficou igual</b> — nenhuma das 4 medidas comparáveis mudou."},
  };
  Json linhas = Json::array();
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.acerto);
    ResultadoComparacao r = montar_comparacao(
        conta_de_acertos(c.ganhos, c.n, c.ganhos_ant, c.n_ant), "2024-03-01", "2024-03-31");
    ASSERT_TRUE(r.ok) << r.erro;
    if (c.no_cartao) EXPECT_NE(r.html.find(c.no_cartao), std::string::npos) << r.html;
    const std::string cards = r.cards;
    Json resposta = Json::parse(*escrever_json(serializar_resultado_comparacao(std::move(r))));
    if (c.veredito) EXPECT_EQ(resposta["resumo"]["veredito"], c.veredito);
    for (const Json& d : resposta["resumo"]["deltas"]) {
      // The row's value is the card's; a measure not taken now has no number.
      EXPECT_NE(cards.find("<b>" + d["valor"].get<std::string>() + "</b></p><p class='vel-antes'>"),
                std::string::npos)
          << d;
      EXPECT_EQ(d["valor"] == "não dá para calcular", d["numero"].is_null()) << d;
      if (d["valor"] == "não dá para calcular") EXPECT_TRUE(d["variacao_pct"].is_null()) << d;
    }
    linhas.push_back(resposta["resumo"]);
  }
  const std::string xml = folha_xml("1", "B", ler_linhas_export(linhas), false);
  for (std::size_t i = 0; i < std::size(casos); ++i) {
    const std::string linha = std::to_string(i + 2);
    EXPECT_EQ(conteudo(xml, "G" + linha), casos[i].acerto) << linha;
    EXPECT_EQ(conteudo(xml, "L" + linha), casos[i].variacao) << linha;
    EXPECT_EQ(conteudo(xml, "J" + linha), casos[i].payoff) << linha;
    EXPECT_EQ(conteudo(xml, "O" + linha), casos[i].d_payoff) << linha;
  }
  EXPECT_EQ(xml.find("menos de"), std::string::npos);
}

TEST(NomeDasComparacoes, ContaCarimboEForma) {
  EXPECT_EQ(base_do_nome_comparacoes("12345-6", "20240513-0942", true),
            "cadrix-comparacoes-12345_6-20240513-0942");
  EXPECT_EQ(base_do_nome_comparacoes("<Demo & Co>", "2024/05/13 09:42", false),
            "cadrix-comparacoes-_Demo___Co_-202405130942-numeros");
  EXPECT_EQ(base_do_nome_comparacoes("", "", true), "cadrix-comparacoes--");
}

}  // namespace
}  // namespace vuro
