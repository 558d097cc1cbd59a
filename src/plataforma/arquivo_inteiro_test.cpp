#include "plataforma/arquivo_inteiro.hpp"

#include <gtest/gtest.h>

#include <cstring>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "pasta_temporaria.hpp"

namespace vuro {
namespace {

using teste::escrever_arquivo;
using teste::ler_arquivo;
using teste::PastaTemporaria;

TEST(LerArquivoInteiro, SoArquivoComum) {
  PastaTemporaria pasta;
  EXPECT_EQ(ler_arquivo_inteiro(pasta / "falta"), std::nullopt);
  EXPECT_EQ(ler_arquivo_inteiro(pasta.caminho()), std::nullopt);
#ifndef _WIN32
  // A named pipe with no writer would block a plain open forever.
  ASSERT_EQ(::mkfifo((pasta / "cano").c_str(), 0600), 0);
  EXPECT_EQ(ler_arquivo_inteiro(pasta / "cano"), std::nullopt);
#endif
  std::string grande(200000, '\0');
  for (std::size_t i = 0; i < grande.size(); ++i) grande[i] = static_cast<char>(i * 7);
  escrever_arquivo(pasta / "a", grande);
  EXPECT_EQ(ler_arquivo_inteiro(pasta / "a"), grande);
  escrever_arquivo(pasta / "vazio", "");
  EXPECT_EQ(ler_arquivo_inteiro(pasta / "vazio"), "");
}

// The room is handed over before the bytes are read into it: what is done there is overwritten.
TEST(LerArquivoInteiro, PrepararRecebeOEspacoAntesDaLeitura) {
  PastaTemporaria pasta;
  std::string bytes(3 << 20, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i % 251);
  escrever_arquivo(pasta / "a", bytes);
  static std::size_t espaco;
  espaco = 0;
  auto rabiscar = [](void* inicio, std::size_t n) {
    espaco = n;
    std::memset(inicio, 0x5a, n);
  };
  EXPECT_EQ(ler_arquivo_inteiro(pasta / "a", nullptr, rabiscar), bytes);
  EXPECT_GE(espaco, bytes.size());
  espaco = 0;
  escrever_arquivo(pasta / "vazio", "");
  EXPECT_EQ(ler_arquivo_inteiro(pasta / "vazio", nullptr, rabiscar), "");
  EXPECT_EQ(ler_arquivo_inteiro(pasta / "falta", nullptr, rabiscar), std::nullopt);
}

TEST(GravarArquivoAtomico, SubstituiInteiroSemSobras) {
  PastaTemporaria pasta;
  ASSERT_EQ(gravar_arquivo_atomico(pasta / "a.txt", "primeiro, mais comprido"), std::nullopt);
  ASSERT_EQ(gravar_arquivo_atomico(pasta / "a.txt", "segundo"), std::nullopt);
  EXPECT_EQ(ler_arquivo(pasta / "a.txt"), "segundo");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(pasta.caminho()), {}), 1);
}

TEST(GravarArquivoAtomico, FalhaDeixaOAnterior) {
  PastaTemporaria pasta;
  escrever_arquivo(pasta / "a.txt", "anterior");
  // A folder where the temporary would go cannot take the file; the old one stays.
  auto erro = gravar_arquivo_atomico(pasta / "falta" / "a.txt", "novo");
  ASSERT_TRUE(erro.has_value());
  EXPECT_FALSE(erro->empty());
  std::filesystem::create_directory(pasta / "d");
  escrever_arquivo(pasta / "d" / "x", "");
  EXPECT_TRUE(gravar_arquivo_atomico(pasta / "d", "novo").has_value());
  EXPECT_EQ(ler_arquivo(pasta / "a.txt"), "anterior");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(pasta.caminho()), {}), 2);
}

}  // namespace
}  // namespace vuro
