#pragma once
// The last two steps of a self-update, which belong to the system: starting the installer of a
// package already downloaded and checked, and starting the program again.
#include <optional>
#include <string>
#include <string_view>

namespace vuro {

// Starts the installer held in `pacote` in `modo` ("passive": progress shown, no questions)
// and ends the program. Answers the reason when it cannot. The packages are Windows
// installers (saved to the temporary folder and handed to msiexec): elsewhere this refuses,
// and nothing is written or run.
std::optional<std::string> executar_instalador(std::string_view pacote, std::string_view modo);

inline constexpr std::string_view INSTALADOR_SO_NO_WINDOWS =
    "a instalação automática só funciona no Windows; baixe a versão nova pelo site";

#ifdef _WIN32
// The installer's command line for a package saved at `pacote_msi`: the system's msiexec in
// passive mode.
std::wstring linha_do_instalador(const std::wstring& msiexec, const std::wstring& pacote_msi);
#endif

// Replaces the running program by a fresh start of itself; ends it when that cannot be done.
[[noreturn]] void reiniciar_programa();

}  // namespace vuro
