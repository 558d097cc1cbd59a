#pragma once
// Hands a file, a folder, a program or a web address to the system's own handler, as a
// double-click would. The target is passed as one argument, never through a shell.
#include <filesystem>
#include <optional>
#include <string>

namespace vuro {

// Starts the handler (xdg-open, or the program named by VURO_ABRIDOR, which tests point at a
// recorder) with `alvo` as its only argument, in `pasta` when given, and does not wait for it.
// Answers nothing on success, or the system's error code when the handler could not be started.
std::optional<int> abrir_no_sistema(const std::string& alvo,
                                    const std::optional<std::filesystem::path>& pasta = {});

}  // namespace vuro
