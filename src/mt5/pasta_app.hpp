#pragma once
// The app data folder: where the program keeps its own files (configuration, lists, history).
#include <filesystem>
#include <string_view>

namespace vuro {

inline constexpr std::string_view NOME_PASTA_APP = "CadrixMonitor";

// The roaming application data folder joined with CadrixMonitor, created with its parents when
// missing (a failure is ignored). Without a usable folder from the environment (unset, or not
// valid UTF-8), the relative path CadrixMonitor.
std::filesystem::path pasta_do_app();

// A file inside the app data folder; nothing beyond the folder is checked or created.
std::filesystem::path arquivo_do_app(std::string_view nome);

}  // namespace vuro
