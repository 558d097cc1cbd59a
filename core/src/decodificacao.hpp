#pragma once
#include <string>
#include <string_view>

namespace vuro {

// How a file's bytes hold text: by its byte-order mark; without one, as UTF-8 unless a NUL shows
// among its first bytes, which no text written as UTF-8 holds (UTF-16 without a mark, a binary
// file). Only the beginning is looked at: the answer costs nothing on a large file.
enum class FormaDoTexto { utf8, utf16_com_marca, nao_e_texto };
FormaDoTexto forma_do_texto(std::string_view bytes);

// Bytes of a loaded file to UTF-8 text by its byte-order mark only: UTF-16LE, UTF-16BE,
// UTF-8 with or without mark. Damage becomes U+FFFD; never fails.
std::string decodificar_texto(std::string_view bytes);

// UTF-8 with each maximal invalid subpart replaced by one U+FFFD; no mark test.
std::string utf8_substituindo(std::string_view bytes);
// True when the bytes are well-formed UTF-8 throughout (`utf8_substituindo` would change nothing).
bool utf8_e_valido(std::string_view bytes);

}  // namespace vuro
