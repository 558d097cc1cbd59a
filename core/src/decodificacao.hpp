#pragma once
#include <string>
#include <string_view>

namespace vuro {

// How a file's bytes hold text: by its byte-order mark (UTF-16 or UTF-32, which
// `decodificar_texto` reads); without one, as UTF-8, unless NULs and other control bytes fill
// most of the lines of its beginning: UTF-16 or UTF-32 without a mark, a binary file. A NUL in
// a few lines is damage those lines carry, and the NULs that end a file are no part of its text
// (`fim_do_texto`). Only the beginning is looked at: the answer costs nothing on a large file.
enum class FormaDoTexto { utf8, com_marca, nao_e_texto };
FormaDoTexto forma_do_texto(std::string_view bytes);

// Where the text of a file ends: before the NULs that a crash or a power cut leaves in its last
// blocks, and before the line they cut short. The whole text when it does not end in a NUL.
std::size_t fim_do_texto(std::string_view texto);

// Bytes of a loaded file to UTF-8 text by its byte-order mark only: UTF-32LE, UTF-32BE,
// UTF-16LE, UTF-16BE, UTF-8 with or without mark. A UTF-32 mark followed by code points of which
// fewer are characters (NULs aside) than are none is UTF-16 beginning with a NUL, or no mark.
// Damage becomes U+FFFD; never fails.
std::string decodificar_texto(std::string_view bytes);

// UTF-8 with each maximal invalid subpart replaced by one U+FFFD; no mark test.
std::string utf8_substituindo(std::string_view bytes);
// True when the bytes are well-formed UTF-8 throughout (`utf8_substituindo` would change nothing).
bool utf8_e_valido(std::string_view bytes);

}  // namespace vuro
