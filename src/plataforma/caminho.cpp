/*
 * Where a path is native bytes, text becomes a path unchanged, and only the way back checks that
 * the bytes are UTF-8.
 */
#include "plataforma/caminho.hpp"

#include "decodificacao.hpp"

namespace vuro {

std::filesystem::path caminho_de_texto(std::string_view texto) {
  return std::filesystem::path(texto);
}

std::string texto_do_caminho(const std::filesystem::path& caminho) {
  return utf8_substituindo(caminho.native());
}

bool caminho_tem_texto(const std::filesystem::path& caminho) {
  return utf8_e_valido(caminho.native());
}

}  // namespace vuro
