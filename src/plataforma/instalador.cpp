#include "plataforma/instalador.hpp"

#include <unistd.h>

#include <cstdlib>

namespace vuro {

std::optional<std::string> executar_instalador(std::string_view, std::string_view) {
  return std::string(INSTALADOR_SO_NO_WINDOWS);
}

void reiniciar_programa() {
  char programa[] = "/proc/self/exe";
  char* argumentos[] = {programa, nullptr};
  ::execv(programa, argumentos);
  // The update is in place either way; the next start runs it.
  std::_Exit(0);
}

}  // namespace vuro
