/*
 * Checks executar_e_esperar and the Windows path helpers on Windows, driving the program named by
 * VURO_PROCESSO_TESTE in its "gravar" and "esperar" modes. Each test judges by what arrives at the
 * far end: the arguments and the added variable written back to a file, the exit code, the system
 * error for a missing program, and whether anything the program started outlives a timeout.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <thread>

#include "pasta_temporaria.hpp"
#include "plataforma/caminho.hpp"
#include "plataforma/processo.hpp"

namespace vuro {
namespace {

namespace fs = std::filesystem;
using teste::ler_arquivo;

const fs::path PROGRAMA = caminho_de_texto(VURO_PROCESSO_TESTE);

TEST(ProcessoWindows, ArgumentosInteirosCodigoDeSaidaEProgramaAusente) {
  teste::PastaTemporaria pasta;
  // An accented name, so the path handed over as an argument must survive the UTF-8 to UTF-16
  // conversion whole.
  fs::path saida = pasta / "saída.txt";
  // Each argument arrives whole: blanks, quotes, backslashes before quotes and shell words.
  Execucao e{PROGRAMA,
             {"gravar", texto_do_caminho(saida), "a b", "\"aspas\"", "c:\\fim\\", "x\\\"y",
              "& del nao", "Ação"},
             {{"X", "valor"}},
             std::chrono::seconds(20)};
  FimDaExecucao fim = executar_e_esperar(e);
  EXPECT_FALSE(fim.erro_ao_iniciar);
  EXPECT_FALSE(fim.estourou);
  EXPECT_EQ(fim.codigo, 3);
  EXPECT_EQ(ler_arquivo(saida), "a b|\"aspas\"|c:\\fim\\|x\\\"y|& del nao|Ação|valor|");

  fim = executar_e_esperar({pasta / "nao-existe.exe", {}, {}, std::chrono::seconds(5)});
  // The error is CreateProcessW's GetLastError, and codigo stays empty since nothing ran.
  EXPECT_EQ(fim.erro_ao_iniciar, ERROR_FILE_NOT_FOUND);
  EXPECT_FALSE(fim.codigo);
}

TEST(ProcessoWindows, QuemPassaDoPrazoTerminaComOQueComecou) {
  teste::PastaTemporaria pasta;
  fs::path marca = pasta / "marca";
  FimDaExecucao fim = executar_e_esperar(
      {PROGRAMA, {"esperar", texto_do_caminho(marca)}, {}, std::chrono::milliseconds(1000)});
  EXPECT_TRUE(fim.estourou);
  // Gives anything that outlived the job time to create the mark before its absence is checked.
  std::this_thread::sleep_for(std::chrono::milliseconds(4000));
  EXPECT_FALSE(fs::exists(marca));  // the program it started went with it
}

TEST(ProcessoWindows, ProgramaDoWindowsRodaComoEsta) {
  const fs::path editor = caminho_de_texto("C:\\Program Files\\MT5 Á\\metaeditor64.exe");
  auto execucao = execucao_de_programa_do_windows(editor, {"/compile:x"});
  ASSERT_TRUE(execucao);
  // Here the program runs as it is, with no wrapper and no added variables, and paths pass
  // unchanged.
  EXPECT_EQ(execucao->programa, editor);
  EXPECT_EQ(execucao->argumentos, std::vector<std::string>{"/compile:x"});
  EXPECT_TRUE(execucao->ambiente.empty());
  EXPECT_EQ(caminho_visto_pelo_programa(editor, caminho_de_texto("C:\\Dados Á\\a.mq5")),
            "C:\\Dados Á\\a.mq5");
}

}  // namespace
}  // namespace vuro
