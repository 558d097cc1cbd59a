/*
 * Tests the Wine prefix lookups against a scratch computer built by teste::Computador, whose
 * prefixo_wine builds a prefix at a folder and returns the path the expectations compare against,
 * and whose ambiente sets and removes environment variables. The cases cover the search order and
 * duplicate removal, the front-ends' folders, Windows paths mapped through dosdevices, and the
 * user folders and drives of a prefix.
 */
#include "plataforma/wine.hpp"

#include <gtest/gtest.h>

#include "plataformas_teste.hpp"

namespace vuro {
namespace {

namespace fs = std::filesystem;

class PrefixosWine : public ::testing::Test {
 protected:
  teste::Computador pc;
  fs::path casa = pc / "casa";
};

TEST_F(PrefixosWine, OsDeSempreEOsDaCasaUmaVezCadaNaOrdem) {
  fs::path fora = pc.prefixo_wine(pc / "fora");
  fs::path padrao = pc.prefixo_wine(casa / ".wine");
  fs::path mt5 = pc.prefixo_wine(casa / ".mt5");
  fs::path jogos = pc.prefixo_wine(casa / "Jogos" / "corretora");
  // This prefix sits three folders below casa, deeper than the search reaches, so it is absent
  // from every expected list.
  pc.prefixo_wine(casa / "a" / "b" / "fundo");  // two levels below the home folder
  // This folder has drive_c but no system.reg, so it is not a prefix.
  fs::create_directories(casa / "sem-registro" / "drive_c");
  // The link resolves to the same canonical path as padrao, so it must not appear a second time.
  fs::create_directory_symlink(padrao, casa / "outro-nome");  // the same prefix again
  pc.ambiente.definir("WINEPREFIX", fora.string());

  auto prefixos = prefixos_wine();
  // Checking the first three on their own shows an order failure separately from a membership one.
  ASSERT_GE(prefixos.size(), 3u);
  EXPECT_EQ(std::vector<fs::path>(prefixos.begin(), prefixos.begin() + 3),
            (std::vector<fs::path>{fora, padrao, mt5}));
  EXPECT_EQ(prefixos, (std::vector<fs::path>{fora, padrao, mt5, jogos}));

  pc.ambiente.definir("WINEPREFIX", (casa / "outro-nome").string());
  // A WINEPREFIX that is a link resolves to padrao, which then leads the list once; fora is no
  // longer found.
  EXPECT_EQ(prefixos_wine(), (std::vector<fs::path>{padrao, mt5, jogos}));
  pc.ambiente.remover("HOME");
  // With HOME gone, only the WINEPREFIX prefix remains.
  EXPECT_EQ(prefixos_wine(), std::vector<fs::path>{padrao});
}

// The front-ends keep their prefixes deeper than the home folder's two levels, each in its own
// place.
TEST_F(PrefixosWine, OsDasInterfacesDoWine) {
  const fs::path dados = casa / ".local" / "share";
  fs::path bottles = pc.prefixo_wine(dados / "bottles" / "bottles" / "MT5");
  fs::path flatpak = pc.prefixo_wine(casa / ".var" / "app" / "com.usebottles.bottles" / "data" /
                                     "bottles" / "bottles" / "Corretora");
  fs::path playonlinux = pc.prefixo_wine(casa / ".PlayOnLinux" / "wineprefix" / "MetaTrader");
  fs::path winetricks = pc.prefixo_wine(dados / "wineprefixes" / "mt5");
  fs::path heroic = pc.prefixo_wine(casa / "Games" / "Heroic" / "Prefixes" / "default" / "MT5");
  fs::path proton = pc.prefixo_wine(dados / "Steam" / "steamapps" / "compatdata" / "123" / "pfx");
  // An empty bottle and an empty pfx are skipped because neither is a prefix.
  fs::create_directories(dados / "bottles" / "bottles" / "vazia");
  fs::create_directories(dados / "Steam" / "steamapps" / "compatdata" / "456" / "pfx");
  // The expected order follows the guard list, not the order in which the prefixes were created.
  EXPECT_EQ(prefixos_wine(),
            (std::vector<fs::path>{bottles, flatpak, playonlinux, winetricks, heroic, proton}));
  // XDG_DATA_HOME moves the front-ends' data folder.
  pc.ambiente.definir("XDG_DATA_HOME", (pc / "xdg").string());
  fs::path outro = pc.prefixo_wine(pc / "xdg" / "bottles" / "bottles" / "Outro");
  // With the data folder moved, the bottles, winetricks and Steam prefixes under .local/share are
  // no longer found; outro replaces bottles.
  EXPECT_EQ(prefixos_wine(), (std::vector<fs::path>{outro, flatpak, playonlinux, heroic}));
  pc.ambiente.remover("XDG_DATA_HOME");
}

TEST_F(PrefixosWine, CaminhoWindowsPelasUnidadesDoPrefixo) {
  fs::path p = pc.prefixo_wine(casa / ".wine");
  fs::path c = p / "drive_c";
  fs::create_directories(pc / "dados");
  // A d: link to a real folder gives the prefix a mapped drive D:.
  fs::create_directory_symlink(pc / "dados", p / "dosdevices" / "d:");
  struct Caso {
    const char* windows;
    std::optional<fs::path> esperado;
  };
  // The rejected cases are a ".." leaving the drive, an unmapped letter, a two-letter drive, no
  // slash after the colon, a UNC path, a relative path and empty text.
  const Caso casos[] = {
      {"C:\\Program Files\\MetaTrader 5",
       p / "dosdevices" / "c:" / "Program Files" / "MetaTrader 5"},
      {"c:/Program Files//x\\.\\", p / "dosdevices" / "c:" / "Program Files" / "x"},
      {"C:", p / "dosdevices" / "c:"},
      {"D:\\Corretora\\MT5", p / "dosdevices" / "d:" / "Corretora" / "MT5"},
      {"C:\\Windows\\..\\..\\etc", std::nullopt},  // it would leave the drive it names
      {"E:\\x", std::nullopt},                     // no drive E: in this prefix
      {"CX:\\x", std::nullopt},
      {"C:x", std::nullopt},
      {"\\\\servidor\\pasta", std::nullopt},
      {"Program Files\\x", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& caso : casos) {
    EXPECT_EQ(caminho_no_prefixo(p, caso.windows), caso.esperado) << caso.windows;
  }
  // Without its dosdevices link, drive C: is still drive_c.
  fs::remove(p / "dosdevices" / "c:");
  // Once the c: link is removed, drive C: falls back to drive_c.
  EXPECT_EQ(caminho_no_prefixo(p, "C:\\x"), c / "x");
}

TEST_F(PrefixosWine, PastasDosUsuariosEUnidades) {
  fs::path p = pc.prefixo_wine(casa / ".wine");
  fs::path usuario = p / "drive_c" / "users" / "ana";
  fs::create_directories(pc / "dados");
  fs::create_directory_symlink(pc / "dados", p / "dosdevices" / "d:");
  // An e: link to a folder that does not exist must be left out of the drives.
  fs::create_directory_symlink(pc / "falta", p / "dosdevices" / "e:");

  // Each user-folder kind yields ana's folder only, since the prefix has a single profile.
  EXPECT_EQ(pastas_nos_prefixos(Pasta::dados_do_app),
            std::vector<fs::path>{usuario / "AppData" / "Roaming"});
  EXPECT_EQ(pastas_nos_prefixos(Pasta::dados_locais),
            std::vector<fs::path>{usuario / "AppData" / "Local"});
  EXPECT_EQ(pastas_nos_prefixos(Pasta::documentos), std::vector<fs::path>{usuario / "Documents"});
  EXPECT_EQ(pastas_nos_prefixos(Pasta::perfil), std::vector<fs::path>{usuario});
  EXPECT_EQ(pastas_nos_prefixos(Pasta::programas),
            std::vector<fs::path>{p / "drive_c" / "Program Files"});
  // Program Files (x86) does not exist in this prefix, so the list is empty.
  EXPECT_TRUE(pastas_nos_prefixos(Pasta::programas_x86).empty());
  // C: to H: that lead to a folder; Z: (the root folder) is no drive of the prefix's own.
  EXPECT_EQ(unidades_nos_prefixos(),
            (std::vector<fs::path>{p / "dosdevices" / "c:", p / "dosdevices" / "d:"}));
}

}  // namespace
}  // namespace vuro
