#pragma once
// Signatures of the update packages in minisign's format (Ed25519), checked with libsodium.
// Keys and signatures travel as the base64 text of their whole files, as the update manifest
// and the build setting carry them.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vuro {

struct ChaveMinisign {
  std::array<unsigned char, 8> id{};
  std::array<unsigned char, 32> chave{};
};

// The key from the base64 text of a minisign public-key file (a comment line, then the key
// line); nothing when it is not one.
std::optional<ChaveMinisign> ler_chave_minisign(std::string_view base64_do_arquivo);

// Checks `dados` against the base64 text of a minisign signature file (comment, signature,
// trusted comment, global signature). Answers nothing when both signatures hold, otherwise
// the reason, in Portuguese.
std::optional<std::string> verificar_minisign(std::string_view dados,
                                              std::string_view base64_da_assinatura,
                                              const ChaveMinisign& chave);

}  // namespace vuro
