#pragma once
// The system's errors in the user's words: every sentence that gives a reason the system gave
// takes it from here, never the system's own description (in whatever language it speaks).
#include <string>
#include <system_error>

namespace vuro {

// What failed: writing a file into a folder (installing, saving, exporting), or opening and
// reading a file the user named. A missing path is a folder gone in the first and a file gone in
// the second.
enum class AlvoDoErro { pasta, arquivo };

// The system refused for want of permission (on Windows also access denied, 5, and forbidden by
// its permissions, 10013, which compare equal to it).
bool permissao_recusada(std::error_code erro);

// Why a file operation failed, in the user's words; for a failure no user acts on, the system's
// name and its number ("o Linux respondeu com o erro 71").
std::string motivo_do_erro(std::error_code erro, AlvoDoErro alvo = AlvoDoErro::pasta);

}  // namespace vuro
