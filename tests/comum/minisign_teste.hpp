#pragma once
// A minisign key pair made in the test, and signatures in minisign's file formats, given as the
// base64 text of the whole file, the form the settings and update manifests carry.
#include <sodium.h>

#include <array>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vuro::teste {

inline std::string base64(std::string_view bytes) {
  std::string saida(sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(saida.data(), saida.size(),
                    reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                    sodium_base64_VARIANT_ORIGINAL);
  saida.resize(saida.size() - 1);  // the terminating NUL
  return saida;
}

struct ChavesMinisign {
  std::string id;  // 8 bytes
  std::array<unsigned char, crypto_sign_PUBLICKEYBYTES> publica{};
  std::array<unsigned char, crypto_sign_SECRETKEYBYTES> secreta{};

  ChavesMinisign() {
    if (sodium_init() < 0) throw std::runtime_error("libsodium não iniciou");
    crypto_sign_keypair(publica.data(), secreta.data());
    id.resize(8);
    randombytes_buf(id.data(), id.size());
  }

  // base64 of the public-key file: a comment line and the key line, each ended by a line feed.
  std::string chave_publica() const {
    static const char* hex = "0123456789ABCDEF";
    std::string id_hex;
    for (int i = 7; i >= 0; --i) {
      unsigned char b = static_cast<unsigned char>(id[i]);
      id_hex += hex[b >> 4];
      id_hex += hex[b & 15];
    }
    std::string chave =
        "Ed" + id + std::string(reinterpret_cast<const char*>(publica.data()), publica.size());
    return base64("untrusted comment: minisign public key " + id_hex + "\n" + base64(chave) + "\n");
  }

  std::string assinar_bytes(std::string_view bytes) const {
    std::string sig(crypto_sign_BYTES, '\0');
    crypto_sign_detached(reinterpret_cast<unsigned char*>(sig.data()), nullptr,
                         reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                         secreta.data());
    return sig;
  }

  // base64 of the signature file; `com_hash` signs the BLAKE2b-512 of the data ("ED"), as
  // minisign does by default, otherwise the data itself ("Ed").
  std::string assinatura(std::string_view dados, bool com_hash = true,
                         std::string_view comentario = "timestamp:1765700000\tfile:pacote") const {
    std::string assinado(dados);
    if (com_hash) {
      assinado.assign(crypto_generichash_BYTES_MAX, '\0');
      crypto_generichash(reinterpret_cast<unsigned char*>(assinado.data()), assinado.size(),
                         reinterpret_cast<const unsigned char*>(dados.data()), dados.size(),
                         nullptr, 0);
    }
    std::string sig = assinar_bytes(assinado);
    std::string global = assinar_bytes(sig + std::string(comentario));
    return base64("untrusted comment: signature from minisign secret key\n" +
                  base64((com_hash ? "ED" : "Ed") + id + sig) +
                  "\ntrusted comment: " + std::string(comentario) + "\n" + base64(global) + "\n");
  }
};

}  // namespace vuro::teste
