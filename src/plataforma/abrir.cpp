#include "plataforma/abrir.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "plataforma/ambiente.hpp"

extern char** environ;

namespace vuro {

namespace {

// What travels back through the pipe: the handler could not be started, or it ended.
enum Relato : int { nao_iniciou = 1, terminou = 2 };

void relatar(int fd, int tipo, int valor) {
  int mensagem[2] = {tipo, valor};
  [[maybe_unused]] auto escrito = ::write(fd, mensagem, sizeof mensagem);
}

int codigo_de_saida(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return 0;
}

std::string programa_de(const char* variavel, const char* padrao) {
  std::string programa = variavel_de_ambiente(variavel).value_or(padrao);
  return programa.empty() ? std::string(padrao) : programa;
}

// Runs `argv` (with `ambiente` as its environment) in `pasta`, waiting up to `espera` for how it
// ended. The handler runs two forks away, watched by a process of its own that reports its exit
// status, so nobody in this program is left to reap it when it outlives the wait.
std::optional<int> executar(std::vector<std::string> argumentos, std::vector<std::string> ambiente,
                            const std::optional<std::filesystem::path>& pasta,
                            std::chrono::milliseconds espera) {
  // Everything the children need is ready before fork: after it only async-signal-safe calls.
  std::vector<char*> argv;
  for (auto& a : argumentos) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (auto& e : ambiente) envp.push_back(e.data());
  envp.push_back(nullptr);
  const std::string pasta_texto = pasta ? pasta->string() : std::string();

  int canal[2];
  if (::pipe2(canal, O_CLOEXEC) != 0) return errno;
  pid_t filho = ::fork();
  if (filho < 0) {
    int erro = errno;
    ::close(canal[0]);
    ::close(canal[1]);
    return erro;
  }
  if (filho == 0) {
    ::close(canal[0]);
    // The watcher is handed to init at once, so this program never waits for it.
    pid_t vigia = ::fork();
    if (vigia != 0) {
      if (vigia < 0) relatar(canal[1], nao_iniciou, errno);
      ::_exit(0);
    }
    ::setsid();
    pid_t abridor = ::fork();
    if (abridor < 0) {
      relatar(canal[1], nao_iniciou, errno);
      ::_exit(0);
    }
    if (abridor == 0) {
      if (!pasta_texto.empty() && ::chdir(pasta_texto.c_str()) != 0) {
        relatar(canal[1], nao_iniciou, errno);
        ::_exit(127);
      }
      ::execvpe(argv[0], argv.data(), envp.data());
      relatar(canal[1], nao_iniciou, errno);
      ::_exit(127);
    }
    int status = 0;
    while (::waitpid(abridor, &status, 0) < 0 && errno == EINTR) {
    }
    relatar(canal[1], terminou, codigo_de_saida(status));
    ::_exit(0);
  }
  ::close(canal[1]);
  while (::waitpid(filho, nullptr, 0) < 0 && errno == EINTR) {
  }

  int mensagem[2] = {0, 0};
  std::size_t lidos = 0;
  const auto limite = std::chrono::steady_clock::now() + espera;
  while (lidos < sizeof mensagem) {
    auto resta = std::chrono::duration_cast<std::chrono::milliseconds>(
        limite - std::chrono::steady_clock::now());
    if (resta.count() <= 0) break;
    pollfd pedido{canal[0], POLLIN, 0};
    int pronto = ::poll(&pedido, 1, static_cast<int>(resta.count()));
    if (pronto < 0 && errno == EINTR) continue;
    if (pronto <= 0) break;
    ssize_t n =
        ::read(canal[0], reinterpret_cast<char*>(mensagem) + lidos, sizeof mensagem - lidos);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    lidos += static_cast<std::size_t>(n);
  }
  ::close(canal[0]);
  // Still running at the end of the wait (the program it opened), or gone without a word: taken
  // as started.
  if (lidos < sizeof mensagem) return std::nullopt;
  if (mensagem[0] == nao_iniciou) return mensagem[1];
  if (mensagem[1] != 0) return mensagem[1];
  return std::nullopt;
}

std::vector<std::string> ambiente_atual() {
  std::vector<std::string> lista;
  for (char** e = environ; e != nullptr && *e != nullptr; ++e) lista.emplace_back(*e);
  return lista;
}

}  // namespace

std::optional<int> abrir_no_sistema(const std::string& alvo,
                                    const std::optional<std::filesystem::path>& pasta,
                                    std::chrono::milliseconds espera) {
  return executar({programa_de("VURO_ABRIDOR", "xdg-open"), alvo}, ambiente_atual(), pasta, espera);
}

std::optional<int> abrir_no_wine(const std::filesystem::path& prefixo, const std::string& alvo,
                                 const std::optional<std::filesystem::path>& pasta,
                                 std::chrono::milliseconds espera) {
  std::vector<std::string> ambiente = ambiente_atual();
  std::erase_if(ambiente, [](const std::string& e) { return e.rfind("WINEPREFIX=", 0) == 0; });
  ambiente.push_back("WINEPREFIX=" + prefixo.string());
  return executar({programa_de("VURO_WINE", "wine"), "start", "/unix", alvo}, std::move(ambiente),
                  pasta, espera);
}

}  // namespace vuro
