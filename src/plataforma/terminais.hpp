#pragma once
// The open top-level windows that the terminals' discovery looks at: visible, titled, with the
// path of the program that owns each; and, on Linux, the running terminals themselves.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vuro {

struct JanelaAberta {
  std::filesystem::path programa;  // the owning process's program file
  std::string titulo;
  // Found among the running processes rather than the windows: there is no title to read.
  bool do_processo = false;
};

// In enumeration order: the windows, then (on Linux) the running terminals. On Windows the
// visible, titled top-level windows whose owning process can be asked for its program path. On
// Linux there are no terminal windows to see; the terminals are this user's processes whose
// command line begins with a terminal64.exe or terminal.exe (in pid order), each mapped back to
// its program file by its real path: a Windows path through the Wine prefix of the process
// (WINEPREFIX, else ~/.wine). On both, tests describe the windows in VURO_JANELAS_ABERTAS
// instead (Windows then lists nothing else).
std::vector<JanelaAberta> listar_janelas_abertas();

// The windows of the file that VURO_JANELAS_ABERTAS names ("program<TAB>title" lines; an
// empty value: none), or nothing when the variable is unset.
std::optional<std::vector<JanelaAberta>> janelas_dos_testes();

}  // namespace vuro
