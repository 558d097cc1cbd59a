#include "mt5/monitor.hpp"

#include <gtest/gtest.h>

#include "pasta_temporaria.hpp"

namespace vuro {
namespace {

using teste::escrever_arquivo;

TEST(CamposConta, LeituraDasLinhas) {
  auto c = ler_campos_conta(
      "conta;123\n  moeda  ;  BRL \r\nservidor;a;b\nsem separador\n;vazio\nmoeda;USD\n");
  EXPECT_FALSE(c.contains("conta"));  // the first line is never data
  EXPECT_EQ(c.at("moeda"), "USD");
  EXPECT_EQ(c.at("servidor"), "a;b");
  EXPECT_EQ(c.at(""), "vazio");
  EXPECT_EQ(c.size(), 3u);
}

// The positions file's rule: a NUL costs only the line that holds it (in the key, in the value,
// alone), the NULs a crash leaves at the end end the text with the line they cut short, and no
// control character is left in a key or value.
TEST(CamposConta, UmNulCustaSoASuaLinha) {
  using namespace std::string_literals;
  const std::vector<std::string> linhas = {
      "campo;valor\n",           "ea_versao;4\n",         "conta;51234567\n",
      "fuso_servidor_min;120\n", "corretora;Gama S.A.\n", "atualizado;2026.12.17 01:55:00\n"};
  std::string inteiro;
  for (const std::string& l : linhas) inteiro += l;
  const CamposConta todos = ler_campos_conta(inteiro);
  ASSERT_EQ(todos.size(), linhas.size() - 1);
  for (std::size_t l = 1; l < linhas.size(); ++l) {
    const std::string chave = linhas[l].substr(0, linhas[l].find(';'));
    for (std::size_t onde : {std::size_t{0}, std::size_t{2}, linhas[l].find(';') + 1,
                             linhas[l].size() - 2, linhas[l].size() - 1}) {
      std::string texto;
      for (std::size_t k = 0; k < linhas.size(); ++k) {
        std::string linha = linhas[k];
        if (k == l) linha.insert(onde, "\0"s);
        texto += linha;
      }
      CamposConta esperado = todos;
      esperado.erase(chave);
      EXPECT_EQ(ler_campos_conta(texto), esperado) << chave << " " << onde;
    }
  }
  const std::string nuls(4096, '\0');
  CamposConta sem_atualizado = todos;
  sem_atualizado.erase("atualizado");
  EXPECT_EQ(ler_campos_conta(inteiro + nuls), todos);
  EXPECT_EQ(ler_campos_conta(inteiro.substr(0, inteiro.size() - 3) + nuls), sem_atualizado);
  EXPECT_EQ(ler_campos_conta(inteiro + "\0\r\n"s + "moeda;USD\n"), [&] {
    CamposConta c = todos;
    c["moeda"] = "USD";
    return c;
  }());
  EXPECT_EQ(ler_campos_conta(nuls), CamposConta{});
  // A first line holding a NUL is still the header.
  EXPECT_EQ(ler_campos_conta("cam\0po;valor\nconta;7\n"s), (CamposConta{{"conta", "7"}}));

  const CamposConta c = ler_campos_conta(
      "campo;valor\ncorretora;Gama\x01S.A.\x7F\nti\ttular;Ana\x1B[31m Lima\xC2\x85\n"
      "servidor;\xC2\x9FGama-Demo\xC2\xA0\n");
  EXPECT_EQ(c.at("corretora"), "Gama S.A.");
  EXPECT_EQ(c.at("ti tular"), "Ana [31m Lima");
  EXPECT_EQ(c.at("servidor"), "Gama-Demo");
}

TEST(Monitor, ArquivosDaContaMetaTraderECTrader) {
  teste::PastaTemporaria tmp;
  const auto mt5 = tmp / "mt5";
  escrever_arquivo(mt5 / "MQL5/Files/CadrixVuro/conta.csv", "campo;valor\nconta;1\n");
  escrever_arquivo(mt5 / "MQL5/Files/CadrixMonitor/posicoes.csv", "cab\n");
  EXPECT_EQ(arquivo_do_monitor(mt5, "posicoes.csv"), mt5 / "MQL5/Files/CadrixMonitor/posicoes.csv");
  EXPECT_EQ(arquivo_do_monitor(mt5, "conta.csv"), mt5 / "MQL5/Files/CadrixVuro/conta.csv");
  EXPECT_FALSE(eh_conta_ctrader(mt5));

  const auto ct = tmp / "ct";
  // Written by the cBot in UTF-16 with a mark; the value is trimmed, its case kept.
  escrever_arquivo(ct / "conta.csv", teste::utf16le("campo;valor\nplataforma;  ctrader \n"));
  escrever_arquivo(ct / "MQL5/Files/CadrixMonitor/posicoes.csv", "cab\n");
  EXPECT_TRUE(eh_conta_ctrader(ct));
  EXPECT_FALSE(arquivo_do_monitor(ct, "posicoes.csv").has_value());
  escrever_arquivo(ct / "posicoes.csv", "cab\n");
  EXPECT_EQ(arquivo_do_monitor(ct, "posicoes.csv"), ct / "posicoes.csv");

  escrever_arquivo(tmp / "cT/conta.csv", "campo;valor\nplataforma;cTrader\n");
  EXPECT_FALSE(eh_conta_ctrader(tmp / "cT"));
}

TEST(Monitor, ListaContasCTrader) {
  teste::PastaTemporaria tmp;
  teste::Ambiente amb;
  amb.definir("Documents", (tmp / "Docs").string());
  amb.definir("HOME", (tmp / "casa").string());  // no Wine prefix of the machine's own
  amb.remover("WINEPREFIX");
  const auto contas = tmp / "Docs/cAlgo/Data/cBots/CadrixMonitor/contas";
  escrever_arquivo(contas / "Corretora-1/conta.csv", "campo;valor\nplataforma;ctrader\n");
  escrever_arquivo(contas / "Corretora-2/conta.csv", "campo;valor\nconta;2\n");
  escrever_arquivo(contas / "Corretora-3/outro.txt", "");
  escrever_arquivo(contas / "solto.csv", "campo;valor\nplataforma;ctrader\n");
  EXPECT_EQ(pasta_calgo(), tmp / "Docs/cAlgo");
  EXPECT_EQ(listar_contas_ctrader(), (std::vector<std::filesystem::path>{contas / "Corretora-1"}));
}

}  // namespace
}  // namespace vuro
