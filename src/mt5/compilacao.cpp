/*
 * Finds the MetaEditor beside a data folder's terminal and compiles a source with it. Success
 * counts only when the .ex5 gets a new write time.
 */
#include "mt5/compilacao.hpp"

#include <string>
#include <vector>

#include "mt5/status.hpp"
#include "plataforma/processo.hpp"
#include "plataforma/relogio.hpp"

namespace vuro {

namespace fs = std::filesystem;

std::optional<fs::path> achar_metaeditor(const fs::path& pasta_dados) {
  auto terminal = achar_terminal64(pasta_dados);
  if (!terminal) return std::nullopt;
  fs::path metaeditor = terminal->parent_path() / "metaeditor64.exe";
  std::error_code erro;
  if (!fs::is_regular_file(metaeditor, erro)) return std::nullopt;
  return metaeditor;
}

bool compilar_com_metaeditor(const fs::path& metaeditor, const fs::path& fonte) {
  fs::path compilado = fonte;
  compilado.replace_extension(".ex5");
  // An older compiled file may stand there already: only a new one counts.
  const auto antes = escrita_em_tempo_de_arquivo(compilado);
  // The source is passed as the path the MetaEditor itself sees it under.
  auto execucao = execucao_de_programa_do_windows(
      metaeditor, {"/compile:" + caminho_visto_pelo_programa(metaeditor, fonte)});
  if (!execucao) return false;
  FimDaExecucao fim = executar_e_esperar(*execucao);
  if (fim.erro_ao_iniciar || fim.estourou) return false;
  std::error_code erro;
  if (!fs::is_regular_file(compilado, erro)) return false;
  const auto depois = escrita_em_tempo_de_arquivo(compilado);
  // A failed start or a timeout has already returned false. Here the .ex5 must have a readable
  // time that differs from any earlier one.
  return depois && (!antes || *depois != *antes);
}

}  // namespace vuro
