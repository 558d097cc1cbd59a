#pragma once
// Serving the embedded page: the security policy, with the build-time hash of the page's
// inline script and a fresh nonce for its style block on every load.
#include <cstddef>
#include <string>
#include <string_view>

namespace vuro {

// Everything from the page's own origin; connections only to itself and the command channel;
// images and media also from the maker's content hosts (with their subdomains) and the
// static-site host. The hash and the nonce cancel the inline allowance, so inline style and
// handler attributes in any markup the page shows are ignored.
std::string politica_de_seguranca(std::string_view nonce);

// 16 random bytes in base64.
std::string novo_nonce();

struct RecursoServido {
  int status = 200;
  std::string tipo;
  std::string corpo;
  std::string politica;  // the Content-Security-Policy header
  std::string faixa;     // the Content-Range header of a 206 or 416 ("bytes 0-99/2048")
};

// What a Range header asks of a body of `tamanho` bytes: one piece of it (first and last byte,
// inclusive), nothing it has (416), or, for anything else (absent, malformed, several ranges,
// another unit), the whole body.
struct PedidoDeFaixa {
  enum class Tipo { inteiro, parte, fora };
  Tipo tipo = Tipo::inteiro;
  std::size_t de = 0;
  std::size_t ate = 0;
};
PedidoDeFaixa ler_faixa(std::string_view cabecalho, std::size_t tamanho);

// The embedded file at `caminho` ("/" is the page; a query or fragment is ignored), with the
// policy to send as its Content-Security-Policy header. The page gets a new nonce in its style
// block, the same as in the policy, and `extra_no_head` at the top of its head (the test
// server's bridge). Unknown paths answer 404. `faixa` is the request's Range header: a media
// element reads the video in pieces and seeks only where the server answers them.
RecursoServido servir_recurso(std::string_view caminho, std::string_view extra_no_head = {},
                              std::string_view faixa = {});

}  // namespace vuro
