#include "mt5/busca_ampla.hpp"

#include <algorithm>
#include <array>
#include <set>
#include <string_view>
#include <utility>

#include "mt5/descoberta.hpp"
#include "plataforma/ambiente.hpp"
#include "plataforma/caminho.hpp"
#include "texto.hpp"

namespace vuro {

namespace fs = std::filesystem;

namespace {

constexpr int PROFUNDIDADE_MAXIMA = 4;

constexpr std::array<std::string_view, 7> PULADAS = {
    "tmp", "temp", "cache", "windows", "$recycle.bin", "node_modules", "system volume information"};

bool pular(const fs::path& nome) {
  // A name that is not valid Unicode is never skipped: its replacement character matches none.
  std::string baixo = minusculas(texto_do_caminho(nome));
  return std::find(PULADAS.begin(), PULADAS.end(), baixo) != PULADAS.end();
}

// The folder as the visited list knows it: a trailing separator is no component, so a root
// given as "X\" is the folder X reached again.
fs::path sem_separador_final(fs::path pasta) {
  while (!pasta.has_filename() && pasta.has_relative_path()) pasta = pasta.parent_path();
  return pasta;
}

std::vector<fs::path> raizes() {
  std::vector<fs::path> lista;
  for (Pasta pasta : {Pasta::programas, Pasta::programas_x86, Pasta::dados_locais,
                      Pasta::dados_do_app, Pasta::perfil}) {
    if (auto caminho = caminho_da_pasta(pasta)) lista.push_back(*caminho);
  }
  for (const fs::path& unidade : raizes_das_unidades()) {
    std::error_code erro;
    if (fs::is_directory(unidade, erro)) lista.push_back(unidade);
  }
  return lista;
}

}  // namespace

std::vector<StatusInstalacao> varrer_computador(const AoAchar& ao_achar,
                                                std::atomic<bool>& cancelada) {
  cancelada = false;
  const std::vector<JanelaTerminal> janelas = listar_terminais_abertos();
  // A stack: the last root pushed (the highest drive) is walked first, depth first.
  std::vector<std::pair<fs::path, int>> pilha;
  for (auto& raiz : raizes()) pilha.emplace_back(std::move(raiz), 0);
  // Component-wise ordering, so the same folder reached again is recognised.
  std::set<fs::path> visitadas;
  std::vector<StatusInstalacao> achados;

  while (!pilha.empty()) {
    auto [pasta, profundidade] = std::move(pilha.back());
    pilha.pop_back();
    if (cancelada) break;
    if (profundidade > PROFUNDIDADE_MAXIMA) continue;
    if (!visitadas.insert(sem_separador_final(pasta)).second) continue;
    if (eh_pasta_mt5(pasta)) {
      StatusInstalacao status = montar_status_mt5(pasta, janelas);
      ao_achar(status);
      achados.push_back(std::move(status));
      continue;  // a data folder is not entered
    }
    std::error_code erro;
    fs::directory_iterator it(pasta, erro);
    for (; !erro && it != fs::directory_iterator(); it.increment(erro)) {
      std::error_code e;
      if (!it->is_directory(e) || pular(it->path().filename())) continue;
      pilha.emplace_back(it->path(), profundidade + 1);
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
