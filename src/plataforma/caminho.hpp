#pragma once
// Paths and the UTF-8 texts the program keeps them as (JSON, list files, the page). Every
// conversion between the two goes through here: on Windows a path is UTF-16 and a narrow text
// given to std::filesystem::path would be read in the system's code page, so "Ação" would name
// another folder.
#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>

namespace vuro {

// The path named by a UTF-8 text. On Windows a byte that is not UTF-8 becomes U+FFFD.
std::filesystem::path caminho_de_texto(std::string_view texto);

// The path as UTF-8 text, as the page and the list files keep it: what is not valid (a lone
// UTF-16 surrogate on Windows, bytes that are not UTF-8 elsewhere) becomes U+FFFD.
std::string texto_do_caminho(const std::filesystem::path& caminho);

// Whether the path has a text that names it exactly, so texto_do_caminho replaced nothing.
bool caminho_tem_texto(const std::filesystem::path& caminho);

// Whether `caminho` is `pasta` or lies under it, component by component (so /home/ana2 is not
// inside /home/ana).
inline bool esta_dentro(const std::filesystem::path& caminho, const std::filesystem::path& pasta) {
  auto par = std::mismatch(pasta.begin(), pasta.end(), caminho.begin(), caminho.end());
  return par.first == pasta.end();
}

}  // namespace vuro
