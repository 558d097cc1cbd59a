#include "main/abertura.hpp"

#include <memory>

#include "plataforma/ambiente.hpp"

namespace vuro {

std::string motivo_do_sistema(int codigo) {
  std::string texto = "o ";
  texto += nome_do_sistema();
  texto += " respondeu com o código " + std::to_string(codigo);
  return texto;
}

Resposta resposta_da_abertura(const Abertura& abertura, const std::optional<FalhaAoAbrir>& falha) {
  if (!falha) return abertura.se_abriu;
  if (auto recusa = resposta_de_recurso_recusado(falha->ao_iniciar)) return *recusa;
  return resposta_texto(abertura.se_falhou + motivo_do_sistema(falha->codigo()));
}

void abrir_pelo_windows(Abertura abertura, std::function<void(const Resposta&)> responder) {
  auto guardada = std::make_shared<const Abertura>(std::move(abertura));
  AoAbrir ao_terminar =
      [guardada, responder = std::move(responder)](const std::optional<FalhaAoAbrir>& falha) {
        responder(resposta_da_abertura(*guardada, falha));
      };
  if (guardada->prefixo) {
    abrir_no_wine(*guardada->prefixo, guardada->alvo, guardada->pasta, std::move(ao_terminar),
                  espera_do_abridor());
  } else {
    abrir_no_sistema(guardada->alvo, guardada->pasta, std::move(ao_terminar), espera_do_abridor());
  }
}

}  // namespace vuro
