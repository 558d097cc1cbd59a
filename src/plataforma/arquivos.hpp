#pragma once
// Whole-file reads and writes. A rewritten file goes to a temporary name in the same folder
// first and is renamed over the old one, so no reader ever meets half a file.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vuro {

// The file's bytes, or nothing; `erro` (when given) gets the system's description.
std::optional<std::string> ler_arquivo(const std::filesystem::path& caminho,
                                       std::string* erro = nullptr);

// Writes the bytes under a temporary name and renames it over `caminho`; false on failure
// (the old file, if any, is then left as it was). `erro` gets the system's description.
bool gravar_arquivo_atomico(const std::filesystem::path& caminho, std::string_view bytes,
                            std::string* erro = nullptr);

}  // namespace vuro
