#pragma once
// Compiling the monitor's source with the terminal's own MetaEditor, for a build that does not
// carry the compiled monitor.
#include <filesystem>
#include <optional>

namespace vuro {

// metaeditor64.exe beside the terminal64.exe of that data folder, or nothing.
std::optional<std::filesystem::path> achar_metaeditor(const std::filesystem::path& pasta_dados);

// Runs the MetaEditor's command-line compile on `fonte` (inside the terminal's Wine prefix
// here); true only when a new .ex5 of the same name stands beside the source afterwards.
bool compilar_com_metaeditor(const std::filesystem::path& metaeditor,
                             const std::filesystem::path& fonte);

}  // namespace vuro
