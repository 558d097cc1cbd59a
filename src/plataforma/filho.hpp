#pragma once
// What starting a child program needs on both sides of exec: the child reports exec's failure
// through a close-on-exec pipe, and the parent reads it (an empty pipe means exec succeeded).
#include <optional>

namespace vuro {

// In the child after fork: writes the error into the pipe and ends at once.
[[noreturn]] void relatar_e_sair(int fd, int erro);

// In the parent: the error the child reported, or nothing; closes the pipe.
std::optional<int> erro_do_exec(int fd);

}  // namespace vuro
