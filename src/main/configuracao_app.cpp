#include "main/configuracao_app.hpp"

namespace vuro::app {

namespace {

// No separator is added between host and path, so each path must begin with '/'.
std::string https(std::string_view host, std::string_view caminho) {
  std::string endereco = "https://";
  endereco += host;
  endereco += caminho;
  return endereco;
}

}  // namespace

std::array<std::string, 3> manifestos_de_atualizacao() {
  return {https(enderecos::HOST_CONTEUDO_1, "/cadrix-vuro/update"),
          https(enderecos::HOST_ESTATICO, "/cadrix-vuro/latest.json"),
          https(enderecos::HOST_CONTEUDO_2, "/cadrix-vuro/update")};
}

}  // namespace vuro::app
