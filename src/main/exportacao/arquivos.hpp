#pragma once
// Where exported files go and how their names are made: one folder (Downloads under the
// user's profile), names built only from harmless characters, and a taken name never reused.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <variant>

#include "main/resposta.hpp"

namespace vuro {

inline constexpr std::string_view TEXTO_SEM_PERFIL = "não achei a sua pasta de usuário";
inline constexpr std::string_view TEXTO_NAO_GRAVEI = "não consegui gravar: ";

// The folder, or the sentence for the user.
using PastaOuErro = std::variant<std::filesystem::path, std::string>;

// Downloads under USERPROFILE, created with its parents when missing; the profile folder itself
// when that creation fails.
PastaOuErro pasta_de_exportacao();

// Per character: ASCII letters, digits and '-' kept, anything else one '_'.
std::string limpar_trecho(std::string_view texto);
// Per character: ASCII letters and digits kept, anything else ('-' too) one '_'.
std::string limpar_conta(std::string_view texto);
// Only '-', ASCII letters and digits kept, at most 20 of them; the rest dropped.
std::string limpar_carimbo(std::string_view texto);

// `base` + `extensao` in `pasta`, or the first of `base`-2, -3, … that no entry (file, folder,
// link) holds. An export never replaces a file it did not make a moment ago.
std::filesystem::path nome_livre(const std::filesystem::path& pasta, std::string_view base,
                                 std::string_view extensao);

// Writes the whole file (never half of it) and answers its path as text, or "não consegui
// gravar: " with the system's reason.
Resposta gravar_exportacao(const std::filesystem::path& arquivo, std::string_view bytes);

}  // namespace vuro
