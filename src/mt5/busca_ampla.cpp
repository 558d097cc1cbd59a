#include "mt5/busca_ampla.hpp"

#include <algorithm>
#include <array>
#include <set>
#include <string_view>
#include <utility>

#include "decodificacao.hpp"
#include "mt5/descoberta.hpp"
#include "plataforma/ambiente.hpp"
#include "plataforma/wine.hpp"
#include "texto.hpp"

namespace vuro {

namespace fs = std::filesystem;

namespace {

constexpr int PROFUNDIDADE_MAXIMA = 4;

constexpr std::array<std::string_view, 7> PULADAS = {
    "tmp", "temp", "cache", "windows", "$recycle.bin", "node_modules", "system volume information"};

constexpr std::array<Pasta, 5> PASTAS_RAIZES = {Pasta::programas, Pasta::programas_x86,
                                                Pasta::dados_locais, Pasta::dados_do_app,
                                                Pasta::perfil};

bool pular(const fs::path& nome) {
  const std::string& bytes = nome.native();
  // A name that is not valid Unicode reads as an empty text, which is never skipped.
  if (!utf8_e_valido(bytes)) return false;
  std::string baixo = minusculas(bytes);
  return std::find(PULADAS.begin(), PULADAS.end(), baixo) != PULADAS.end();
}

// The program and user folders, then the drives; each group first as this computer has it, then
// as every Wine prefix has it.
std::vector<fs::path> raizes() {
  std::vector<fs::path> lista;
  for (Pasta pasta : PASTAS_RAIZES) {
    if (auto caminho = caminho_da_pasta(pasta)) lista.push_back(*caminho);
  }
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

}  // namespace

std::vector<StatusInstalacao> varrer_computador(const AoAchar& ao_achar,
                                                std::atomic<bool>& cancelada) {
  cancelada = false;
  const std::vector<JanelaTerminal> janelas = listar_terminais_abertos();
  // A stack: the last root pushed (the highest drive) is walked first, depth first. Every
  // folder goes by its real path, so one reached again through a link, a trailing separator or
  // the system's views of running processes is the same folder, examined once.
  std::vector<std::pair<fs::path, int>> pilha;
  for (const fs::path& raiz : raizes()) {
    std::error_code erro;
    fs::path real = fs::canonical(raiz, erro);
    if (!erro) pilha.emplace_back(std::move(real), 0);
  }
  std::set<fs::path> visitadas;
  std::vector<StatusInstalacao> achados;

  while (!pilha.empty()) {
    auto [pasta, profundidade] = std::move(pilha.back());
    pilha.pop_back();
    if (cancelada) break;
    if (profundidade > PROFUNDIDADE_MAXIMA || eh_pasta_virtual_do_sistema(pasta)) continue;
    if (!visitadas.insert(pasta).second) continue;
    if (eh_pasta_mt5(pasta)) {
      // A folder without a UTF-8 name has no text that names it: shown under a replaced name,
      // it would be stored as a folder that does not exist.
      if (utf8_e_valido(pasta.native())) {
        StatusInstalacao status = montar_status_mt5(pasta, janelas);
        ao_achar(status);
        achados.push_back(std::move(status));
      }
      continue;  // a data folder is not entered
    }
    std::error_code erro;
    fs::directory_iterator it(pasta, erro);
    for (; !erro && it != fs::directory_iterator(); it.increment(erro)) {
      std::error_code e;
      if (!it->is_directory(e) || pular(it->path().filename())) continue;
      fs::path filha = it->path();
      if (it->is_symlink(e)) {
        filha = fs::canonical(filha, e);
        if (e) continue;
      }
      pilha.emplace_back(std::move(filha), profundidade + 1);
    }
  }

  ordenar_status_por_nome(achados);
  achados.erase(std::unique(achados.begin(), achados.end(),
                            [](const StatusInstalacao& a, const StatusInstalacao& b) {
                              return a.pasta_dados == b.pasta_dados;
                            }),
                achados.end());
  return achados;
}

}  // namespace vuro
