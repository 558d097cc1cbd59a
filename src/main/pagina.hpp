#pragma once
// Serving the embedded page: the security policy, with the build-time hash of the page's
// inline script and a fresh nonce for its style block on every load.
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
};

// The embedded file at `caminho` ("/" is the page; a query or fragment is ignored), with the
// policy to send as its Content-Security-Policy header. The page gets a new nonce in its style
// block, the same as in the policy, and `extra_no_head` at the top of its head (the test
// server's bridge). Unknown paths answer 404.
RecursoServido servir_recurso(std::string_view caminho, std::string_view extra_no_head = {});

}  // namespace vuro
