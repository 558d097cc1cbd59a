/*
 * Opens an agent's folder through the program's own account loader and stores in the Saida either
 * the refusal sentence or the loaded operations.
 */
#include "execucao.hpp"

#include "main/analise/conta.hpp"

namespace vuro::agentes {

void abrir_como_o_programa(Saida& saida, const std::filesystem::path& pasta) {
  ContaOuErro conta = carregar_conta("pasta", pasta.string());
  if (auto* recusa = std::get_if<std::string>(&conta)) {
    saida.recusa_do_programa = *recusa;
  } else {
    saida.no_programa = std::move(std::get<ContaCarregada>(conta).operacoes);
  }
}

}  // namespace vuro::agentes
