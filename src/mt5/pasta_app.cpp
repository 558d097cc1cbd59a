/*
 * Finds and prepares the app data folder, builds the user messages for files there that could not
 * be written or read, and holds the small path and text rules shared by the platform lists.
 * pasta_do_app runs on each call: it creates the folder, then checks for the `.migrado` marker.
 * Without the marker, it copies the older folder's files into a folder that is still empty and
 * then writes the marker. Both message builders call pasta_do_app to name the folder, so they can
 * create it too.
 */
#include "mt5/pasta_app.hpp"

#include <system_error>

#include "decodificacao.hpp"
#include "plataforma/ambiente.hpp"
#include "plataforma/arquivo_inteiro.hpp"
#include "plataforma/caminho.hpp"
#include "plataforma/erros_do_sistema.hpp"
#include "texto.hpp"

namespace vuro {

namespace fs = std::filesystem;

namespace {

constexpr const char* NOME_PASTA = "CadrixMonitor";
constexpr const char* MARCADOR = ".migrado";

// An unreadable folder counts as empty, and so does one whose listing fails partway through.
bool vazia_exceto_marcador(const fs::path& pasta) {
  std::error_code erro;
  fs::directory_iterator it(pasta, erro);
  if (erro) return true;
  for (; it != fs::directory_iterator(); it.increment(erro)) {
    if (erro) break;
    if (it->path().filename() != MARCADOR) return false;
  }
  return true;
}

// Copies only regular files at the top level; subfolders are not carried over.
void copiar_local_antigo(const fs::path& pasta) {
  auto perfil = pasta_do_ambiente(Pasta::perfil);
  if (!perfil) return;
  // The older location is the user profile's AppData/Roaming/CadrixMonitor, built by hand rather
  // than taken from the app-data lookup.
  fs::path antiga = caminho_de_texto(*perfil) / "AppData" / "Roaming" / NOME_PASTA;
  // Component-wise comparison: the older location may be the very same folder.
  if (antiga.lexically_normal() == pasta.lexically_normal()) return;
  std::error_code erro;
  if (!fs::is_directory(antiga, erro) || vazia_exceto_marcador(antiga)) return;
  fs::directory_iterator it(antiga, erro);
  if (erro) return;
  for (; it != fs::directory_iterator(); it.increment(erro)) {
    if (erro) break;
    std::error_code e;
    if (!it->is_regular_file(e)) continue;
    fs::path destino = pasta / it->path().filename();
    // symlink_status makes even a dangling link count as present, so nothing already at the
    // destination is overwritten.
    if (fs::exists(fs::symlink_status(destino, e))) continue;
    fs::copy_file(it->path(), destino, fs::copy_options::skip_existing, e);
  }
}

}  // namespace

fs::path pasta_do_app() {
  auto base = pasta_do_ambiente(Pasta::dados_do_app);
  // With no app-data base, the folder is "CadrixMonitor" relative to the current directory.
  fs::path pasta = base ? caminho_de_texto(*base) / NOME_PASTA : fs::path(NOME_PASTA);
  std::error_code erro;
  fs::create_directories(pasta, erro);
  // The marker is written even when nothing was copied, so the carry-over is tried once. If the
  // marker cannot be written, the next call tries again.
  if (fs::exists(fs::symlink_status(pasta / MARCADOR, erro))) return pasta;
  // Only a folder still empty apart from the marker receives the older files, so a folder in use
  // never gets them mixed in.
  if (vazia_exceto_marcador(pasta)) copiar_local_antigo(pasta);
  gravar_arquivo_atomico(pasta / MARCADOR, "1");
  return pasta;
}

fs::path arquivo_do_app(std::string_view nome) {
  return pasta_do_app() / caminho_de_texto(nome);
}

std::string pasta_do_app_nao_gravou(std::error_code erro) {
  const std::string onde =
      "na pasta de configurações do CADRIX Vuro (" + texto_do_caminho(pasta_do_app()) + ")";
  if (permissao_recusada(erro)) {
    return "o " + std::string(nome_do_sistema()) + " não deixou gravar " + onde +
           ", porque o seu usuário não tem permissão para mudar essa pasta — ela fica assim "
           "quando o programa é aberto uma vez como administrador. Dê ao seu usuário permissão "
           "para gravar nela e tente de novo.";
  }
  return "não consegui gravar " + onde + ": " + motivo_do_erro(erro) + ".";
}

std::string lista_do_app_nao_lida(std::string_view nome, std::error_code erro) {
  const std::string qual = "a lista " + std::string(nome) +
                           " na pasta de configurações do CADRIX Vuro (" +
                           texto_do_caminho(pasta_do_app()) + ")";
  if (permissao_recusada(erro)) {
    return "o " + std::string(nome_do_sistema()) + " não deixou ler " + qual +
           ", porque o seu usuário não tem permissão para ler esse arquivo — ele fica assim "
           "quando o programa é aberto uma vez como administrador. Dê ao seu usuário permissão "
           "para ler e gravar esse arquivo e tente de novo.";
  }
  return "não consegui ler " + qual + ": " + motivo_do_erro(erro, AlvoDoErro::arquivo) + ".";
}

// For example, "C:\MT5\" and "c:\mt5" match. "\" alone becomes empty after the trailing
// backslashes are stripped, so it matches nothing.
bool mesmo_caminho(std::string_view a, std::string_view b) {
  auto sem_barras = [](std::string_view s) {
    while (!s.empty() && s.back() == '\\') s.remove_suffix(1);
    return s;
  };
  a = sem_barras(a);
  b = sem_barras(b);
  if (a.empty()) return false;
  // Bytes that are no UTF-8 (a Linux folder's name may hold them) have no case to fold: lowered,
  // they would read as U+FFFD, and two folders as one.
  if (!utf8_e_valido(a) || !utf8_e_valido(b)) return a == b;
  return minusculas(a) == minusculas(b);
}

bool mesmo_caminho(const fs::path& a, const fs::path& b) {
  return mesmo_caminho(std::string_view(texto_do_caminho(a)),
                       std::string_view(texto_do_caminho(b)));
}

// ler_ponto gives each code point's value and byte length. A matched code point of any length
// becomes a single byte: ("a\tb", '\t', '\n') gives "a b".
std::string trocar_por_espaco(std::string_view texto, char32_t a, char32_t b) {
  std::string saida;
  saida.reserve(texto.size());
  for (std::size_t i = 0; i < texto.size();) {
    PontoDeCodigo p = ler_ponto(texto, i);
    if (p.valor == a || p.valor == b) {
      saida.push_back(' ');
    } else {
      saida.append(texto.substr(i, p.tamanho));
    }
    i += p.tamanho;
  }
  return saida;
}

bool quebra_linha_de_lista(std::string_view texto) {
  return texto.find_first_of("\r\n\t") != std::string_view::npos;
}

bool tem_nul(std::string_view texto) {
  return texto.find('\0') != std::string_view::npos;
}

}  // namespace vuro
