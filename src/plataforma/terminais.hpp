#pragma once
// The open top-level windows that the terminals' discovery looks at: visible, titled, with the
// path of the program that owns each.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vuro {

struct JanelaAberta {
  std::filesystem::path programa;  // the owning process's program file
  std::string titulo;
};

// In enumeration order. On Windows the visible, titled top-level windows whose owning process
// can be asked for its program path; on Linux there are no terminal windows to see, so the
// list is empty. On both, tests describe the windows in VURO_JANELAS_ABERTAS instead.
std::vector<JanelaAberta> listar_janelas_abertas();

// The windows of the file that VURO_JANELAS_ABERTAS names ("program<TAB>title" lines; an
// empty value: none), or nothing when the variable is unset.
std::optional<std::vector<JanelaAberta>> janelas_dos_testes();

}  // namespace vuro
