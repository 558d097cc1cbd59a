/*
 * Converts between UTF-8 text and Windows' UTF-16 paths, in each direction through the converters
 * in texto_windows.
 */
#include "plataforma/caminho.hpp"
#include "plataforma/texto_windows.hpp"

namespace vuro {

std::filesystem::path caminho_de_texto(std::string_view texto) {
  return std::filesystem::path(utf16_de_utf8(texto));
}

std::string texto_do_caminho(const std::filesystem::path& caminho) {
  return utf8_de_utf16(caminho.native());
}

bool caminho_tem_texto(const std::filesystem::path& caminho) {
  // Only a lone surrogate has no UTF-8.
  const std::wstring& nome = caminho.native();
  for (std::size_t i = 0; i < nome.size(); ++i) {
    const wchar_t c = nome[i];
    // A high surrogate followed by a low one is a valid pair, and both are skipped; any other
    // surrogate, such as 0xDC00 alone or 0xD800 at the end, leaves the name with no exact text.
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < nome.size() && nome[i + 1] >= 0xDC00 &&
        nome[i + 1] <= 0xDFFF) {
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      return false;
    }
  }
  return true;
}

}  // namespace vuro
