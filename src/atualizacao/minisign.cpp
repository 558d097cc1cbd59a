/*
 * Checks minisign signatures with libsodium. ler_chave_minisign decodes a base64 copy of a
 * public-key file: an untrusted comment line, then a base64 line of a two-byte "Ed" tag, an
 * eight-byte key id and a 32-byte Ed25519 key. verificar_minisign decodes a four-line signature
 * file the same way and checks the algorithm tag and the key id. It then verifies the signature
 * over the data, or over the data's BLAKE2b-512 hash, and finally verifies the global signature
 * that binds the trusted comment to it.
 */
#include "atualizacao/minisign.hpp"

#include <sodium.h>

#include <cstring>
#include <vector>

namespace vuro {

namespace {

constexpr std::string_view COMENTARIO = "untrusted comment:";
constexpr std::string_view COMENTARIO_CONFIAVEL = "trusted comment: ";
// "Ed": the signature covers the file itself; "ED": it covers the file's BLAKE2b-512 hash.
constexpr std::string_view ALGORITMO_PURO = "Ed";
constexpr std::string_view ALGORITMO_HASH = "ED";

bool iniciar_sodium() {
  // A function-local static runs sodium_init once, even across threads; each later call reuses the
  // cached result.
  static const bool pronto = sodium_init() >= 0;
  return pronto;
}

std::optional<std::string> de_base64(std::string_view texto) {
  // Decoded base64 is never longer than its text, so a buffer the text's size always fits. It is
  // cut to the real length afterwards.
  std::string bytes(texto.size(), '\0');
  std::size_t tamanho = 0;
  // With no end pointer and no characters to ignore, stray bytes such as spaces or line ends make
  // the decode fail. The original alphabet with padding is required.
  if (sodium_base642bin(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size(), texto.data(),
                        texto.size(), nullptr, &tamanho, nullptr,
                        sodium_base64_VARIANT_ORIGINAL) != 0) {
    return std::nullopt;
  }
  bytes.resize(tamanho);
  return bytes;
}

// The file's lines, without line ends (LF or CRLF); a final line end adds no empty line.
std::vector<std::string_view> linhas(std::string_view texto) {
  std::vector<std::string_view> resultado;
  // For "a\r\nb\n" this gives "a" then "b"; for "a\n\nb" it gives "a", "", "b".
  while (!texto.empty()) {
    std::size_t fim = texto.find('\n');
    std::string_view linha = texto.substr(0, fim);
    if (linha.ends_with('\r')) linha.remove_suffix(1);
    resultado.push_back(linha);
    if (fim == std::string_view::npos) break;
    texto.remove_prefix(fim + 1);
  }
  return resultado;
}

const unsigned char* u8(const std::string& s) {
  return reinterpret_cast<const unsigned char*>(s.data());
}

}  // namespace

std::optional<ChaveMinisign> ler_chave_minisign(std::string_view base64_do_arquivo) {
  if (!iniciar_sodium()) return std::nullopt;
  std::optional<std::string> arquivo = de_base64(base64_do_arquivo);
  if (!arquivo) return std::nullopt;
  std::vector<std::string_view> partes = linhas(*arquivo);
  if (partes.size() != 2 || !partes[0].starts_with(COMENTARIO)) return std::nullopt;
  std::optional<std::string> chave = de_base64(partes[1]);
  // 42 bytes: the two-byte algorithm tag, the eight-byte key id and the 32-byte public key. A key
  // must carry the "Ed" tag.
  if (!chave || chave->size() != 2 + 8 + 32 || !chave->starts_with(ALGORITMO_PURO)) {
    return std::nullopt;
  }
  ChaveMinisign resultado;
  // Bytes 2 to 9 are the key id, and bytes 10 to 41 are the key.
  std::copy(chave->begin() + 2, chave->begin() + 10, resultado.id.begin());
  std::copy(chave->begin() + 10, chave->end(), resultado.chave.begin());
  return resultado;
}

std::optional<std::string> verificar_minisign(std::string_view dados,
                                              std::string_view base64_da_assinatura,
                                              const ChaveMinisign& chave) {
  if (!iniciar_sodium()) return "a biblioteca de criptografia não iniciou";
  std::optional<std::string> arquivo = de_base64(base64_da_assinatura);
  if (!arquivo) return "a assinatura não está em base64";
  std::vector<std::string_view> partes = linhas(*arquivo);
  // The four lines are: untrusted comment, signature, trusted comment, global signature.
  if (partes.size() != 4 || !partes[0].starts_with(COMENTARIO) ||
      !partes[2].starts_with(COMENTARIO_CONFIAVEL)) {
    return "a assinatura não está no formato do minisign";
  }
  std::optional<std::string> assinatura = de_base64(partes[1]);
  std::optional<std::string> global = de_base64(partes[3]);
  // The signature line decodes to 2 + 8 + 64 = 74 bytes, and the global signature to exactly 64.
  if (!assinatura || assinatura->size() != 2 + 8 + crypto_sign_BYTES || !global ||
      global->size() != crypto_sign_BYTES) {
    return "a assinatura não está no formato do minisign";
  }
  std::string_view algoritmo = std::string_view(*assinatura).substr(0, 2);
  if (algoritmo != ALGORITMO_PURO && algoritmo != ALGORITMO_HASH) {
    return "a assinatura usa um algoritmo desconhecido";
  }
  // A signature made with a different key is refused before any cryptography runs.
  if (std::memcmp(chave.id.data(), u8(*assinatura) + 2, chave.id.size()) != 0) {
    return "a assinatura foi feita com outra chave";
  }
  const unsigned char* sig = u8(*assinatura) + 10;

  std::string assinado;
  if (algoritmo == ALGORITMO_HASH) {
    // No key is passed and the output is the largest size, 64 bytes, which is BLAKE2b-512.
    assinado.resize(crypto_generichash_BYTES_MAX);
    crypto_generichash(reinterpret_cast<unsigned char*>(assinado.data()), assinado.size(),
                       reinterpret_cast<const unsigned char*>(dados.data()), dados.size(), nullptr,
                       0);
  } else {
    assinado = std::string(dados);
  }
  if (crypto_sign_verify_detached(sig, u8(assinado), assinado.size(), chave.chave.data()) != 0) {
    return "a assinatura do pacote não confere";
  }
  // The trusted comment is signed together with the signature, so it cannot be swapped.
  std::string comentario(reinterpret_cast<const char*>(sig), crypto_sign_BYTES);
  comentario += partes[2].substr(COMENTARIO_CONFIAVEL.size());
  if (crypto_sign_verify_detached(u8(*global), u8(comentario), comentario.size(),
                                  chave.chave.data()) != 0) {
    return "o comentário confiável da assinatura não confere";
  }
  return std::nullopt;
}

}  // namespace vuro
