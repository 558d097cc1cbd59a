/*
 * Reads whole files and rewrites them atomically with POSIX calls, keeping the system's
 * description of a failure in `erro` when one is given. ler_arquivo reads in 64 KiB blocks until
 * the end of the file; gravar_arquivo_atomico writes a temporary file beside the target, syncs and
 * closes it, renames it over the target and unlinks it on any failure.
 */
#include "plataforma/arquivos.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <system_error>

namespace vuro {

namespace fs = std::filesystem;

namespace {

std::string descricao(int codigo) { return std::system_category().message(codigo); }

}  // namespace

std::optional<std::string> ler_arquivo(const fs::path& caminho, std::string* erro) {
  int fd = ::open(caminho.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (erro) *erro = descricao(errno);
    return std::nullopt;
  }
  std::string bytes;
  char bloco[1 << 16];
  for (;;) {
    ssize_t n = ::read(fd, bloco, sizeof bloco);
    if (n < 0) {
      // An interrupted read is tried again rather than taken as a failure.
      if (errno == EINTR) continue;
      if (erro) *erro = descricao(errno);
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    bytes.append(bloco, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return bytes;
}

bool gravar_arquivo_atomico(const fs::path& caminho, std::string_view bytes, std::string* erro) {
  static std::atomic<unsigned> sequencia{0};
  fs::path temporario = caminho;
  // The process id and the shared counter keep concurrent writers, in this process or another,
  // apart: a.txt gives a.txt.tmp-<pid>-0, then a.txt.tmp-<pid>-1.
  temporario += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(sequencia++);
  int fd = ::open(temporario.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    if (erro) *erro = descricao(errno);
    return false;
  }
  std::size_t feito = 0;
  while (feito < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + feito, bytes.size() - feito);
    if (n < 0) {
      if (errno == EINTR) continue;
      int codigo = errno;
      ::close(fd);
      ::unlink(temporario.c_str());
      if (erro) *erro = descricao(codigo);
      return false;
    }
    feito += static_cast<std::size_t>(n);
  }
  // Syncing before the rename puts the bytes on disk before the name points at them; errno is kept
  // before unlink can change it.
  if (::fsync(fd) != 0 || ::close(fd) != 0) {
    int codigo = errno;
    ::unlink(temporario.c_str());
    if (erro) *erro = descricao(codigo);
    return false;
  }
  if (::rename(temporario.c_str(), caminho.c_str()) != 0) {
    int codigo = errno;
    ::unlink(temporario.c_str());
    if (erro) *erro = descricao(codigo);
    return false;
  }
  return true;
}

}  // namespace vuro
