/*
 * Checks the exact policy text and that every load gets a new nonce in both the policy and the
 * style tag. Also checks the inserted head text, unknown paths, and how Range headers map to
 * whole, part and out-of-range answers, both parsed alone and applied to an embedded image.
 */
#include "main/pagina.hpp"

#include <gtest/gtest.h>

#include "plataforma/recursos.hpp"

namespace vuro {
namespace {

TEST(Pagina, PoliticaComHashNonceEHostsDeConteudo) {
  std::string hash(hash_do_script_da_pagina());
  // rfind from position 0 only matches at the start, so this asserts the hash begins with the
  // prefix.
  ASSERT_EQ(hash.rfind("sha256-", 0), 0u);
  EXPECT_EQ(
      politica_de_seguranca("N0nce"),
      "default-src 'self'; style-src 'self' 'unsafe-inline' 'nonce-N0nce'; "
      "script-src 'self' 'unsafe-inline' '" +
          hash +
          "'; "
          "connect-src 'self' vuro: http://vuro.localhost; "
          "img-src 'self' data: blob: https://conteudo.example.com https://*.conteudo.example.com "
          "https://conteudo.example.net https://*.conteudo.example.net https://cadrix.example.org; "
          "media-src 'self' vuro: http://vuro.localhost blob: https://conteudo.example.com "
          "https://*.conteudo.example.com https://conteudo.example.net "
          "https://*.conteudo.example.net https://cadrix.example.org");
}

TEST(Pagina, CadaCargaTemNonceNovoNoEstiloENaPolitica) {
  auto a = servir_recurso("/");
  // The query and fragment are dropped before the lookup, so this still finds the file.
  auto b = servir_recurso("/index.html?x=1#y");
  EXPECT_EQ(a.status, 200);
  EXPECT_EQ(b.status, 200);
  EXPECT_EQ(a.tipo, "text/html; charset=utf-8");
  auto nonce = [](const RecursoServido& r) {
    // 7 skips the "'nonce-" prefix; the value ends at the next quote.
    auto inicio = r.politica.find("'nonce-") + 7;
    return r.politica.substr(inicio, r.politica.find('\'', inicio) - inicio);
  };
  EXPECT_NE(nonce(a), nonce(b));
  // 16 random bytes in padded base64 are always 24 characters.
  EXPECT_EQ(nonce(a).size(), 24u);
  EXPECT_NE(a.corpo.find("<style nonce=\"" + nonce(a) + "\">"), std::string::npos);
  // Every marker was replaced.
  EXPECT_EQ(a.corpo.find("__VURO_NONCE__"), std::string::npos);

  auto com_ponte = servir_recurso("/", "<script src=\"/p.js\"></script>");
  EXPECT_NE(com_ponte.corpo.find("<head><script src=\"/p.js\"></script>"), std::string::npos);

  // A path that is not an embedded file answers 404.
  auto falta = servir_recurso("/../etc/passwd");
  EXPECT_EQ(falta.status, 404);
}

TEST(Pagina, FaixaPedidaDeUmCorpoDeCemBytes) {
  using T = PedidoDeFaixa::Tipo;
  struct Caso {
    const char* cabecalho;
    T tipo;
    std::size_t de, ate;
  };
  // Each row is a header read against a 100-byte body; de and ate are checked only for parte rows.
  const Caso casos[] = {
      {"", T::inteiro, 0, 0},
      {"bytes=0-9", T::parte, 0, 9},
      {"bytes=0-0", T::parte, 0, 0},
      {"bytes=90-", T::parte, 90, 99},
      {"bytes=95-5000", T::parte, 95, 99},
      {"bytes=-10", T::parte, 90, 99},
      {"bytes=-500", T::parte, 0, 99},
      {" Bytes = 3 - 4 ", T::parte, 3, 4},
      {"bytes=100-", T::fora, 0, 0},
      {"bytes=250-300", T::fora, 0, 0},
      {"bytes=-0", T::fora, 0, 0},
      {"bytes=9-3", T::inteiro, 0, 0},
      {"bytes=0-1,5-6", T::inteiro, 0, 0},
      {"itens=0-9", T::inteiro, 0, 0},
      {"bytes=a-9", T::inteiro, 0, 0},
      {"bytes=-", T::inteiro, 0, 0},
      {"bytes=5", T::inteiro, 0, 0},
      {"bytes=99999999999999999999999-", T::inteiro, 0, 0},
  };
  for (const auto& caso : casos) {
    auto f = ler_faixa(caso.cabecalho, 100);
    EXPECT_EQ(f.tipo, caso.tipo) << caso.cabecalho;
    if (caso.tipo == T::parte) {
      EXPECT_EQ(f.de, caso.de) << caso.cabecalho;
      EXPECT_EQ(f.ate, caso.ate) << caso.cabecalho;
    }
  }
  // On an empty body every range, open or suffix, is out of range.
  EXPECT_EQ(ler_faixa("bytes=0-", 0).tipo, T::fora);
  EXPECT_EQ(ler_faixa("bytes=-5", 0).tipo, T::fora);
}

TEST(Pagina, ArquivoEmbutidoServidoEmPedacos) {
  auto inteiro = servir_recurso("/foto-nrx.png");
  ASSERT_EQ(inteiro.status, 200);
  // More than 100 bytes, so the 10-19 slice and the last four bytes are true parts.
  ASSERT_GT(inteiro.corpo.size(), 100u);
  EXPECT_EQ(inteiro.faixa, "");
  const std::string n = std::to_string(inteiro.corpo.size());

  auto parte = servir_recurso("/foto-nrx.png", {}, "bytes=10-19");
  EXPECT_EQ(parte.status, 206);
  EXPECT_EQ(parte.tipo, "image/png");
  EXPECT_EQ(parte.faixa, "bytes 10-19/" + n);
  // Both ends are inclusive: 10-19 is ten bytes.
  EXPECT_EQ(parte.corpo, inteiro.corpo.substr(10, 10));

  auto fim = servir_recurso("/foto-nrx.png", {}, "bytes=-4");
  EXPECT_EQ(fim.status, 206);
  EXPECT_EQ(fim.corpo, inteiro.corpo.substr(inteiro.corpo.size() - 4));

  // A start equal to the size is one past the last byte, so 416 with an empty body.
  auto fora = servir_recurso("/foto-nrx.png", {}, "bytes=" + n + "-");
  EXPECT_EQ(fora.status, 416);
  EXPECT_EQ(fora.faixa, "bytes */" + n);
  EXPECT_EQ(fora.corpo, "");

  // The missing file answers 404 before the range is read.
  EXPECT_EQ(servir_recurso("/nao-existe.mp4", {}, "bytes=0-9").status, 404);
}

}  // namespace
}  // namespace vuro
