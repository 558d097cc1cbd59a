#pragma once
// Text of an HTTP answer as a browser would decode it: the charset the server declares, a
// byte-order mark that overrides it, UTF-8 otherwise, damage as U+FFFD.
#include <string>
#include <string_view>

namespace vuro {

// The charset parameter of a Content-Type value, unquoted; empty when there is none.
std::string charset_do_tipo(std::string_view tipo_conteudo);

// The body decoded to UTF-8: a byte-order mark (UTF-8, UTF-16BE, UTF-16LE) decides and is
// removed; otherwise the encoding that `rotulo` names by the web's encoding labels, and UTF-8
// for an empty or unknown label. Never fails.
std::string decodificar_web(std::string_view corpo, std::string_view rotulo);

}  // namespace vuro
