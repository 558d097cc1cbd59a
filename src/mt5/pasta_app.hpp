#pragma once
// The app data folder (CadrixMonitor in the user's roaming application data), its one-time
// carry-over from the older location, and the path rules used by every platform list.
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace vuro {

// Creates the folder (and carries over the older one's files once) on every call.
std::filesystem::path pasta_do_app();
std::filesystem::path arquivo_do_app(std::string_view nome);

// What the user reads when a file of the app data folder could not be written (`erro`): the
// folder, why, and what to do. A step that says so was not kept.
std::string pasta_do_app_nao_gravou(std::error_code erro);
// What the user reads when the list `nome` of that folder is there but could not be read
// (`erro`): which file, why, and what to do. Nothing of a list that could not be read changes.
std::string lista_do_app_nao_lida(std::string_view nome, std::error_code erro);

// The one rule by which two platform folders are the same: trailing backslashes dropped,
// full lower-casing, byte equality; an empty first path is never the same as anything.
bool mesmo_caminho(std::string_view a, std::string_view b);
bool mesmo_caminho(const std::filesystem::path& a, const std::filesystem::path& b);

// Every occurrence of either character becomes one blank.
std::string trocar_por_espaco(std::string_view texto, char32_t a, char32_t b);

// True when the text would break a line-based list (CR, LF or TAB inside it).
bool quebra_linha_de_lista(std::string_view texto);

// True when the text holds a NUL: the system reads a path only up to it, so the text would name
// another folder or file than the one it spells.
bool tem_nul(std::string_view texto);

}  // namespace vuro
