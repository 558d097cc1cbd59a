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
constexpr std::string_view nome_da_pasta(Pasta pasta) {
  switch (pasta) {
    case Pasta::dados_do_app:
      return "APPDATA";
    case Pasta::dados_locais:
      return "LOCALAPPDATA";
    case Pasta::perfil:
      return "USERPROFILE";
    case Pasta::programas:
      return "ProgramFiles";
    case Pasta::programas_x86:
      return "ProgramFiles(x86)";
    case Pasta::documentos:
      return "Documents";
  }
  return {};
}

// The folder's text, or nothing when it is unknown here. An empty variable counts as unset.
std::optional<std::string> pasta_do_ambiente(Pasta pasta);

// The same as a path.
std::optional<std::filesystem::path> caminho_da_pasta(Pasta pasta);

// The roots of the computer's drives that a whole-computer search walks, in letter order:
// C:\ to H:\ on Windows (the caller keeps those that are folders); on Linux the root folder.
// Tests name their own in VURO_UNIDADES: folders separated by SEPARADOR_DE_LISTA.
std::vector<std::filesystem::path> raizes_das_unidades();

// Those of them that are Windows drives, whose own folders (Windows, its caches and temporary
// files) a search passes by: all of them on Windows; on Linux only the tests' stand-ins, since
// the root folder holds Linux's own (a Wine prefix's drive_c is told apart by the search).
std::vector<std::filesystem::path> unidades_do_windows();

// True for a folder (by its real path) of the system's virtual trees, which hold no user files
// but endless views of the rest: /proc, /sys, /dev and /run.
bool eh_pasta_virtual_do_sistema(const std::filesystem::path& real);

// The system's own folders of temporary files, by their real paths: on Linux /tmp, /var/tmp and
// the one TMPDIR names, which hold other programs' passing files and no terminal. None on
// Windows, which keeps its own under names a search passes by on its drives.
std::vector<std::filesystem::path> pastas_temporarias_do_sistema();

// The running system's name as the user knows it ("Linux"), for the sentences that name it.
std::string_view nome_do_sistema();

// One environment variable, or nothing when it is unset.
std::optional<std::string> variavel_de_ambiente(const std::string& nome);

// What separates the folders of a list in one variable, as in PATH.
#ifdef _WIN32
inline constexpr char SEPARADOR_DE_LISTA = ';';
#else
inline constexpr char SEPARADOR_DE_LISTA = ':';
#endif

// The folders of VURO_UNIDADES, empty items left out; nothing when it is unset.
std::optional<std::vector<std::filesystem::path>> unidades_dos_testes();

}  // namespace vuro
