#pragma once
// Hands a file, a folder, a program or a web address to the system's own handler, as a
// double-click would. The target is passed as one argument, never through a shell.
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

namespace vuro {

// How long an opener may take to say whether it managed. xdg-open ends once it has handed the
// target over, and fails with its exit status, at times after trying handlers for several
// seconds; without a desktop it runs the program it chose in the foreground, so one still
// running when the wait ends is that program, taken as started. The callers wait off the
// window's thread.
inline constexpr std::chrono::milliseconds ESPERA_DO_ABRIDOR{30000};

// Starts the handler (xdg-open, or the program named by VURO_ABRIDOR, which tests point at a
// recorder) with `alvo` as its only argument, in `pasta` when given, and waits up to `espera`
// for its exit status. Answers nothing on success, or the failure's code: the system's error
// when the handler could not be started, else the handler's exit status (128 + the signal's
// number when a signal ended it).
std::optional<int> abrir_no_sistema(const std::string& alvo,
                                    const std::optional<std::filesystem::path>& pasta = {},
                                    std::chrono::milliseconds espera = ESPERA_DO_ABRIDOR);

// The same inside a Wine prefix: `wine start /unix alvo` with WINEPREFIX set to `prefixo`, so a
// Windows program starts, or a file reaches its Windows handler, in the prefix it belongs to
// (`wine` from VURO_WINE when set).
std::optional<int> abrir_no_wine(const std::filesystem::path& prefixo, const std::string& alvo,
                                 const std::optional<std::filesystem::path>& pasta = {},
                                 std::chrono::milliseconds espera = ESPERA_DO_ABRIDOR);

}  // namespace vuro
