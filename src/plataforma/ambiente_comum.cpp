// What the two platforms share of the environment.
#include "plataforma/ambiente.hpp"
#include "plataforma/caminho.hpp"

namespace vuro {

// Nothing when the folder is unknown; otherwise its text becomes a path through caminho_de_texto.
std::optional<std::filesystem::path> caminho_da_pasta(Pasta pasta) {
  auto texto = pasta_do_ambiente(pasta);
  if (!texto) return std::nullopt;
  return caminho_de_texto(*texto);
}

std::optional<std::vector<std::filesystem::path>> unidades_dos_testes() {
  auto lista = variavel_de_ambiente("VURO_UNIDADES");
  if (!lista) return std::nullopt;
  std::vector<std::filesystem::path> raizes;
  std::size_t inicio = 0;
  // The list is split as PATH is, so "/a;;/b" on Windows gives two roots. When the variable is set
  // but empty, the answer is an empty list, not nothing.
  while (inicio <= lista->size()) {
    std::size_t fim = lista->find(SEPARADOR_DE_LISTA, inicio);
    if (fim == std::string::npos) fim = lista->size();
    if (fim > inicio) raizes.push_back(caminho_de_texto(lista->substr(inicio, fim - inicio)));
    inicio = fim + 1;
  }
  return raizes;
}

}  // namespace vuro
