#include "plataforma/arquivo_inteiro.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <thread>
#include <vector>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "pasta_temporaria.hpp"
#include "plataforma/arquivo_grande.hpp"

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

// Pieces on threads of their own, as the program's cores run them.
const Paralelo EM_THREADS = [](std::size_t n, const std::function<void(std::size_t)>& parte) {
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < n; ++i) threads.emplace_back(parte, i);
  for (auto& t : threads) t.join();
};

std::string bytes_variados(std::size_t n) {
  std::string bytes(n, '\0');
  for (std::size_t i = 0; i < n; ++i) bytes[i] = static_cast<char>((i * 2654435761u) >> 13);
  return bytes;
}

std::optional<std::string> grande(const std::filesystem::path& arquivo, const Paralelo* paralelo,
                                  std::string* erro = nullptr) {
  auto bytes = ler_arquivo_grande(arquivo, paralelo, erro);
  return bytes ? std::optional<std::string>(bytes->vista()) : std::nullopt;
}

TEST(LerArquivoGrande, OsMesmosBytesQueOArquivoInteiro) {
  PastaTemporaria pasta;
  // Several pieces, the last one short of a whole one; a file of one piece; an empty file.
  escrever_arquivo(pasta / "a", bytes_variados((25 << 20) + 12345));
  escrever_arquivo(pasta / "b", bytes_variados(100000));
  escrever_arquivo(pasta / "vazio", "");
  for (const char* nome : {"a", "b", "vazio"}) {
    SCOPED_TRACE(nome);
    const auto esperado = ler_arquivo_inteiro(pasta / nome);
    ASSERT_TRUE(esperado);
    EXPECT_EQ(grande(pasta / nome, &EM_THREADS), esperado);
    EXPECT_EQ(grande(pasta / nome, nullptr), esperado);
  }
  std::string erro;
  EXPECT_EQ(grande(pasta / "falta", &EM_THREADS, &erro), std::nullopt);
  EXPECT_FALSE(erro.empty());
  erro.clear();
  EXPECT_EQ(grande(pasta.caminho(), &EM_THREADS, &erro), std::nullopt);
  EXPECT_FALSE(erro.empty());
#ifndef _WIN32
  ASSERT_EQ(::mkfifo((pasta / "cano").c_str(), 0600), 0);
  EXPECT_EQ(grande(pasta / "cano", &EM_THREADS), std::nullopt);
#endif
}

// A file a monitor changes while it is read: the reading answers what it met, in order, or the
// system's code of a failed read.
TEST(LerEmPedacos, ArquivoQueMudaDuranteALeitura) {
  constexpr std::size_t TAMANHO = 24 << 20;  // as opened: three pieces
  struct Caso {
    const char* nome;
    std::size_t agora;       // what the file holds while it is read
    std::size_t falha_apos;  // reads from here on fail
    std::optional<std::size_t> esperado;
  };
  const Caso casos[] = {
      {"cresceu", TAMANHO + 300000, SIZE_MAX, TAMANHO + 300000},
      {"encolheu", 10 << 20, SIZE_MAX, 10 << 20},
      {"igual", TAMANHO, SIZE_MAX, TAMANHO},
      {"falhou", TAMANHO, 9 << 20, std::nullopt},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    const std::string arquivo = bytes_variados(c.agora);
    const LerEm ler_em = [&](char* destino, std::size_t n, std::uint64_t posicao) -> std::int64_t {
      if (posicao >= c.falha_apos) return -5;
      if (posicao >= arquivo.size()) return 0;
      // Short reads, as a system may answer.
      n = std::min<std::size_t>({n, arquivo.size() - posicao, 3 << 20});
      std::memcpy(destino, arquivo.data() + posicao, n);
      return static_cast<std::int64_t>(n);
    };
    std::int64_t codigo = 0;
    const auto bytes = ler_em_pedacos(TAMANHO, &EM_THREADS, ler_em, codigo);
    if (!c.esperado) {
      EXPECT_FALSE(bytes);
      EXPECT_EQ(codigo, 5);
      continue;
    }
    ASSERT_TRUE(bytes);
    EXPECT_TRUE(bytes->vista() == std::string_view(arquivo).substr(0, *c.esperado));
  }
}

// A rewrite of the same length, in place, between the reader's waves of pieces: the answer is
// one content whole, never the old one's first pieces before the new one's last.
TEST(LerArquivoGrande, ReescritaNoLugarEntreOndasNaoMistura) {
  PastaTemporaria pasta;
  const auto arquivo = pasta / "posicoes.csv";
  const std::string antigo = bytes_variados(24 << 20);  // three pieces
  std::string novo = antigo;
  std::reverse(novo.begin(), novo.end());
  escrever_arquivo(arquivo, antigo);
  // Its last write long ago: the rewrite's time differs from it on any clock.
  std::filesystem::last_write_time(
      arquivo, std::filesystem::last_write_time(arquivo) - std::chrono::hours(1));
  int leituras = 0;
  const Paralelo em_ondas = [&](std::size_t n, const std::function<void(std::size_t)>& parte) {
    parte(0);
    if (++leituras == 1) {
      std::fstream f(arquivo, std::ios::in | std::ios::out | std::ios::binary);
      f.write(novo.data(), static_cast<std::streamsize>(novo.size()));
    }
    for (std::size_t i = 1; i < n; ++i) parte(i);
  };
  const auto lido = grande(arquivo, &em_ondas);
  ASSERT_TRUE(lido);
  EXPECT_TRUE(*lido == novo);
  EXPECT_EQ(leituras, 2);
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
