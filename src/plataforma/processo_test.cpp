#include "plataforma/processo.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "pasta_temporaria.hpp"

namespace vuro {
namespace {

namespace fs = std::filesystem;
using teste::escrever_arquivo;
using teste::ler_arquivo;

TEST(Processo, ArgumentosSemShellCodigoDeSaidaEProgramaAusente) {
  teste::PastaTemporaria pasta;
  fs::path saida = pasta / "saida.txt";
  // Each argument arrives whole: blanks, quotes and shell words stay inert.
  Execucao e{"sh",
             {"-c", "printf '%s|' \"$@\" \"$X\" > \"$0\"; exit 3", saida.string(), "a b",
              "$(touch nao)", "'; rm -rf x"},
             {{"X", "valor"}},
             std::chrono::seconds(20)};
  FimDaExecucao fim = executar_e_esperar(e);
  EXPECT_FALSE(fim.erro_ao_iniciar);
  EXPECT_FALSE(fim.estourou);
  EXPECT_EQ(fim.codigo, 3);
  EXPECT_EQ(ler_arquivo(saida), "a b|$(touch nao)|'; rm -rf x|valor|");
  EXPECT_FALSE(fs::exists("nao"));

  fim = executar_e_esperar({pasta / "nao-existe", {}, {}, std::chrono::seconds(5)});
  EXPECT_TRUE(fim.erro_ao_iniciar);
  EXPECT_FALSE(fim.codigo);
}

// The processes still alive (not yet ended, nor ended and waiting to be reaped) whose
// environment holds `variavel`.
int vivos_com(const std::string& variavel) {
  int vivos = 0;
  std::error_code erro;
  for (fs::directory_iterator it("/proc", erro); !erro && it != fs::directory_iterator();
       it.increment(erro)) {
    // An ended process shows an empty environment.
    const std::string ambiente = ler_arquivo(it->path() / "environ");
    if (ambiente.find(variavel) != std::string::npos) ++vivos;
  }
  return vivos;
}

TEST(Processo, QuemPassaDoPrazoTerminaComOQueComecou) {
  teste::PastaTemporaria pasta;
  const fs::path marca = pasta / "marca";
  const fs::path solta = pasta / "solta";
  const std::string sinal = "VURO_PRAZO_TESTE=" + pasta.caminho().filename().string();
  // The child it starts leaves its mark once let go, which happens only after the bound.
  FimDaExecucao fim = executar_e_esperar(
      {"sh",
       {"-c", "(while [ ! -e \"$1\" ]; do sleep 0.05; done; touch \"$0\") & exec sleep 3600",
        marca.string(), solta.string()},
       {{"VURO_PRAZO_TESTE", pasta.caminho().filename().string()}},
       std::chrono::milliseconds(300)});
  EXPECT_TRUE(fim.estourou);
  escrever_arquivo(solta, "");
  // Ended with it, the child never leaves its mark; left running, it leaves it and then ends.
  while (vivos_com(sinal) > 0) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_FALSE(fs::exists(marca));
}

TEST(PrefixoWine, CaminhosDoWindowsDentroDoPrefixo) {
  teste::PastaTemporaria pasta;
  fs::path prefixo = pasta / ".wine";
  fs::path dados = prefixo / "drive_c" / "users" / "ana" / "AppData" / "Roaming" / "MetaQuotes" /
                   "Terminal" / "ABC";
  fs::create_directories(dados);
  fs::create_directories(pasta / "D");
  fs::create_directories(prefixo / "dosdevices");
  fs::create_directory_symlink(pasta / "D", prefixo / "dosdevices" / "d:");
  escrever_arquivo(prefixo / "system.reg", "WINE REGISTRY Version 2\n");

  EXPECT_EQ(prefixo_wine(dados), prefixo);
  EXPECT_EQ(prefixo_wine(pasta / "fora"), std::nullopt);
  // A folder merely named drive_c is no prefix, nor is a prefix's own drive_c folder taken for
  // one below it; a real prefix under such a folder still is.
  fs::create_directories(pasta / "casa" / "drive_c" / "MT5");
  EXPECT_EQ(prefixo_wine(pasta / "casa" / "drive_c" / "MT5" / "metaeditor64.exe"), std::nullopt);
  fs::create_directories(pasta / "casa" / "drive_c" / "p" / "drive_c" / "MT5");
  escrever_arquivo(pasta / "casa" / "drive_c" / "p" / "system.reg", "");
  EXPECT_EQ(prefixo_wine(pasta / "casa" / "drive_c" / "p" / "drive_c" / "MT5" / "a.exe"),
            pasta / "casa" / "drive_c" / "p");
  EXPECT_FALSE(execucao_de_programa_do_windows(pasta / "casa" / "drive_c" / "MT5" / "m.exe", {}));
  EXPECT_EQ(caminho_visto_pelo_programa(pasta / "casa" / "drive_c" / "MT5" / "m.exe", "/x/a.mq5"),
            "/x/a.mq5");
  struct Caso {
    std::string origem;
    fs::path esperado;
  };
  for (const Caso& c : std::vector<Caso>{
           {"C:\\Program Files\\MetaTrader 5",
            prefixo / "drive_c" / "Program Files" / "MetaTrader 5"},
           {"c:/Program Files/MT5/", prefixo / "drive_c" / "Program Files" / "MT5"},
           {"D:\\MT5", prefixo / "dosdevices" / "d:" / "MT5"},
           {"E:\\MT5", fs::path("E:\\MT5")},                  // a drive the prefix lacks
           {"C:\\..\\..\\etc", fs::path("C:\\..\\..\\etc")},  // leaving the drive: not taken
           {"/opt/mt5", fs::path("/opt/mt5")}}) {
    EXPECT_EQ(caminho_de_origem(dados, c.origem), c.esperado) << c.origem;
  }
  // Outside a prefix the text is the path.
  EXPECT_EQ(caminho_de_origem(pasta / "x", "C:\\MT5"), fs::path("C:\\MT5"));

  fs::path editor = prefixo / "drive_c" / "Program Files" / "MT5" / "metaeditor64.exe";
  EXPECT_EQ(caminho_visto_pelo_programa(editor, dados / "MQL5" / "Experts" / "a.mq5"),
            "C:\\users\\ana\\AppData\\Roaming\\MetaQuotes\\Terminal\\ABC\\MQL5\\Experts\\a.mq5");
  EXPECT_EQ(caminho_visto_pelo_programa(editor, "/tmp/x/a.mq5"), "Z:\\tmp\\x\\a.mq5");
  auto execucao = execucao_de_programa_do_windows(editor, {"/compile:x"});
  ASSERT_TRUE(execucao);
  EXPECT_EQ(execucao->programa, "wine");
  EXPECT_EQ(execucao->argumentos, (std::vector<std::string>{editor.string(), "/compile:x"}));
  EXPECT_EQ(execucao->ambiente.at(0),
            (std::pair<std::string, std::string>{"WINEPREFIX", prefixo.string()}));
  EXPECT_FALSE(execucao_de_programa_do_windows(pasta / "metaeditor64.exe", {}));
}

}  // namespace
}  // namespace vuro
