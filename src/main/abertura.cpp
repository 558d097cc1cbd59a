/*
 * Starts an opening and turns its outcome into the call's answer. abrir_pelo_windows holds the
 * Abertura in shared ownership so the completion callback can read it after the function returns,
 * and it picks the Wine or the system opener by whether a prefix is set. The callback hands the
 * outcome to resposta_da_abertura, which checks success first, then a refused resource, then the
 * Wine explanation, then the system's code.
 */
#include "main/abertura.hpp"

#include <filesystem>
#include <memory>

#include "plataforma/ambiente.hpp"
#include "plataforma/caminho.hpp"
#include "plataforma/erros_do_sistema.hpp"

namespace vuro {

std::string motivo_do_sistema(int codigo) {
  std::string texto = "o ";
  texto += nome_do_sistema();
  texto += " respondeu com o código " + std::to_string(codigo);
  return texto;
}

namespace {

constexpr std::string_view DICA_DO_PREFIXO =
    "Se você usa um programa como Bottles ou PlayOnLinux para esse prefixo, abra por ele: ele sabe "
    "com qual Wine o prefixo funciona.";

// Under Wine the system's code says little: what was run, in which prefix, and what to try.
std::string motivo_no_wine(const Abertura& abertura, const FalhaAoAbrir& falha) {
  // Called only with a prefix set. Three cases: Wine could not start because a file was missing
  // and its path is absent; it could not start for another reason; or it ran and exited with a
  // code.
  const std::string wine = wine_do_abridor();
  const std::string prefixo = texto_do_caminho(*abertura.prefixo);
  std::error_code erro;
  if (falha.ao_iniciar == std::errc::no_such_file_or_directory &&
      !std::filesystem::exists(wine, erro)) {
    return "não encontrei o Wine (" + wine +
           ") neste computador, e é ele quem abre os programas "
           "do prefixo " +
           prefixo + ". Instale o Wine e tente de novo. " + std::string(DICA_DO_PREFIXO);
  }
  if (falha.ao_iniciar) {
    return "não consegui rodar o Wine (" + wine + ") no prefixo " + prefixo + ": " +
           motivo_do_erro(falha.ao_iniciar) + ". " + std::string(DICA_DO_PREFIXO);
  }
  return "rodei " + wine + " start /unix " + abertura.alvo + " no prefixo " + prefixo +
         ", e o Wine respondeu com o código " + std::to_string(falha.saida) + ". " +
         std::string(DICA_DO_PREFIXO) +
         " Senão, confira se o prefixo abre com esse Wine (rodando nele o winecfg, por exemplo).";
}

}  // namespace

Resposta resposta_da_abertura(const Abertura& abertura, const std::optional<FalhaAoAbrir>& falha) {
  if (!falha) return abertura.se_abriu;
  // Checked before the prefix, so a refused resource overrides both failure texts.
  if (auto recusa = resposta_de_recurso_recusado(falha->ao_iniciar)) return *recusa;
  if (abertura.prefixo)
    return resposta_texto(abertura.se_falhou + motivo_no_wine(abertura, *falha));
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
