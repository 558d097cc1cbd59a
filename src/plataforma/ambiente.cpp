/*
 * Linux answers to the environment questions: variables come from getenv, and a folder comes first
 * from the variable with its Windows name, then from the XDG variables, then from a place under
 * HOME. An empty variable counts as unset at each step. Drive roots come from VURO_UNIDADES when
 * it is set, else the root folder. The virtual trees and temporary folders are judged by fixed
 * Linux paths.
 */
#include "plataforma/ambiente.hpp"

#include <cstdlib>

namespace vuro {

std::optional<std::string> variavel_de_ambiente(const std::string& nome) {
  const char* valor = std::getenv(nome.c_str());
  if (valor == nullptr) return std::nullopt;
  // The text is copied at once, because getenv's pointer may be overwritten by later changes to
  // the environment.
  return std::string(valor);
}

namespace {

std::optional<std::string> nao_vazia(std::optional<std::string> texto) {
  if (texto && texto->empty()) return std::nullopt;
  return texto;
}

// With HOME=/home/u and ".config" this gives "/home/u/.config". An unset or empty HOME gives
// nothing, not a path under "/".
std::optional<std::string> abaixo_da_casa(std::string_view resto) {
  auto casa = nao_vazia(variavel_de_ambiente("HOME"));
  if (!casa) return std::nullopt;
  return *casa + "/" + std::string(resto);
}

// What a Linux desktop offers in place of each Windows folder.
std::optional<std::string> padrao_linux(Pasta pasta) {
  switch (pasta) {
    case Pasta::dados_do_app:
      if (auto xdg = nao_vazia(variavel_de_ambiente("XDG_CONFIG_HOME"))) return xdg;
      return abaixo_da_casa(".config");
    case Pasta::dados_locais:
      if (auto xdg = nao_vazia(variavel_de_ambiente("XDG_DATA_HOME"))) return xdg;
      return abaixo_da_casa(".local/share");
    case Pasta::perfil:
      return nao_vazia(variavel_de_ambiente("HOME"));
    case Pasta::programas:
      return std::string("/opt");
    case Pasta::programas_x86:
      return std::nullopt;
    case Pasta::documentos:
      if (auto xdg = nao_vazia(variavel_de_ambiente("XDG_DOCUMENTS_DIR"))) return xdg;
      return abaixo_da_casa("Documents");
  }
  // Only a value outside the enumerators gets here.
  return std::nullopt;
}

}  // namespace

std::optional<std::string> pasta_do_ambiente(Pasta pasta) {
  // The Windows name wins: APPDATA=/x gives "/x" even when XDG_CONFIG_HOME is set.
  if (auto valor = nao_vazia(variavel_de_ambiente(std::string(nome_da_pasta(pasta))))) {
    return valor;
  }
  return padrao_linux(pasta);
}

std::vector<std::filesystem::path> raizes_das_unidades() {
  // When VURO_UNIDADES is set but empty, this gives no roots at all, not "/".
  if (auto raizes = unidades_dos_testes()) return *raizes;
  return {std::filesystem::path("/")};
}

std::vector<std::filesystem::path> unidades_do_windows() {
  return unidades_dos_testes().value_or(std::vector<std::filesystem::path>());
}

bool eh_pasta_virtual_do_sistema(const std::filesystem::path& real) {
  if (!real.is_absolute()) return false;
  // The element after the root: for "/proc/1" it is "proc". For "/" alone it is the end, so false.
  auto componente = std::next(real.begin());
  if (componente == real.end()) return false;
  // Only the first component is compared: "/run/user" matches, "/home/run" does not.
  for (const char* virtual_ : {"proc", "sys", "dev", "run"}) {
    if (*componente == virtual_) return true;
  }
  return false;
}

std::vector<std::filesystem::path> pastas_temporarias_do_sistema() {
  std::vector<std::filesystem::path> pastas;
  std::error_code erro;
  const std::filesystem::path daqui = std::filesystem::temp_directory_path(erro);
  for (const std::filesystem::path& pasta :
       {std::filesystem::path("/tmp"), std::filesystem::path("/var/tmp"), daqui}) {
    // A failed temp_directory_path leaves daqui empty, so it is skipped.
    if (pasta.empty()) continue;
    std::filesystem::path real = std::filesystem::canonical(pasta, erro);
    // A folder that does not exist fails canonical and is left out.
    if (!erro) pastas.push_back(std::move(real));
  }
  return pastas;
}

std::string_view nome_do_sistema() {
  return "Linux";
}

}  // namespace vuro
