/*
 * Runs an outside program to completion with its standard streams on /dev/null, a time limit and a
 * changed environment, and maps paths for programs run under Wine. `executar_e_esperar` finds the
 * program, builds argv and envp before forking, and starts the child in its own process group. A
 * close-on-exec pipe is read by `erro_do_exec` to learn whether exec failed, then `waitpid` is
 * polled every 20 ms until the child exits or the deadline kills its group. `prefixo_wine` finds
 * the Wine prefix that encloses a path, and the other three functions use it to build the wine
 * command, to write a path in drive-letter form, and to map an origin.
 */
#include "plataforma/processo.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "plataforma/ambiente.hpp"
#include "plataforma/filho.hpp"
#include "plataforma/wine.hpp"

// The parent's environment, read by `ambiente_do_filho`.
extern char** environ;

namespace vuro {

namespace fs = std::filesystem;

namespace {

// The program's file: a path as it is, a bare name from PATH (the first executable regular file).
std::optional<std::string> resolver_programa(const fs::path& programa) {
  std::string texto = programa.string();
  if (texto.empty()) return std::nullopt;
  if (texto.find('/') != std::string::npos) return texto;
  // When PATH is unset, a fixed list of system folders is searched.
  std::string caminhos = variavel_de_ambiente("PATH").value_or("/usr/local/bin:/usr/bin:/bin");
  std::size_t inicio = 0;
  // The `<=` lets a trailing colon yield a final empty entry: "/bin:" searches "/bin" and then
  // ".". Once `fim` reaches the end, `inicio` passes the size and the loop stops.
  while (inicio <= caminhos.size()) {
    std::size_t fim = caminhos.find(':', inicio);
    if (fim == std::string::npos) fim = caminhos.size();
    std::string pasta = caminhos.substr(inicio, fim - inicio);
    if (pasta.empty()) pasta = ".";
    std::string candidato = pasta + "/" + texto;
    std::error_code erro;
    if (fs::is_regular_file(candidato, erro) && ::access(candidato.c_str(), X_OK) == 0) {
      return candidato;
    }
    inicio = fim + 1;
  }
  return std::nullopt;
}

// This process's environment with the given variables set or replaced.
std::vector<std::string> ambiente_do_filho(
    const std::vector<std::pair<std::string, std::string>>& trocas) {
  std::vector<std::string> saida;
  for (char** v = environ; v != nullptr && *v != nullptr; ++v) {
    std::string_view linha(*v);
    // A line without '=' is taken whole as its name.
    std::string_view nome = linha.substr(0, linha.find('='));
    bool trocada = false;
    for (const auto& [chave, valor] : trocas) trocada = trocada || nome == chave;
    if (!trocada) saida.emplace_back(linha);
  }
  // Replaced variables are removed above and appended at the end, each written as NAME=value.
  for (const auto& [chave, valor] : trocas) saida.push_back(chave + "=" + valor);
  return saida;
}

}  // namespace

FimDaExecucao executar_e_esperar(const Execucao& execucao) {
  FimDaExecucao fim;
  auto programa = resolver_programa(execucao.programa);
  if (!programa) {
    // A program that cannot be found is reported like a failed exec of a missing file.
    fim.erro_ao_iniciar = ENOENT;
    return fim;
  }
  // Everything the child needs is ready before fork: after it only async-signal-safe calls.
  std::vector<std::string> argumentos;
  // argv[0] is the resolved path, and `execve` below is called with it.
  argumentos.push_back(*programa);
  argumentos.insert(argumentos.end(), execucao.argumentos.begin(), execucao.argumentos.end());
  std::vector<char*> argv;
  for (auto& a : argumentos) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> ambiente = ambiente_do_filho(execucao.ambiente);
  std::vector<char*> envp;
  for (auto& v : ambiente) envp.push_back(v.data());
  envp.push_back(nullptr);

  // Both descriptors are close-on-exec so they do not leak into the program; `dup2` onto 0 to 2
  // gives those copies no such flag.
  int nulo = ::open("/dev/null", O_RDWR | O_CLOEXEC);
  int canal[2];
  if (nulo < 0 || ::pipe2(canal, O_CLOEXEC) != 0) {
    fim.erro_ao_iniciar = errno;
    if (nulo >= 0) ::close(nulo);
    return fim;
  }
  pid_t filho = ::fork();
  if (filho < 0) {
    fim.erro_ao_iniciar = errno;
    ::close(canal[0]);
    ::close(canal[1]);
    ::close(nulo);
    return fim;
  }
  if (filho == 0) {
    // A group of its own, so whatever it starts ends with it when it overstays.
    ::setpgid(0, 0);
    for (int fd = 0; fd < 3; ++fd) {
      if (::dup2(nulo, fd) < 0) relatar_e_sair(canal[1], errno);
    }
    ::execve(argv[0], argv.data(), envp.data());
    // `execve` only returns on failure, and its errno then goes through the pipe.
    relatar_e_sair(canal[1], errno);
  }
  ::close(canal[1]);
  ::close(nulo);
  // The parent's write end is closed first, so the read end reaches end of file once a successful
  // exec closes the child's copy.
  std::optional<int> erro_exec = erro_do_exec(canal[0]);

  // A steady clock keeps the deadline from moving with changes to the wall clock.
  const auto prazo = std::chrono::steady_clock::now() + execucao.limite;
  int status = 0;
  for (;;) {
    // With WNOHANG, 0 means the child is still running; EINTR just retries.
    pid_t r = ::waitpid(filho, &status, WNOHANG);
    if (r == filho) break;
    if (r < 0 && errno != EINTR) return fim;
    if (std::chrono::steady_clock::now() >= prazo) {
      ::kill(-filho, SIGKILL);
      ::kill(filho, SIGKILL);
      // Reaping after the kill keeps the child from being left as a zombie.
      while (::waitpid(filho, &status, 0) < 0 && errno == EINTR) {
      }
      fim.estourou = true;
      return fim;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // Checked only after the child is reaped, so a failed exec never leaves one behind.
  if (erro_exec) {
    fim.erro_ao_iniciar = erro_exec;
    return fim;
  }
  // Only a normal exit sets `codigo`; a death by signal leaves it unset.
  if (WIFEXITED(status)) fim.codigo = WEXITSTATUS(status);
  return fim;
}

// Walks the path one part at a time. A "drive_c" part counts only when the path before it passes
// `eh_prefixo_wine`, and the result is that parent: for /h/.wine/drive_c/a.exe it would be
// /h/.wine.
std::optional<fs::path> prefixo_wine(const fs::path& caminho) {
  // A folder merely named drive_c (~/drive_c/MT5) is no prefix: Wine would make one of its
  // parent.
  fs::path prefixo;
  for (const auto& parte : caminho) {
    if (parte == "drive_c" && !prefixo.empty() && eh_prefixo_wine(prefixo)) return prefixo;
    prefixo /= parte;
  }
  return std::nullopt;
}

// Gives no result for a path outside any prefix. Otherwise "wine" is found through PATH, the
// Windows program is its first argument, and WINEDEBUG=-all is set.
std::optional<Execucao> execucao_de_programa_do_windows(const fs::path& programa,
                                                        std::vector<std::string> argumentos) {
  auto prefixo = prefixo_wine(programa);
  if (!prefixo) return std::nullopt;
  Execucao execucao;
  execucao.programa = "wine";
  execucao.argumentos.push_back(programa.string());
  for (auto& a : argumentos) execucao.argumentos.push_back(std::move(a));
  execucao.ambiente = {{"WINEPREFIX", prefixo->string()}, {"WINEDEBUG", "-all"}};
  return execucao;
}

// With prefix /p, /p/drive_c/a/b becomes C:\a\b and /home/x becomes Z:\home\x. drive_c itself
// becomes "C:", since its relative form "." is skipped.
std::string caminho_visto_pelo_programa(const fs::path& programa, const fs::path& caminho) {
  auto prefixo = prefixo_wine(programa);
  if (!prefixo) return caminho.string();
  // Wine shows its C: drive as the prefix's drive_c and the whole Linux tree as Z:.
  fs::path absoluto = caminho.lexically_normal();
  fs::path unidade_c = (*prefixo / "drive_c").lexically_normal();
  fs::path relativo = absoluto.lexically_relative(unidade_c);
  std::string texto;
  // An empty or ".."-led relative path means the path lies outside drive_c.
  if (!relativo.empty() && *relativo.begin() != "..") {
    texto = "C:";
    for (const auto& parte : relativo) {
      if (parte == ".") continue;
      texto.push_back('\\');
      texto += parte.string();
    }
  } else {
    texto = "Z:";
    for (const auto& parte : absoluto.relative_path()) {
      texto.push_back('\\');
      texto += parte.string();
    }
  }
  return texto;
}

// Outside a prefix, or when `caminho_no_prefixo` gives nothing, `origem` is used as a path
// unchanged.
fs::path caminho_de_origem(const fs::path& pasta_dados, const std::string& origem) {
  auto prefixo = prefixo_wine(pasta_dados);
  if (!prefixo) return fs::path(origem);
  return caminho_no_prefixo(*prefixo, origem).value_or(fs::path(origem));
}

}  // namespace vuro
