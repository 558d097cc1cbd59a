#pragma once
#include <string>
#include <string_view>

namespace vuro {

// Bytes of a loaded file to UTF-8 text by its byte-order mark only: UTF-16LE, UTF-16BE,
// UTF-8 with or without mark. Damage becomes U+FFFD; never fails.
std::string decodificar_texto(std::string_view bytes);

// UTF-8 with each maximal invalid subpart replaced by one U+FFFD; no mark test.
std::string utf8_substituindo(std::string_view bytes);
// True when `utf8_substituindo` would change nothing.
bool utf8_e_valido(std::string_view bytes);

// True when the bytes are well-formed UTF-8 throughout.
bool utf8_e_valido(std::string_view bytes);

}  // namespace vuro
