#pragma once
// The command-line tool's arguments and output as UTF-8 bytes on every system.
#include <string>
#include <vector>

namespace vuro {

// The program's arguments in UTF-8 (on Windows read from the wide command line: the narrow
// argv is in the system's code page and loses what it cannot show).
std::vector<std::string> argumentos_do_programa(int argc, char** argv);

// Standard output and error carry bytes as written: no "\r\n" for "\n" on Windows, and the
// console told that they are UTF-8.
void preparar_saida();

}  // namespace vuro
