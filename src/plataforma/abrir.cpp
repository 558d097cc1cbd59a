#include "plataforma/abrir.hpp"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "plataforma/ambiente.hpp"
#include "plataforma/filho.hpp"

namespace vuro {

std::optional<int> abrir_no_sistema(const std::string& alvo,
                                    const std::optional<std::filesystem::path>& pasta) {
  std::string programa = variavel_de_ambiente("VURO_ABRIDOR").value_or("xdg-open");
  if (programa.empty()) programa = "xdg-open";
  std::string pasta_texto = pasta ? pasta->string() : std::string();
  // Everything the child needs is ready before fork: after it only async-signal-safe calls.
  char* argv[] = {programa.data(), const_cast<char*>(alvo.c_str()), nullptr};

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
    // The grandchild is handed to init, so nobody has to wait for the handler to end.
    pid_t neto = ::fork();
    if (neto < 0) relatar_e_sair(canal[1], errno);
    if (neto > 0) ::_exit(0);
    ::setsid();
    if (!pasta_texto.empty() && ::chdir(pasta_texto.c_str()) != 0) relatar_e_sair(canal[1], errno);
    ::execvp(argv[0], argv);
    relatar_e_sair(canal[1], errno);
  }
  ::close(canal[1]);
  int status = 0;
  while (::waitpid(filho, &status, 0) < 0 && errno == EINTR) {
  }
  return erro_do_exec(canal[0]);
}

}  // namespace vuro
