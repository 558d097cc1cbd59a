#pragma once
// The open top-level windows that the terminals' discovery looks at: visible, titled, with the
// path of the program that owns each; and, on Linux, the running terminals themselves.
#include <filesystem>
#include <string>
#include <vector>

namespace vuro {

struct JanelaAberta {
  std::filesystem::path programa;  // the owning process's program file
  std::string titulo;
  // Found among the running processes rather than the windows: there is no title to read.
  bool do_processo = false;
};

// In enumeration order: the windows, then the running terminals. On Linux the windows come only
// from VURO_JANELAS_ABERTAS, a file of "program<TAB>title" lines (tests supply one); the
// terminals are this user's processes whose command line begins with a terminal64.exe or
// terminal.exe (in pid order), each mapped back to its program file by its real path: a
// Windows path through the Wine prefix of the process (WINEPREFIX, else ~/.wine).
std::vector<JanelaAberta> listar_janelas_abertas();

}  // namespace vuro
