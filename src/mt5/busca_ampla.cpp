#include "mt5/busca_ampla.hpp"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <utility>

#include "mt5/descoberta.hpp"
#include "plataforma/ambiente.hpp"
#include "plataforma/caminho.hpp"
#include "plataforma/wine.hpp"
#include "texto.hpp"

namespace vuro {

namespace fs = std::filesystem;

namespace {

constexpr int PROFUNDIDADE_MAXIMA = 4;

// Passed by wherever they are: the trash of both systems, Linux's own cache, a drive's system
// folder, a program's libraries. A terminal in the trash is no find.
constexpr std::array<std::string_view, 5> PULADAS = {
    "$recycle.bin", "node_modules", "system volume information", ".cache", "trash"};
// Passed by only where they are a Windows drive's own folders: elsewhere (a Linux home's
// ~/Windows or ~/Jogos/cache) they are the user's, and may hold a prefix.
constexpr std::array<std::string_view, 4> PULADAS_NO_WINDOWS = {"tmp", "temp", "cache", "windows"};

constexpr std::array<Pasta, 5> PASTAS_RAIZES = {Pasta::programas, Pasta::programas_x86,
                                                Pasta::dados_locais, Pasta::dados_do_app,
                                                Pasta::perfil};

// Whether a folder (by its real path) lies on a Windows drive: one of this computer's, or a Wine
// prefix's drive_c.
bool numa_unidade_do_windows(const fs::path& pasta, const std::vector<fs::path>& unidades) {
  for (const fs::path& unidade : unidades) {
    if (esta_dentro(pasta, unidade)) return true;
  }
  for (fs::path acima = pasta; acima.has_relative_path(); acima = acima.parent_path()) {
    if (acima.filename() == "drive_c" && eh_prefixo_wine(acima.parent_path())) return true;
  }
  return false;
}

bool pular(const fs::path& pai, const fs::path& nome, const std::vector<fs::path>& unidades) {
  // A name that is not valid Unicode is never skipped: its replacement character matches none.
  std::string baixo = minusculas(texto_do_caminho(nome));
  if (std::find(PULADAS.begin(), PULADAS.end(), baixo) != PULADAS.end()) return true;
  return std::find(PULADAS_NO_WINDOWS.begin(), PULADAS_NO_WINDOWS.end(), baixo) !=
             PULADAS_NO_WINDOWS.end() &&
         numa_unidade_do_windows(pai, unidades);
}

// The program and user folders, then the drives; each group first as this computer has it, then
// as every Wine prefix has it. The home folder, where prefixes lie, goes with the user folders.
std::vector<fs::path> raizes() {
  std::vector<fs::path> lista;
  for (Pasta pasta : PASTAS_RAIZES) {
    if (auto caminho = caminho_da_pasta(pasta)) lista.push_back(*caminho);
  }
  if (auto casa = casa_dos_prefixos()) lista.push_back(*casa);
  for (Pasta pasta : PASTAS_RAIZES) {
    for (auto& caminho : pastas_nos_prefixos(pasta)) lista.push_back(std::move(caminho));
  }
  for (const fs::path& unidade : raizes_das_unidades()) {
    std::error_code erro;
    if (fs::is_directory(unidade, erro)) lista.push_back(unidade);
  }
  for (auto& unidade : unidades_nos_prefixos()) lista.push_back(std::move(unidade));
  return lista;
}

// A prefix met on the way is walked from its own Windows folders and drives, as the prefixes
// known before the search are.
std::vector<fs::path> raizes_do_prefixo(const fs::path& prefixo) {
  std::vector<fs::path> lista;
  for (Pasta pasta : PASTAS_RAIZES) {
    for (auto& caminho : pastas_do_prefixo(prefixo, pasta)) lista.push_back(std::move(caminho));
  }
  for (auto& unidade : unidades_do_prefixo(prefixo)) lista.push_back(std::move(unidade));
  return lista;
}

}  // namespace

std::vector<StatusInstalacao> varrer_computador(const AoAchar& ao_achar,
                                                std::atomic<bool>& cancelada) {
  cancelada = false;
  const std::vector<JanelaTerminal> janelas = listar_terminais_abertos();
  // A stack: the last root pushed (the highest drive) is walked first, depth first. Every
  // folder goes by its real path, so one reached again through a link, a trailing separator or
  // the system's views of running processes is the same folder, examined once.
  std::vector<std::pair<fs::path, int>> pilha;
  auto empilhar_raiz = [&pilha](const fs::path& raiz) {
    std::error_code erro;
    fs::path real = fs::canonical(raiz, erro);
    if (!erro) pilha.emplace_back(std::move(real), 0);
  };
  for (const fs::path& raiz : raizes()) empilhar_raiz(raiz);
  // Wine front-ends keep prefixes deep in hidden folders: the home folder has no depth limit.
  const std::optional<fs::path> casa = casa_dos_prefixos();
  // Linux's own temporary files are passed by where they lie, whatever their name.
  const std::vector<fs::path> temporarias = pastas_temporarias_do_sistema();
  std::vector<fs::path> unidades;
  for (const fs::path& unidade : unidades_do_windows()) {
    std::error_code erro;
    fs::path real = fs::canonical(unidade, erro);
    if (!erro) unidades.push_back(std::move(real));
  }
  // Each folder with the least depth it was examined at: one reached again from a root nearer
  // to it (the roaming folder of a prefix after its drive C:) is looked at again from there.
  std::map<fs::path, int> visitadas;
  std::set<fs::path> achadas;
  std::vector<StatusInstalacao> achados;

  while (!pilha.empty()) {
    auto [pasta, profundidade] = std::move(pilha.back());
    pilha.pop_back();
    if (cancelada) break;
    if (profundidade > PROFUNDIDADE_MAXIMA || eh_pasta_virtual_do_sistema(pasta) ||
        std::find(temporarias.begin(), temporarias.end(), pasta) != temporarias.end()) {
      continue;
    }
    auto [visitada, nova] = visitadas.try_emplace(pasta, profundidade);
    if (!nova) {
      if (visitada->second <= profundidade) continue;
      visitada->second = profundidade;
    }
    if (eh_pasta_mt5(pasta)) {
      // A folder without a UTF-8 name has no text that names it: shown under a replaced name,
      // it would be stored as a folder that does not exist.
      if (caminho_tem_texto(pasta) && achadas.insert(pasta).second) {
        StatusInstalacao status = montar_status_mt5(pasta, janelas);
        ao_achar(status);
        achados.push_back(std::move(status));
      }
      continue;  // a data folder is not entered
    }
    if (eh_prefixo_wine(pasta)) {
      for (const fs::path& raiz : raizes_do_prefixo(pasta)) empilhar_raiz(raiz);
    }
    std::error_code erro;
    fs::directory_iterator it(pasta, erro);
    for (; !erro && it != fs::directory_iterator(); it.increment(erro)) {
      std::error_code e;
      if (!it->is_directory(e) || pular(pasta, it->path().filename(), unidades)) continue;
      fs::path filha = it->path();
      if (it->is_symlink(e)) {
        filha = fs::canonical(filha, e);
        if (e) continue;
      }
      const int funda = casa && esta_dentro(filha, *casa) ? 0 : profundidade + 1;
      pilha.emplace_back(std::move(filha), funda);
    }
  }

  // Each folder was handed on once (`achadas`).
  ordenar_status_por_nome(achados);
  return achados;
}

}  // namespace vuro
