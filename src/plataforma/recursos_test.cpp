/*
 * Walks the assembled dist/ and checks that each file comes back from achar_recurso byte for byte,
 * that the embedded set names exactly those files, and that the page is stored compressed.
 */
#include "plataforma/recursos.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "plataforma/arquivo_inteiro.hpp"

namespace vuro {
namespace {

namespace fs = std::filesystem;

// Every file of the assembled dist/ comes out of the program byte for byte, and nothing else is
// carried.
TEST(Recursos, CadaArquivoDeDistSaiIgualAoQueEntrou) {
  std::set<std::string> em_dist;
  for (const auto& entrada : fs::recursive_directory_iterator(VURO_DIR_DIST)) {
    if (!entrada.is_regular_file()) continue;
    std::string caminho = "/";
    // The key is "/" plus the relative path with forward slashes, the form achar_recurso is looked
    // up by.
    caminho += fs::relative(entrada.path(), VURO_DIR_DIST).generic_string();
    em_dist.insert(caminho);
    auto fonte = ler_arquivo_inteiro(entrada.path());
    ASSERT_TRUE(fonte) << caminho;
    auto recurso = achar_recurso(caminho);
    ASSERT_TRUE(recurso) << caminho;
    EXPECT_EQ(recurso->caminho, caminho);
    EXPECT_TRUE(recurso->bytes == *fonte) << caminho << " não sai igual ao arquivo";
  }
  std::set<std::string> embutidos;
  for (const auto& embutido : recursos_embutidos()) embutidos.insert(std::string(embutido.caminho));
  EXPECT_EQ(embutidos, em_dist);
  EXPECT_TRUE(em_dist.count("/index.html"));
  EXPECT_FALSE(achar_recurso("/nada.png"));
}

TEST(Recursos, APaginaViajaComprimida) {
  for (const auto& embutido : recursos_embutidos()) {
    if (embutido.caminho != "/index.html") continue;
    // The page must shrink below a quarter: 40,000 bytes must compress to under 10,000.
    EXPECT_LT(embutido.comprimido.size() * 4, embutido.tamanho);
    return;
  }
  FAIL() << "/index.html não está embutido";
}

}  // namespace
}  // namespace vuro
