#include "mt5/descoberta.hpp"

#include <algorithm>
#include <tuple>

#include "decodificacao.hpp"
#include "mt5/listas.hpp"
#include "mt5/monitor.hpp"
#include "mt5/pasta_app.hpp"
#include "plataforma/ambiente.hpp"
#include "plataforma/caminho.hpp"
#include "plataforma/processo.hpp"
#include "plataforma/wine.hpp"

namespace vuro {

namespace fs = std::filesystem;

namespace {

void subpastas(const fs::path& pasta, std::vector<std::string>& saida) {
  std::error_code erro;
  fs::directory_iterator it(pasta, erro);
  for (; !erro && it != fs::directory_iterator(); it.increment(erro)) {
    std::error_code e;
    // A name without a text of its own would be listed as a folder that does not exist.
    if (it->is_directory(e) && caminho_tem_texto(it->path())) {
      saida.push_back(texto_do_caminho(it->path()));
    }
  }
}

bool eh_plataforma(const fs::path& pasta) {
  return eh_pasta_mt5(pasta) || eh_conta_ctrader(pasta);
}

}  // namespace

bool eh_pasta_mt5(const fs::path& pasta) {
  std::error_code erro;
  return fs::is_directory(pasta / "MQL5" / "Experts", erro);
}

bool manter_status(std::string_view pasta, std::string_view origem, bool aberto) {
  if (aberto || origem.empty() || mesmo_caminho(origem, pasta)) return true;
  // A terminal in a Wine prefix names its installation as Windows sees it.
  std::error_code erro;
  return fs::is_directory(caminho_de_origem(caminho_de_texto(pasta), std::string(origem)), erro);
}

std::optional<std::string> achar_proxima_plataforma(std::vector<std::string>::const_iterator& atual,
                                                    std::vector<std::string>::const_iterator fim) {
  while (atual != fim) {
    const std::string& texto = *atual++;
    // A line that is not UTF-8 has no text the page could name it by.
    if (utf8_e_valido(texto) && eh_plataforma(caminho_de_texto(texto))) return texto;
  }
  return std::nullopt;
}

std::vector<StatusInstalacao> descobrir_plataformas(const std::vector<JanelaTerminal>& janelas,
                                                    const std::vector<std::string>& pular) {
  std::vector<std::string> candidatos;
  // The user's own roaming data, then that of every Wine prefix's user.
  std::vector<fs::path> roamings = pastas_nos_prefixos(Pasta::dados_do_app);
  if (auto proprio = caminho_da_pasta(Pasta::dados_do_app))
    roamings.insert(roamings.begin(), *proprio);
  for (const fs::path& roaming : roamings) {
    subpastas(roaming / "MetaQuotes" / "Terminal", candidatos);
    subpastas(roaming / "MetaQuotes" / "Terminals", candidatos);
  }
  for (const auto& janela : janelas) candidatos.push_back(texto_do_caminho(janela.pasta));
  for (auto& extra : ler_extras()) candidatos.push_back(std::move(extra));
  for (const auto& conta : listar_contas_ctrader()) candidatos.push_back(texto_do_caminho(conta));

  std::vector<StatusInstalacao> achados;
  for (const std::string& candidato : candidatos) {
    if (std::any_of(pular.begin(), pular.end(), [&](const std::string& p) {
          return mesmo_caminho(std::string_view(p), candidato);
        })) {
      continue;
    }
    const fs::path pasta = caminho_de_texto(candidato);
    // A folder whose name is not valid UTF-8 has no text that names it: listed under a
    // replaced name, it would be stored as a folder that does not exist.
    if (!utf8_e_valido(candidato) || !eh_plataforma(pasta)) continue;
    const std::string texto = texto_do_caminho(pasta);
    if (std::any_of(achados.begin(), achados.end(),
                    [&](const StatusInstalacao& s) { return s.pasta_dados == texto; })) {
      continue;
    }
    StatusInstalacao status = montar_status(pasta, janelas);
    if (manter_status(candidato, status.origem, status.aberto))
      achados.push_back(std::move(status));
  }
  ordenar_status_por_estado(achados);
  return achados;
}

void ordenar_status_por_estado(std::vector<StatusInstalacao>& lista) {
  std::stable_sort(lista.begin(), lista.end(),
                   [](const StatusInstalacao& a, const StatusInstalacao& b) {
                     return std::tuple(!a.aberto, !a.conectado, !a.ea_instalado, a.dias_sem_uso) <
                            std::tuple(!b.aberto, !b.conectado, !b.ea_instalado, b.dias_sem_uso);
                   });
}

void ordenar_status_por_nome(std::vector<StatusInstalacao>& lista) {
  std::stable_sort(lista.begin(), lista.end(),
                   [](const StatusInstalacao& a, const StatusInstalacao& b) {
                     // std::string compares as unsigned bytes, so accents sort after ASCII.
                     return a.nome < b.nome;
                   });
}

}  // namespace vuro
