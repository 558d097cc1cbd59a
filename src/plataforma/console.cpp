/*
 * Outside Windows, argv already holds the bytes as given, and output needs no setup.
 */
#include "plataforma/console.hpp"

namespace vuro {

std::vector<std::string> argumentos_do_programa(int argc, char** argv) {
  return std::vector<std::string>(argv, argv + argc);
}

void preparar_saida() {}

}  // namespace vuro
