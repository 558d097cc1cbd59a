#pragma once
// The user's folders as the program knows them by their Windows names. Each is read from the
// environment variable of that name when it is set; elsewhere a Linux default stands in for it
// (XDG folders, the home folder), so tests steer everything through the environment.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vuro {

enum class Pasta {
  dados_do_app,   // APPDATA: roaming application data
  dados_locais,   // LOCALAPPDATA
  perfil,         // USERPROFILE
  programas,      // ProgramFiles
  programas_x86,  // ProgramFiles(x86)
  documentos,     // Documents (a known folder on Windows)
};

// The Windows name of the folder: "APPDATA", "ProgramFiles(x86)", "Documents", ...
std::string_view nome_da_pasta(Pasta pasta);

// The folder's text, or nothing when it is unknown here. An empty variable counts as unset.
std::optional<std::string> pasta_do_ambiente(Pasta pasta);

// The same as a path.
std::optional<std::filesystem::path> caminho_da_pasta(Pasta pasta);

// The roots of the computer's drives that a whole-computer search walks, in letter order:
// C:\ to H:\ on Windows (the caller keeps those that are folders). Here the list comes from
// VURO_UNIDADES (folders separated by ':') when it is set, else the root folder alone.
std::vector<std::filesystem::path> raizes_das_unidades();

// True for a folder (by its real path) of the system's virtual trees, which hold no user files
// but endless views of the rest: /proc, /sys, /dev and /run.
bool eh_pasta_virtual_do_sistema(const std::filesystem::path& real);

// The running system's name as the user knows it ("Linux"), for the sentences that name it.
std::string_view nome_do_sistema();

// One environment variable, or nothing when it is unset.
std::optional<std::string> variavel_de_ambiente(const std::string& nome);

}  // namespace vuro
