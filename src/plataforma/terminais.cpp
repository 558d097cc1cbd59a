/*
 * Lists, on Linux, the windows a test describes followed by the current user's running terminal
 * processes. The test windows come from a file of tab-separated lines named by
 * VURO_JANELAS_ABERTAS. The terminals come from walking /proc in pid order and keeping processes
 * owned by this user whose command line's first word names terminal64.exe or terminal.exe. That
 * word then becomes a local path: a Windows drive path goes through the Wine prefix read from the
 * process's own environment, and a relative path is resolved against the process's working folder.
 */
#include "plataforma/terminais.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <optional>
#include <string_view>

#include "plataforma/ambiente.hpp"
#include "plataforma/arquivo_inteiro.hpp"
#include "plataforma/wine.hpp"

namespace vuro {

namespace fs = std::filesystem;

namespace {

// An unset or empty variable gives no windows, and a file that cannot be opened also gives none
// because the first getline fails.
std::vector<JanelaAberta> janelas_do_teste() {
  std::vector<JanelaAberta> janelas;
  auto arquivo = variavel_de_ambiente("VURO_JANELAS_ABERTAS");
  if (!arquivo || arquivo->empty()) return janelas;
  std::ifstream entrada(*arquivo, std::ios::binary);
  std::string linha;
  while (std::getline(entrada, linha)) {
    // Drops a trailing CR so that files written with CRLF line ends parse the same as LF ones.
    if (!linha.empty() && linha.back() == '\r') linha.pop_back();
    auto tab = linha.find('\t');
    // Skips a line with no tab, an empty program (tab at 0) or an empty title (tab last); only the
    // first tab splits, so "a\tb\tc" gives program "a" and title "b\tc".
    if (tab == std::string::npos || tab == 0 || tab + 1 == linha.size()) continue;
    janelas.push_back({fs::path(linha.substr(0, tab)), linha.substr(tab + 1)});
  }
  return janelas;
}

// The NUL-separated items of a /proc file (cmdline, environ).
std::vector<std::string_view> itens(std::string_view texto) {
  std::vector<std::string_view> lista;
  std::size_t inicio = 0;
  // A final NUL ends the last item without adding an empty one, so "a\0b\0" gives {"a","b"}, while
  // "a\0\0b" keeps the empty middle item: {"a","","b"}.
  while (inicio < texto.size()) {
    std::size_t fim = texto.find('\0', inicio);
    if (fim == std::string_view::npos) fim = texto.size();
    lista.push_back(texto.substr(inicio, fim - inicio));
    inicio = fim + 1;
  }
  return lista;
}

// Takes the last component after either kind of slash and lowercases it as ASCII, so "C:\Program
// Files\MT5\Terminal64.EXE" matches.
bool eh_programa_de_terminal(std::string_view argumento) {
  std::size_t barra = argumento.find_last_of("/\\");
  std::string_view nome = barra == std::string_view::npos ? argumento : argumento.substr(barra + 1);
  std::string baixo(nome);
  for (char& c : baixo) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  }
  return baixo == "terminal64.exe" || baixo == "terminal.exe";
}

// Needs a letter, a colon and then a slash of either kind; OR-ing 0x20 lowercases an ASCII letter,
// so "C:x" and "\\server\x" are not drive paths here.
bool eh_caminho_windows(std::string_view texto) {
  return texto.size() >= 3 && ((texto[0] | 0x20) >= 'a' && (texto[0] | 0x20) <= 'z') &&
         texto[1] == ':' && (texto[2] == '\\' || texto[2] == '/');
}

// Returns the first "NAME=value" item whose value is not empty; the '=' test right after the name
// keeps "HOMEX=1" from matching "HOME".
std::optional<std::string> variavel_do_processo(std::string_view environ, std::string_view nome) {
  for (std::string_view item : itens(environ)) {
    if (item.size() > nome.size() && item.substr(0, nome.size()) == nome &&
        item[nome.size()] == '=') {
      std::string valor(item.substr(nome.size() + 1));
      if (!valor.empty()) return valor;
    }
  }
  return std::nullopt;
}

// The program a process runs as a path of this computer, or nothing.
std::optional<fs::path> programa_do_processo(const fs::path& processo, std::string_view argumento) {
  fs::path programa;
  if (eh_caminho_windows(argumento)) {
    // Wine shows the Windows path; the prefix is the one the process was started in.
    std::string environ = ler_arquivo_inteiro(processo / "environ").value_or("");
    auto prefixo = variavel_do_processo(environ, "WINEPREFIX");
    if (!prefixo) {
      auto casa = variavel_do_processo(environ, "HOME");
      // When the process has no HOME, this program's own HOME stands in for it.
      if (!casa) casa = variavel_de_ambiente("HOME");
      if (!casa || casa->empty()) return std::nullopt;
      prefixo = *casa + "/.wine";
    }
    auto mapeado = caminho_no_prefixo(fs::path(*prefixo), argumento);
    if (!mapeado) return std::nullopt;
    programa = *mapeado;
  } else {
    programa = fs::path(std::string(argumento));
    // A relative program is joined to the process's current folder, read through its /proc cwd
    // link; if that link cannot be read, the process is dropped.
    if (programa.is_relative()) {
      std::error_code erro;
      fs::path pasta = fs::read_symlink(processo / "cwd", erro);
      if (erro) return std::nullopt;
      programa = pasta / programa;
    }
  }
  std::error_code erro;
  // When resolving fails, the unresolved path is kept, so the terminal is still listed.
  fs::path real = fs::weakly_canonical(programa, erro);
  return erro ? programa : real;
}

std::vector<JanelaAberta> terminais_em_execucao() {
  std::vector<JanelaAberta> terminais;
  std::vector<std::pair<long, fs::path>> processos;
  std::error_code erro;
  fs::directory_iterator it("/proc", erro);
  for (; !erro && it != fs::directory_iterator(); it.increment(erro)) {
    const std::string nome = it->path().filename().string();
    long pid = 0;
    // Only entries whose whole name is a decimal number are processes; "self" or "12a" fail the
    // full-length check.
    auto [fim, falha] = std::from_chars(nome.data(), nome.data() + nome.size(), pid);
    if (falha != std::errc() || fim != nome.data() + nome.size()) continue;
    processos.emplace_back(pid, it->path());
  }
  // Directory order is unspecified, so sorting the pairs by pid gives the pid order that callers
  // see.
  std::sort(processos.begin(), processos.end());
  const uid_t eu = ::getuid();
  for (const auto& [pid, processo] : processos) {
    // Another user's terminal is not this user's platform, and its environment is not readable.
    struct stat estado {};
    // The /proc/<pid> entry's owner must be this user's uid; an entry that vanished between
    // listing and stat also fails and is skipped.
    if (::stat(processo.c_str(), &estado) != 0 || estado.st_uid != eu) continue;
    // The program is the command line's first word (Wine shows the Windows program there); a
    // later word naming a terminal is only an argument: an opener, an editor, a search.
    auto linha = ler_arquivo_inteiro(processo / "cmdline");
    if (!linha) continue;
    auto palavras = itens(*linha);
    if (palavras.empty() || !eh_programa_de_terminal(palavras.front())) continue;
    if (auto programa = programa_do_processo(processo, palavras.front())) {
      // A process entry has an empty title and is flagged as found among processes.
      terminais.push_back({std::move(*programa), {}, true});
    }
  }
  return terminais;
}

}  // namespace

// Test windows come first and the terminals are appended after them.
std::vector<JanelaAberta> listar_janelas_abertas() {
  std::vector<JanelaAberta> janelas = janelas_do_teste();
  for (auto& terminal : terminais_em_execucao()) janelas.push_back(std::move(terminal));
  return janelas;
}

}  // namespace vuro
