#pragma once
// Starting another program and waiting for it: an argument vector handed to the system as it
// is, never through a shell, so no text of ours or of a file changes what runs.
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vuro {

struct Execucao {
  std::filesystem::path programa;  // a path, or a bare name looked for in PATH
  std::vector<std::string> argumentos;
  // Variables set (or replaced) for the program on top of this process's environment.
  std::vector<std::pair<std::string, std::string>> ambiente;
  std::chrono::milliseconds limite{90000};
};

struct FimDaExecucao {
  std::optional<int> erro_ao_iniciar;  // the system's error when it could not start
  bool estourou = false;               // ended by us after `limite`, with what it started
  std::optional<int> codigo;           // its exit code when it ended by itself
};

// Runs the program with no input and its output discarded, and waits for it.
FimDaExecucao executar_e_esperar(const Execucao& execucao);

// A Windows program (a terminal's MetaEditor): started as it is where Windows programs run
// natively, and here through Wine inside the prefix that holds it; nothing when it lies in no
// prefix, since Linux cannot run it then.
std::optional<Execucao> execucao_de_programa_do_windows(const std::filesystem::path& programa,
                                                        std::vector<std::string> argumentos);

// A path as that Windows program sees it: inside its Wine prefix the drive path ("C:\...",
// or "Z:\..." for a path outside the prefix's C: drive).
std::string caminho_visto_pelo_programa(const std::filesystem::path& programa,
                                        const std::filesystem::path& caminho);

// The folder a terminal's origin.txt names: a Windows path, which for a terminal living in a
// Wine prefix lies inside that prefix.
std::filesystem::path caminho_de_origem(const std::filesystem::path& pasta_dados,
                                        const std::string& origem);

// The Wine prefix a path lies in (the folder that holds its drive_c and a system.reg), or
// nothing.
std::optional<std::filesystem::path> prefixo_wine(const std::filesystem::path& caminho);

}  // namespace vuro
