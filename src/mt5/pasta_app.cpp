#include "mt5/pasta_app.hpp"

#include <system_error>

#include "decodificacao.hpp"
#include "plataforma/ambiente.hpp"

namespace vuro {

std::filesystem::path pasta_do_app() {
  std::filesystem::path base;
  std::optional<std::string> dados = pasta_do_ambiente(Pasta::dados_do_app);
  if (dados && utf8_substituindo(*dados) == *dados) base = *dados;
  std::filesystem::path pasta = base / NOME_PASTA_APP;
  std::error_code ignorado;
  std::filesystem::create_directories(pasta, ignorado);
  return pasta;
}

std::filesystem::path arquivo_do_app(std::string_view nome) {
  return pasta_do_app() / nome;
}

}  // namespace vuro
