#include "main/pagina.hpp"

#include <gtest/gtest.h>

#include "plataforma/recursos.hpp"

namespace vuro {
namespace {

TEST(Pagina, PoliticaComHashNonceEHostsDeConteudo) {
  std::string hash(hash_do_script_da_pagina());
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
  auto b = servir_recurso("/index.html?x=1#y");
  EXPECT_EQ(a.status, 200);
  EXPECT_EQ(b.status, 200);
  EXPECT_EQ(a.tipo, "text/html; charset=utf-8");
  auto nonce = [](const RecursoServido& r) {
    auto inicio = r.politica.find("'nonce-") + 7;
    return r.politica.substr(inicio, r.politica.find('\'', inicio) - inicio);
  };
  EXPECT_NE(nonce(a), nonce(b));
  EXPECT_EQ(nonce(a).size(), 24u);
  EXPECT_NE(a.corpo.find("<style nonce=\"" + nonce(a) + "\">"), std::string::npos);
  EXPECT_EQ(a.corpo.find("__VURO_NONCE__"), std::string::npos);

  auto com_ponte = servir_recurso("/", "<script src=\"/p.js\"></script>");
  EXPECT_NE(com_ponte.corpo.find("<head><script src=\"/p.js\"></script>"), std::string::npos);

  auto falta = servir_recurso("/../etc/passwd");
  EXPECT_EQ(falta.status, 404);
}

}  // namespace
}  // namespace vuro
