#include "plataforma/caminho.hpp"
#include "plataforma/texto_windows.hpp"

namespace vuro {

std::filesystem::path caminho_de_texto(std::string_view texto) {
  return std::filesystem::path(utf16_de_utf8(texto));
}

std::string texto_do_caminho(const std::filesystem::path& caminho) {
  return utf8_de_utf16(caminho.native());
}

}  // namespace vuro
