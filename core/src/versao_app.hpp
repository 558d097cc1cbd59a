#pragma once
// The running program's version, written into the documents the core makes.
#include <string_view>

namespace vuro {

inline constexpr std::string_view VERSAO_APP = "1.1.6";

}  // namespace vuro
