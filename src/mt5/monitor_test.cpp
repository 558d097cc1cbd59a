#include <gtest/gtest.h>

#include "mt5/monitor.hpp"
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
