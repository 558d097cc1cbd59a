/*
 * Turns a host's raw call into a dispatched command and converts the typed answer back into the ok
 * flag and JSON text the host's callback expects.
 */
#include "main/atendimento.hpp"

namespace vuro {

bool atender_chamada(std::string nome, Json argumentos, std::shared_ptr<Anfitriao> anfitriao,
                     std::function<void(bool ok, std::string json)> responder) {
  // The name is checked first, so an unknown name returns false and `responder` is never called.
  if (achar_comando(nome) == nullptr) return false;
  return despachar_comando(Chamada{std::move(nome), std::move(argumentos), std::move(anfitriao),
                                   [responder = std::move(responder)](const Resposta& resposta) {
                                     // The write result supplies both the ok flag and the text
                                     // passed on.
                                     auto escrita = escrever_resposta(resposta);
                                     responder(escrita.ok, std::move(escrita.json));
                                   }});
}

}  // namespace vuro
