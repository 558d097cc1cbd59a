// Windows runs the terminals itself: a folder shaped like a Wine prefix is an ordinary folder.
#include <gtest/gtest.h>

#include "plataforma/processo.hpp"
#include "plataforma/wine.hpp"
#include "plataformas_teste.hpp"

namespace vuro {
namespace {

namespace fs = std::filesystem;

TEST(PrefixosWineNoWindows, NenhumMesmoComUmaPastaComoAsDoWine) {
  teste::Computador pc;
  fs::path prefixo = pc / "casa" / ".wine";
  fs::create_directories(prefixo / "drive_c" / "users" / "ana" / "AppData" / "Roaming");
  fs::create_directories(prefixo / "dosdevices");
  teste::escrever_arquivo(prefixo / "system.reg", "WINE REGISTRY Version 2\n");
  pc.ambiente.definir("WINEPREFIX", prefixo.string());

  EXPECT_FALSE(eh_prefixo_wine(prefixo));
  EXPECT_TRUE(prefixos_wine().empty());
  EXPECT_EQ(caminho_no_prefixo(prefixo, "C:\\MT5"), std::nullopt);
  EXPECT_TRUE(pastas_nos_prefixos(Pasta::dados_do_app).empty());
  EXPECT_TRUE(unidades_nos_prefixos().empty());
  // A terminal's origin.txt names its installation as it is.
  EXPECT_EQ(prefixo_wine(prefixo / "drive_c" / "MT5"), std::nullopt);
  EXPECT_EQ(caminho_de_origem(prefixo / "drive_c" / "x", "C:\\MT5 Á"), fs::path(L"C:\\MT5 \u00c1"));
}

}  // namespace
}  // namespace vuro
