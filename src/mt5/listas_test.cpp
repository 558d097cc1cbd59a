#include "mt5/listas.hpp"

#include <gtest/gtest.h>

#include "mt5/pasta_app.hpp"
#include "pasta_temporaria.hpp"

namespace vuro {
namespace {

using namespace std::string_literals;
using teste::escrever_arquivo;
using teste::ler_arquivo;

class ListasTest : public ::testing::Test {
 protected:
  void SetUp() override {
    amb.definir("APPDATA", (tmp / "Roaming").string());
    amb.definir("USERPROFILE", (tmp / "perfil").string());
  }
  teste::PastaTemporaria tmp;
  teste::Ambiente amb;
};

TEST(MesmoCaminho, Regra) {
  struct Caso {
    const char* a;
    const char* b;
    bool igual;
  };
  for (const Caso& c :
       {Caso{"C:\\Dados\\MT5\\", "c:\\dados\\mt5", true}, Caso{"", "", false},
        Caso{"C:/x", "C:\\x", false}, Caso{"\\\\", "", false},
        Caso{"/home/ÁGUA", "/home/água\\\\", true},
        // Two folders whose names are no UTF-8: each its own bytes.
        Caso{"/home/\xE9", "/home/\xE8", false}, Caso{"/home/\xE9\\", "/home/\xE9", true}}) {
    EXPECT_EQ(mesmo_caminho(std::string_view(c.a), std::string_view(c.b)), c.igual)
        << c.a << " ~ " << c.b;
  }
}

TEST(TrocarPorEspaco, SoOsDoisCaracteres) {
  EXPECT_EQ(trocar_por_espaco("a\tb\nc;d\r", U'\t', U'\n'), "a b c;d\r");
  EXPECT_EQ(trocar_por_espaco("x;y\n", U';', U'\n'), "x y ");
}

TEST_F(ListasTest, CarregaArquivosDoLocalAntigoUmaVez) {
  escrever_arquivo(tmp / "perfil/AppData/Roaming/CadrixMonitor/config.json", "{}");
  escrever_arquivo(tmp / "perfil/AppData/Roaming/CadrixMonitor/sub/x.txt", "x");
  auto pasta = pasta_do_app();
  EXPECT_EQ(pasta, tmp / "Roaming/CadrixMonitor");
  EXPECT_EQ(ler_arquivo(pasta / "config.json"), "{}");
  EXPECT_FALSE(std::filesystem::exists(pasta / "sub"));
  EXPECT_EQ(ler_arquivo(pasta / ".migrado"), "1");
  // Settled: a later change of the older folder is not carried over.
  escrever_arquivo(tmp / "perfil/AppData/Roaming/CadrixMonitor/novo.txt", "n");
  pasta_do_app();
  EXPECT_FALSE(std::filesystem::exists(pasta / "novo.txt"));
}

TEST_F(ListasTest, PastaComOutroArquivoNaoRecebeCopia) {
  escrever_arquivo(tmp / "perfil/AppData/Roaming/CadrixMonitor/config.json", "{}");
  escrever_arquivo(tmp / "Roaming/CadrixMonitor/mt5-extras.txt", "C:\\a");
  auto pasta = pasta_do_app();
  EXPECT_FALSE(std::filesystem::exists(pasta / "config.json"));
  EXPECT_EQ(ler_arquivo(pasta / ".migrado"), "1");
}

TEST_F(ListasTest, ListasLidasPorLinhas) {
  auto pasta = pasta_do_app();
  escrever_arquivo(pasta / "mt5-extras.txt", "  C:\\um  \r\n\r\nC:\\dois\r\n   \nC:\\tres");
  EXPECT_EQ(ler_extras(), (std::vector<std::string>{"C:\\um", "C:\\dois", "C:\\tres"}));
  ASSERT_FALSE(gravar_removidos({"C:\\a", "C:\\b"}));
  EXPECT_EQ(ler_arquivo(pasta / "mt5-removidos.txt"), "C:\\a\nC:\\b");
  EXPECT_TRUE(esta_em_removidos("c:\\A\\"));
  EXPECT_FALSE(esta_em_removidos("C:\\c"));
}

// A damaged line costs that line alone, as in the positions file: one holding a NUL, and the
// NULs a crash leaves at the end with the line they cut short. Bytes that are not UTF-8 are a
// folder's name all the same: kept, and written back byte for byte.
TEST_F(ListasTest, LinhaDanificadaCustaSoElaMesma) {
  const std::string nuls(4096, '\0');
  struct Caso {
    const char* nome;
    std::string texto;
    std::vector<std::string> linhas;
  };
  const Caso casos[] = {
      {"latin-1",
       "C:\\um\n/home/ana/caf\xE9\nC:\\dois",
       {"C:\\um", "/home/ana/caf\xE9", "C:\\dois"}},
      {"nul numa linha", "C:\\um\nC:\\n\0l\nC:\\dois"s, {"C:\\um", "C:\\dois"}},
      {"cauda de nuls", "C:\\um\nC:\\dois\n" + nuls, {"C:\\um", "C:\\dois"}},
      {"cauda que cortou a linha", "C:\\um\nC:\\do" + nuls, {"C:\\um"}},
  };
  const auto pasta = pasta_do_app();
  for (const Caso& c : casos) {
    escrever_arquivo(pasta / "mt5-extras.txt", c.texto);
    auto linhas = ler_extras();
    EXPECT_EQ(linhas, c.linhas) << c.nome;
    // What was read can be written back, with a new line after it.
    linhas.push_back("C:\\novo");
    EXPECT_FALSE(gravar_extras(linhas)) << c.nome;
    std::string esperado;
    for (const auto& linha : c.linhas) esperado += linha + "\n";
    EXPECT_EQ(ler_arquivo(pasta / "mt5-extras.txt"), esperado + "C:\\novo") << c.nome;
  }
}

// In the names a damaged line costs that line alone too; one that is not UTF-8 is shown as well
// as it can be and kept byte for byte when another platform is renamed.
TEST_F(ListasTest, NomesDanificadosCustamSoASuaLinha) {
  const auto arquivo = pasta_do_app() / "mt5-nomes.txt";
  escrever_arquivo(arquivo, "C:\\a\tJos\xE9\n/home/caf\xE9\tOutra\nC:\\x\tN\0l\nC:\\b\tB\n"s +
                                std::string(4096, '\0'));
  EXPECT_EQ(nome_personalizado("C:\\a"), "Jos\uFFFD");
  EXPECT_EQ(nome_personalizado("C:\\b"), "B");
  EXPECT_FALSE(nome_personalizado("C:\\x").has_value());
  auto r = renomear_plataforma("C:\\b", "Nova");
  EXPECT_TRUE(r.ok) << r.texto;
  EXPECT_EQ(ler_arquivo(arquivo), "C:\\a\tJos\xE9\n/home/caf\xE9\tOutra\nC:\\b\tNova");
}

// A list is written whole or not at all: an item no line can hold is never dropped on the way.
TEST_F(ListasTest, TextoQueQuebrariaLinhasNaoEGravado) {
  ASSERT_FALSE(gravar_extras({"C:\\antes"}));
  for (const std::string& mau : {std::string("C:\\mau\nC:\\forjado"), std::string("C:\\tab\tx"),
                                 std::string("C:\\nul\0x", 8)}) {
    EXPECT_EQ(gravar_extras({"C:\\bom", mau}), std::errc::invalid_argument);
    EXPECT_EQ(gravar_removidos({mau}), std::errc::invalid_argument);
  }
  EXPECT_EQ(ler_extras(), (std::vector<std::string>{"C:\\antes"}));
  EXPECT_TRUE(ler_removidos().empty());
  auto r = renomear_plataforma("C:\\x\nC:\\y", "nome");
  EXPECT_FALSE(r.ok);
  EXPECT_FALSE(nome_personalizado("C:\\y").has_value());
  // Taking a name away writes no line for that folder: the usual answer.
  r = renomear_plataforma("C:\\x\nC:\\y", " ");
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.texto, "nome original de volta");
}

// A NUL in a name is blanked as TAB and line breaks are; the other names stay, and so does the
// renamed platform's entry.
TEST_F(ListasTest, NomeComNulViraEspacoENadaSePerde) {
  ASSERT_TRUE(renomear_plataforma("C:\\a", "Antiga").ok);
  ASSERT_TRUE(renomear_plataforma("C:\\b", "Outra").ok);
  for (const std::string& nome :
       {std::string("x\0y", 3), std::string("x\ty"), std::string("x\ry"), std::string("x\ny")}) {
    auto r = renomear_plataforma("C:\\a", nome);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(ler_nomes(), (std::vector<NomePlataforma>{{"C:\\b", "Outra"}, {"C:\\a", "x y"}}))
        << r.texto;
  }
}

TEST_F(ListasTest, NomesLidosPeloPrimeiroTab) {
  escrever_arquivo(pasta_do_app() / "mt5-nomes.txt",
                   "C:\\a\t  Conta A \nsem tab\nC:\\b\t   \nC:\\c\tx\ty\n\t vazio");
  auto nomes = ler_nomes();
  ASSERT_EQ(nomes.size(), 2u);
  EXPECT_EQ(nomes[0], (NomePlataforma{"C:\\a", "Conta A"}));
  EXPECT_EQ(nomes[1], (NomePlataforma{"C:\\c", "x\ty"}));
  EXPECT_EQ(nome_personalizado("c:\\A\\"), "Conta A");
}

TEST_F(ListasTest, Renomear) {
  std::string quarenta;
  for (int i = 0; i < 40; ++i) quarenta += "ç";
  auto r = renomear_plataforma("C:\\Mt5", "  " + quarenta + "  ");
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.texto, quarenta);
  r = renomear_plataforma("C:\\Mt5", quarenta + "ç");
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.texto, "nome muito longo — use até 40 caracteres");
  EXPECT_EQ(nome_personalizado("C:\\Mt5"), quarenta);

  // Another spelling of the same folder replaces the entry and keeps the new spelling.
  r = renomear_plataforma("c:\\mt5", "Nova");
  EXPECT_EQ(r.texto, "Nova");
  EXPECT_EQ(ler_nomes(), (std::vector<NomePlataforma>{{"c:\\mt5", "Nova"}}));

  r = renomear_plataforma("C:\\MT5", "   ");
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.texto, "nome original de volta");
  EXPECT_TRUE(ler_nomes().empty());
}

}  // namespace
}  // namespace vuro
