/*
 * Takes the arguments from the wide command line, converted to UTF-8, and sets standard output and
 * error to pass bytes unchanged to a console set to UTF-8.
 */
#include <windows.h>
// windows.h first: the shell's header needs its types.
#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

#include <cstdio>

#include "plataforma/console.hpp"
#include "plataforma/texto_windows.hpp"

namespace vuro {

std::vector<std::string> argumentos_do_programa(int argc, char** argv) {
  int n = 0;
  LPWSTR* largos = ::CommandLineToArgvW(::GetCommandLineW(), &n);
  // If the command line cannot be split, the narrow argv is used as it is.
  if (largos == nullptr) return std::vector<std::string>(argv, argv + argc);
  std::vector<std::string> argumentos;
  for (int i = 0; i < n; ++i) argumentos.push_back(utf8_de_utf16(largos[i]));
  ::LocalFree(largos);
  return argumentos;
}

void preparar_saida() {
  ::_setmode(::_fileno(stdout), _O_BINARY);
  ::_setmode(::_fileno(stderr), _O_BINARY);
  ::SetConsoleOutputCP(CP_UTF8);
}

}  // namespace vuro
