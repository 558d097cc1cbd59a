#pragma once
// UTF-8 and the UTF-16 of the Windows API, for the Windows twins of this folder.
#include <string>
#include <string_view>

namespace vuro {

// Bytes that are not UTF-8 become U+FFFD; so do lone surrogates on the way back.
std::wstring utf16_de_utf8(std::string_view texto);
std::string utf8_de_utf16(std::wstring_view texto);

// One argument of a command line, as the C runtime's reader gives it back whole: quoted, with
// the backslashes before a quote doubled and the quote escaped.
std::wstring argumento_entre_aspas(std::wstring_view texto);

// The system's description of a Windows error code, in UTF-8, without the final line break.
std::string descrever_erro_windows(unsigned long codigo);

}  // namespace vuro
