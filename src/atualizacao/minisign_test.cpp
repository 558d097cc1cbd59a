/*
 * Tests the minisign reader and checker with key pairs and signature files made by the helper
 * ChavesMinisign. A public key must come back with the helper's id and key bytes, and each way a
 * signature file or a package can differ must give its own Portuguese reason.
 */
#include "atualizacao/minisign.hpp"

#include <gtest/gtest.h>

#include "minisign_teste.hpp"

namespace vuro {
namespace {

using teste::base64;
using teste::ChavesMinisign;

TEST(Minisign, ChaveDoArquivoDeDuasLinhasEmBase64) {
  ChavesMinisign chaves;
  std::string publica = chaves.chave_publica();
  EXPECT_EQ(publica.size(), 152u);
  auto chave = ler_chave_minisign(publica);
  ASSERT_TRUE(chave);
  EXPECT_EQ(std::string(chave->id.begin(), chave->id.end()), chaves.id);
  EXPECT_TRUE(std::equal(chave->chave.begin(), chave->chave.end(), chaves.publica.begin()));

  // A well-formed key line: "Ed", the id and 32 key bytes. Each rejected text changes one thing
  // around it: no comment line, an extra line, another algorithm tag, a key one byte short, or a
  // comment line without "untrusted".
  const std::string linha_da_chave = base64("Ed" + chaves.id + std::string(32, 'k'));
  const std::string recusadas[] = {
      "",
      "não é base64",
      base64(linha_da_chave),                                          // no comment line
      base64("untrusted comment: x\n" + linha_da_chave + "\nmais\n"),  // three lines
      base64("untrusted comment: x\n" + base64("EX" + chaves.id + std::string(32, 'k'))),
      base64("untrusted comment: x\n" + base64("Ed" + chaves.id + std::string(31, 'k'))),
      base64("comment: x\n" + linha_da_chave),
  };
  for (const auto& texto : recusadas) EXPECT_FALSE(ler_chave_minisign(texto)) << texto;
  // A carriage return before the line break still ends the comment line.
  EXPECT_TRUE(ler_chave_minisign(base64("untrusted comment: x\r\n" + linha_da_chave)));
}

TEST(Minisign, AssinaturaAceitaOuRecusada) {
  ChavesMinisign chaves;
  ChavesMinisign outras;
  auto chave = *ler_chave_minisign(chaves.chave_publica());
  constexpr char BYTES[] = "MZ pacote\x00\x01\xFF do instalador";
  const std::string pacote(BYTES, sizeof BYTES - 1);

  EXPECT_EQ(verificar_minisign(pacote, chaves.assinatura(pacote, true), chave), std::nullopt);
  EXPECT_EQ(verificar_minisign(pacote, chaves.assinatura(pacote, false), chave), std::nullopt);

  // Another key pair that claims this key's id: the signature itself fails.
  outras.id = chaves.id;
  struct Caso {
    const char* nome;
    std::string dados;
    std::string assinatura;
    std::string motivo;
  };
  std::string boa = chaves.assinatura(pacote);
  // Decodes the base64 back into the signature file's text. The decoded text is never longer than
  // its base64, so a buffer of that size suffices, and n gives the real length.
  auto arquivo = [](const std::string& b64) {
    std::string t(b64.size(), '\0');
    std::size_t n = 0;
    sodium_base642bin(reinterpret_cast<unsigned char*>(t.data()), t.size(), b64.data(), b64.size(),
                      nullptr, &n, nullptr, sodium_base64_VARIANT_ORIGINAL);
    t.resize(n);
    return t;
  };
  std::string comentario_trocado = arquivo(boa);
  // Both words have 9 letters, so the file keeps its shape and only the trusted comment's bytes
  // differ.
  comentario_trocado.replace(comentario_trocado.find("timestamp"), 9, "tampering");
  // A fresh key pair has another id, and the reason names the key. The forged pair shares the id
  // and fails on the package signature instead.
  const Caso casos[] = {
      {"pacote alterado", pacote + "x", boa, "a assinatura do pacote não confere"},
      {"outra chave", pacote, ChavesMinisign().assinatura(pacote),
       "a assinatura foi feita com outra chave"},
      {"chave forjada com o mesmo id", pacote, outras.assinatura(pacote),
       "a assinatura do pacote não confere"},
      {"comentário confiável trocado", pacote, base64(comentario_trocado),
       "o comentário confiável da assinatura não confere"},
      {"não é base64", pacote, "%%%", "a assinatura não está em base64"},
      {"linhas faltando", pacote, base64("untrusted comment: x\nabc\n"),
       "a assinatura não está no formato do minisign"},
  };
  for (const auto& caso : casos) {
    EXPECT_EQ(verificar_minisign(caso.dados, caso.assinatura, chave), caso.motivo) << caso.nome;
  }
}

}  // namespace
}  // namespace vuro
