/*
 * The child writes exec's error as the raw bytes of one int and exits with 127; the parent retries
 * interrupted reads and accepts only a whole int.
 */
#include "plataforma/filho.hpp"

#include <unistd.h>

#include <cerrno>

namespace vuro {

void relatar_e_sair(int fd, int erro) {
  [[maybe_unused]] auto escrito = ::write(fd, &erro, sizeof erro);
  ::_exit(127);
}

std::optional<int> erro_do_exec(int fd) {
  int erro = 0;
  ssize_t lidos;
  do {
    lidos = ::read(fd, &erro, sizeof erro);
  } while (lidos < 0 && errno == EINTR);
  ::close(fd);
  if (lidos == static_cast<ssize_t>(sizeof erro)) return erro;
  return std::nullopt;
}

}  // namespace vuro
