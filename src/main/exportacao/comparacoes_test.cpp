#include "main/exportacao/comparacoes.hpp"

#include <gtest/gtest.h>

#include <functional>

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
    EXPECT_STREQ(e.what(), "item 1: struct LinhaExport: falta moeda");
  }
  try {
    ler_linhas_export(Json::array({1}));
    ADD_FAILURE() << "sem recusa";
  } catch (const ErroFormato& e) {
    EXPECT_STREQ(e.what(), "item 0: struct LinhaExport: esperava objeto ou lista");
  }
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
