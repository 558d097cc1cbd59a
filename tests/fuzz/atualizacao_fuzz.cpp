// The readers of what the update servers send, on arbitrary bytes: the remote document (as bytes
// and as decoded text under a charset taken from the input), the update manifest and a
// signature. None may crash; a decoded text is always valid UTF-8.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "atualizacao/atualizador.hpp"
#include "atualizacao/base_remota.hpp"
#include "atualizacao/codificacao_web.hpp"
#include "atualizacao/minisign.hpp"
#include "decodificacao.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
  using namespace vuro;
  std::string_view bytes(reinterpret_cast<const char*>(dados), tamanho);
  ler_base_remota(bytes);
  ler_manifesto(bytes, "linux-x86_64");

  // The first line plays the Content-Type header, the rest the body.
  std::size_t quebra = bytes.find('\n');
  std::string_view tipo = bytes.substr(0, quebra);
  std::string_view corpo = quebra == std::string_view::npos ? "" : bytes.substr(quebra + 1);
  std::string texto = decodificar_web(corpo, charset_do_tipo(tipo));
  if (utf8_substituindo(texto) != texto) std::abort();
  ler_base_remota(texto);

  static const ChaveMinisign chave{};
  verificar_minisign("pacote", bytes, chave);
  ler_chave_minisign(bytes);
  return 0;
}
