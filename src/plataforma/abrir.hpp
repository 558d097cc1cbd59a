#pragma once
// Hands a file, a folder, a program or a web address to the system's own handler, as a
// double-click would. The target is passed as one argument, never through a shell. Nobody waits
// for a handler on a thread of their own: one watcher hears how every started handler ended and
// answers each, so however many hang, they hold back no other work.
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <system_error>

namespace vuro {

// How long an opener may take to say whether it managed. xdg-open ends once it has handed the
// target over, and fails with its exit status, at times after trying handlers for several
// seconds; without a desktop it runs the program it chose in the foreground, so one still
// running when the wait ends is that program, taken as started.
inline constexpr std::chrono::milliseconds ESPERA_DO_ABRIDOR{30000};

// The wait the program's openers get: ESPERA_DO_ABRIDOR, or the whole seconds VURO_ESPERA_ABRIDOR
// names. Tests whose openers hang on purpose lengthen it, so that on a busy machine a hang stays
// a hang for as long as they look at it.
std::chrono::milliseconds espera_do_abridor();

// Why a target was not opened.
struct FalhaAoAbrir {
  // The handler was not started: the system's error. One for a resource the system refused (a
  // process, memory, a descriptor, the watcher's thread) compares equal to its std::errc.
  std::error_code ao_iniciar;
  // Else it ended with this exit status (128 + the signal's number when a signal ended it).
  int saida = 0;

  int codigo() const { return ao_iniciar ? ao_iniciar.value() : saida; }
};

// Nothing when the handler took the target, else why not.
using AoAbrir = std::function<void(const std::optional<FalhaAoAbrir>&)>;

// Starts the handler (xdg-open, or the program named by VURO_ABRIDOR, which tests point at a
// recorder) with `alvo` as its only argument, in `pasta` when given, and returns at once.
// `ao_terminar` is called once: before this returns when the handler could not be started,
// otherwise on the watcher's thread when the handler has ended or `espera` is over. Throws only
// std::bad_alloc, and then before starting anything and without calling `ao_terminar`.
void abrir_no_sistema(const std::string& alvo, const std::optional<std::filesystem::path>& pasta,
                      AoAbrir ao_terminar, std::chrono::milliseconds espera = ESPERA_DO_ABRIDOR);

// The same inside a Wine prefix: `wine start /unix alvo` with WINEPREFIX set to `prefixo`, so a
// Windows program starts, or a file reaches its Windows handler, in the prefix it belongs to
// (`wine` as wine_do_abridor names it).
void abrir_no_wine(const std::filesystem::path& prefixo, const std::string& alvo,
                   const std::optional<std::filesystem::path>& pasta, AoAbrir ao_terminar,
                   std::chrono::milliseconds espera = ESPERA_DO_ABRIDOR);

// The Wine that abrir_no_wine runs: VURO_WINE when set, else `wine` as the PATH finds it (the
// name alone when it finds none), for the sentence that says what was run.
std::string wine_do_abridor();

// At the program's end: the watcher stops; the handlers still running are left to themselves,
// and those who started them get no answer.
void encerrar_abridores();

}  // namespace vuro
