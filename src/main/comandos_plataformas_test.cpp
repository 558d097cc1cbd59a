#include <gtest/gtest.h>

#include "chamada_teste.hpp"
#include "mt5/pasta_app.hpp"
#include "plataformas_teste.hpp"

namespace vuro {
namespace {

namespace fs = std::filesystem;
using teste::chamar_comando;
using teste::escrever_arquivo;
using teste::ler_arquivo;

// The folders of a listing answer, in order.
std::vector<std::string> pastas(const Json& lista) {
  std::vector<std::string> saida;
  for (const auto& status : lista) saida.push_back(status["pasta_dados"].get<std::string>());
  return saida;
}

Json com_pasta(const fs::path& pasta) {
  return Json{{"pasta", pasta.string()}};
}

class ComandosPlataformas : public ::testing::Test {
 protected:
  teste::Computador pc;

  std::string lista(const char* nome) { return ler_arquivo(pasta_do_app() / nome); }
  void escrever_lista(const char* nome, const std::string& texto) {
    escrever_arquivo(pasta_do_app() / nome, texto);
  }
  // A data folder with a monitor that wrote just now.
  void monitor_ativo(const fs::path& pasta) {
    escrever_arquivo(pasta / "MQL5" / "Files" / "CadrixMonitor" / "posicoes.csv", "h\n");
  }
};

TEST_F(ComandosPlataformas, ListarMt5SemeiaAListaNaPrimeiraVez) {
  fs::path a = pc.terminal("AAA");
  fs::path b = pc.terminal("BBB");
  fs::path recusado = pc.terminal("CCC");
  fs::create_directories(pc / "Roaming" / "MetaQuotes" / "Terminal" / "Common" / "Files");
  fs::path ctrader = pc.conta_ctrader("Broker-1", "conta;1\n");
  monitor_ativo(b);
  escrever_lista("mt5-removidos.txt", recusado.string());

  auto resposta = chamar_comando("listar_mt5");
  ASSERT_TRUE(resposta.ok) << resposta.valor;
  auto listadas = pastas(resposta.valor);
  // b is connected, so it comes first; the others keep the discovery order.
  std::vector<std::string> sem_ordem_fixa = {listadas.begin() + 1, listadas.end()};
  std::sort(sem_ordem_fixa.begin(), sem_ordem_fixa.end());
  EXPECT_EQ(listadas.front(), b.string());
  std::vector<std::string> esperadas = {a.string(), ctrader.string()};
  std::sort(esperadas.begin(), esperadas.end());
  EXPECT_EQ(sem_ordem_fixa, esperadas);
  EXPECT_EQ(resposta.valor[0]["plataforma"], "mt5");
  EXPECT_EQ(resposta.valor[0]["recebendo"], true);

  // The seeded file holds the finds (refused one excluded), in state order, joined by LF.
  std::string extras = lista("mt5-extras.txt");
  EXPECT_EQ(extras, listadas[0] + "\n" + listadas[1] + "\n" + listadas[2]);

  // Emptied by the user: nothing is followed and nothing is seeded again.
  escrever_lista("mt5-extras.txt", "");
  resposta = chamar_comando("listar_mt5");
  EXPECT_TRUE(resposta.ok);
  EXPECT_EQ(resposta.valor, Json::array());
  EXPECT_EQ(lista("mt5-extras.txt"), "");
}

TEST_F(ComandosPlataformas, ListarMt5SoOQueOArquivoSegue) {
  fs::path a = pc.terminal("AAA");
  fs::path portatil = pc / "Portatil";
  fs::create_directories(portatil / "MQL5" / "Experts");
  fs::path orfao = pc / "Orfao";
  fs::create_directories(orfao / "MQL5" / "Experts");
  escrever_arquivo(orfao / "origin.txt", (pc / "Desinstalado").string());
  std::string maiusculo = a.string();
  maiusculo.back() = 'a';  // ".../AAa": the same folder for the lists, as on Windows
  fs::create_directory_symlink(a, maiusculo);
  escrever_lista("mt5-extras.txt", (pc / "Sumiu").string() + "\r\n" + portatil.string() + "\n" +
                                       a.string() + "\n" + maiusculo + "\n" + orfao.string());
  std::string antes = lista("mt5-extras.txt");

  auto resposta = chamar_comando("listar_mt5");
  ASSERT_TRUE(resposta.ok);
  EXPECT_EQ(pastas(resposta.valor), (std::vector<std::string>{portatil.string(), a.string()}));
  EXPECT_EQ(lista("mt5-extras.txt"), antes);  // a vanished folder stays in the file

  // The orphan shows while its terminal runs.
  pc.janelas((orfao / "terminal64.exe").string() + "\t1 - Srv\n");
  resposta = chamar_comando("listar_mt5");
  EXPECT_EQ(pastas(resposta.valor),
            (std::vector<std::string>{orfao.string(), portatil.string(), a.string()}));
  EXPECT_EQ(resposta.valor[0]["aberto"], true);
  EXPECT_EQ(resposta.valor[0]["conta"], "1");
}

}  // namespace
}  // namespace vuro
