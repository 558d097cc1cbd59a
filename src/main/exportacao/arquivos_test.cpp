#include "main/exportacao/arquivos.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "main/exportacao/dia_csv.hpp"
#include "pasta_temporaria.hpp"

namespace vuro {
namespace {

namespace fs = std::filesystem;
using teste::Ambiente;
using teste::PastaTemporaria;

struct CasoNome {
  std::string entrada;
  std::string trecho;
  std::string conta;
  std::string carimbo;
};

TEST(NomesDeExportacao, FiltrosPorCaractere) {
  const std::string longo(600, 'x');
  const CasoNome casos[] = {
      {"2024-05-13", "2024-05-13", "2024_05_13", "2024-05-13"},
      {"13/05/2024", "13_05_2024", "13_05_2024", "13052024"},
      {"12345-6", "12345-6", "12345_6", "12345-6"},
      {"Conta Demo", "Conta_Demo", "Conta_Demo", "ContaDemo"},
      {"<Demo & Co>", "_Demo___Co_", "_Demo___Co_", "DemoCo"},
      {"WIN$N", "WIN_N", "WIN_N", "WINN"},
      {"2024/05/13 09:42:07.123 extra words", "2024_05_13_09_42_07_123_extra_words",
       "2024_05_13_09_42_07_123_extra_words", "20240513094207123ext"},
      // Hostile parts can never climb out of the folder nor end the name early.
      {"../..", "_____", "_____", ""},
      {"/etc/passwd", "_etc_passwd", "_etc_passwd", "etcpasswd"},
      {"..\\..\\Windows", "______Windows", "______Windows", "Windows"},
      {std::string("a\0b", 3), "a_b", "a_b", "ab"},
      {"C:", "C_", "C_", "C"},
      // One '_' per character, whatever its bytes; an invalid byte is one character.
      {"ação", "a__o", "a__o", "ao"},
      {"€1", "_1", "_1", "1"},
      {"\xFF\xFE-", "__-", "___", "-"},
      {"", "", "", ""},
      {longo, longo, longo, std::string(20, 'x')},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(limpar_trecho(c.entrada), c.trecho) << c.entrada;
    EXPECT_EQ(limpar_conta(c.entrada), c.conta) << c.entrada;
    EXPECT_EQ(limpar_carimbo(c.entrada), c.carimbo) << c.entrada;
    for (const auto& parte : {limpar_trecho(c.entrada), limpar_conta(c.entrada),
                              limpar_carimbo(c.entrada), nome_csv_dia(c.entrada)}) {
      EXPECT_EQ(parte.find_first_not_of(
                    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_."),
                std::string::npos)
          << parte;
    }
  }
  EXPECT_EQ(nome_csv_dia("2024-05-13"), "cadrix-operacoes-2024-05-13.csv");
  EXPECT_EQ(nome_csv_dia("13/05/2024"), "cadrix-operacoes-13_05_2024.csv");
}

TEST(NomeLivre, PulaTudoQueJaExiste) {
  PastaTemporaria pasta;
  const fs::path p = pasta.caminho();
  EXPECT_EQ(nome_livre(p, "cadrix-x", ".xlsx"), p / "cadrix-x.xlsx");

  teste::escrever_arquivo(p / "cadrix-x.xlsx", "1");
  EXPECT_EQ(nome_livre(p, "cadrix-x", ".xlsx"), p / "cadrix-x-2.xlsx");

  // A folder and a link that leads nowhere take their names too.
  fs::create_directory(p / "cadrix-x-2.xlsx");
  if (!vuro::teste::ligar(p / "nada", p / "cadrix-x-3.xlsx"))
    GTEST_SKIP() << vuro::teste::SEM_LIGACOES;
  EXPECT_EQ(nome_livre(p, "cadrix-x", ".xlsx"), p / "cadrix-x-4.xlsx");

  // Past the hundredth number the count goes on: a user's file is never replaced.
  for (int i = 4; i <= 101; ++i) {
    teste::escrever_arquivo(p / ("cadrix-x-" + std::to_string(i) + ".xlsx"), "1");
  }
  EXPECT_EQ(nome_livre(p, "cadrix-x", ".xlsx"), p / "cadrix-x-102.xlsx");
}

TEST(PastaDeExportacao, DownloadsDoPerfilCriadaQuandoFalta) {
  PastaTemporaria pasta;
  Ambiente ambiente;
  const fs::path perfil = pasta / "perfil de teste/ana";
  ambiente.definir("USERPROFILE", perfil.string());
  auto r = pasta_de_exportacao();
  ASSERT_TRUE(std::holds_alternative<fs::path>(r));
  EXPECT_EQ(std::get<fs::path>(r), perfil / "Downloads");
  EXPECT_TRUE(fs::is_directory(perfil / "Downloads"));
}

TEST(PastaDeExportacao, DownloadsQueNaoEhPastaLevaAoPerfil) {
  PastaTemporaria pasta;
  Ambiente ambiente;
  ambiente.definir("USERPROFILE", pasta.caminho().string());
  teste::escrever_arquivo(pasta / "Downloads", "não sou uma pasta");
  auto r = pasta_de_exportacao();
  ASSERT_TRUE(std::holds_alternative<fs::path>(r));
  EXPECT_EQ(std::get<fs::path>(r), pasta.caminho());
  EXPECT_EQ(teste::ler_arquivo(pasta / "Downloads"), "não sou uma pasta");
}

TEST(PastaDeExportacao, PerfilAusenteOuInvalido) {
  Ambiente ambiente;
  ambiente.remover("HOME");  // the Linux stand-in for the profile
  ambiente.remover("USERPROFILE");
  auto r = pasta_de_exportacao();
  ASSERT_TRUE(std::holds_alternative<std::string>(r));
  EXPECT_EQ(std::get<std::string>(r), "não achei a sua pasta de usuário");

#ifndef _WIN32
  // Windows keeps its environment in UTF-16: a value there is always valid text.
  ambiente.definir("USERPROFILE", "/tmp/perfil-\xFF");
  r = pasta_de_exportacao();
  ASSERT_TRUE(std::holds_alternative<std::string>(r));
  EXPECT_EQ(std::get<std::string>(r), "não achei a sua pasta de usuário");
#endif
}

TEST(GravarExportacao, ArquivoInteiroOuMotivo) {
  PastaTemporaria pasta;
  auto ok = gravar_exportacao(pasta / "a.csv", "abc");
  ASSERT_TRUE(ok.ok);
  EXPECT_EQ(ok.valor, (pasta / "a.csv").string());
  EXPECT_EQ(teste::ler_arquivo(pasta / "a.csv"), "abc");

  // A name the system refuses (too long) and a missing folder both answer the reason.
  for (const auto& arquivo : {pasta / (std::string(300, 'a') + ".csv"), pasta / "nao/ha/a.csv"}) {
    auto falha = gravar_exportacao(arquivo, "abc");
    ASSERT_FALSE(falha.ok);
    EXPECT_TRUE(falha.valor.get<std::string>().starts_with("não consegui gravar: ")) << falha.valor;
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(pasta.caminho()), fs::directory_iterator()), 1);

#ifndef _WIN32
  // The answer is valid text even when the path is not (on Windows the same rule is the path
  // helper's, tested with it: Wine cannot make a file whose name is a lone surrogate).
  auto estranho = gravar_exportacao(pasta / "b\xFF.csv", "x");
  ASSERT_TRUE(estranho.ok);
  EXPECT_EQ(estranho.valor, (pasta / "b\xEF\xBF\xBD.csv").string());
#endif
}

}  // namespace
}  // namespace vuro
