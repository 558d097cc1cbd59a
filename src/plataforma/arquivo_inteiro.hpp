#pragma once
// Files read and written whole: what the program keeps is small, and a rewrite must never
// leave half a file behind.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace vuro {

// All bytes of a file; nothing when it is missing, is not a regular file or cannot be read,
// and then `erro` (when given) holds why, in the user's words, and `codigo` the system's error.
std::optional<std::string> ler_arquivo_inteiro(const std::filesystem::path& arquivo,
                                               std::string* erro = nullptr,
                                               std::error_code* codigo = nullptr);

// Writes `bytes` to a new temporary file beside `arquivo`, flushes it to disk and renames it
// over `arquivo`: a reader meets either the old content or the new, never a mix, and a failed
// write leaves the old file as it was. Answers why it failed, in the user's words.
std::optional<std::string> gravar_arquivo_atomico(const std::filesystem::path& arquivo,
                                                  std::string_view bytes);

// The same, answering the system's error itself (empty on success), for callers that tell a
// refused permission apart from other failures.
std::error_code gravar_arquivo_atomico_codigo(const std::filesystem::path& arquivo,
                                              std::string_view bytes);

}  // namespace vuro
