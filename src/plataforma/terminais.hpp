#pragma once
// The open top-level windows that the terminals' discovery looks at: visible, titled, with the
// path of the program that owns each.
#include <filesystem>
#include <string>
#include <vector>

namespace vuro {

struct JanelaAberta {
  std::filesystem::path programa;  // the owning process's program file
  std::string titulo;
};

// In enumeration order. On Linux there are no terminal windows to see, so the list is empty
// unless VURO_JANELAS_ABERTAS names a file of "program<TAB>title" lines (tests supply one).
std::vector<JanelaAberta> listar_janelas_abertas();

}  // namespace vuro
