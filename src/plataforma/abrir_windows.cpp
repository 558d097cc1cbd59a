#include <windows.h>
// windows.h first: the shell's header needs its types.
#include <shellapi.h>

#include <algorithm>
#include <list>
#include <mutex>

#include "plataforma/abrir.hpp"
#include "plataforma/ambiente.hpp"
#include "plataforma/caminho.hpp"
#include "plataforma/texto_windows.hpp"

namespace vuro {

namespace {

// The system's answer in the portable terms the program words a refused resource by; another
// keeps its own code.
std::error_code erro_ao_iniciar(DWORD codigo) {
  switch (codigo) {
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
    case ERROR_COMMITMENT_LIMIT:
      return std::make_error_code(std::errc::not_enough_memory);
    case ERROR_NO_SYSTEM_RESOURCES:
    case ERROR_NOT_ENOUGH_QUOTA:
    case ERROR_MAX_THRDS_REACHED:
      return std::make_error_code(std::errc::resource_unavailable_try_again);
    case ERROR_TOO_MANY_OPEN_FILES:
      return std::make_error_code(std::errc::too_many_files_open);
    default:
      return {static_cast<int>(codigo), std::system_category()};
  }
}

// A tests' opener the system waits for on the program's behalf (a wait registered with its
// thread pool, which waits for many at once on few threads).
struct Espera {
  HANDLE processo = nullptr;
  HANDLE registro = nullptr;
  AoAbrir ao_terminar;
};

struct Esperas {
  std::mutex mutex;
  std::list<Espera> pendentes;
  bool encerradas = false;
};

// Never destroyed: the system's pool may still call back while the program ends.
Esperas& esperas() {
  static Esperas* todas = new Esperas;
  return *todas;
}

VOID CALLBACK ao_fim_do_abridor(PVOID contexto, BOOLEAN tempo_esgotado) {
  Esperas& todas = esperas();
  std::list<Espera> esta;
  {
    std::lock_guard trava(todas.mutex);
    auto it = std::find_if(todas.pendentes.begin(), todas.pendentes.end(),
                           [contexto](const Espera& e) { return &e == contexto; });
    // Taken by the program's end, which waits for this call to return.
    if (it == todas.pendentes.end()) return;
    esta.splice(esta.end(), todas.pendentes, it);
  }
  Espera& espera = esta.front();
  // Inside its own call, this only lets the registration go.
  ::UnregisterWait(espera.registro);
  // Still running at the end of the wait: taken as started.
  std::optional<FalhaAoAbrir> falha;
  DWORD codigo = 0;
  if (!tempo_esgotado && ::GetExitCodeProcess(espera.processo, &codigo) && codigo != 0) {
    falha = FalhaAoAbrir{{}, static_cast<int>(codigo)};
  }
  ::CloseHandle(espera.processo);
  try {
    espera.ao_terminar(falha);
  } catch (...) {
  }
}

// Tests name a program of their own in VURO_ABRIDOR; it gets the target as its one argument.
// Like the Linux opener, its exit status is the answer when it ends within `espera`. It starts
// suspended and runs only once the system watches it.
void iniciar_abridor(const std::string& programa, const std::string& alvo,
                     const std::optional<std::filesystem::path>& pasta,
                     std::chrono::milliseconds espera, AoAbrir ao_terminar) {
  std::wstring linha = argumento_entre_aspas(utf16_de_utf8(programa)) + L" " +
                       argumento_entre_aspas(utf16_de_utf8(alvo));
  std::list<Espera> nova(1);
  STARTUPINFOW inicio{};
  inicio.cb = sizeof inicio;
  PROCESS_INFORMATION processo{};
  if (!::CreateProcessW(nullptr, linha.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr,
                        pasta ? pasta->c_str() : nullptr, &inicio, &processo)) {
    return ao_terminar(FalhaAoAbrir{erro_ao_iniciar(::GetLastError())});
  }
  // Wine runs a Linux program outside its process table and gives no handle to wait on: it has
  // started, and nothing will say how it ends.
  if (processo.hProcess == nullptr) {
    if (processo.hThread != nullptr) ::CloseHandle(processo.hThread);
    return ao_terminar(std::nullopt);
  }
  Espera& esta = nova.front();
  esta.processo = processo.hProcess;
  esta.ao_terminar = std::move(ao_terminar);
  Esperas& todas = esperas();
  std::error_code erro = std::make_error_code(std::errc::resource_unavailable_try_again);
  {
    std::lock_guard trava(todas.mutex);
    if (!todas.encerradas) {
      if (::RegisterWaitForSingleObject(&esta.registro, esta.processo, ao_fim_do_abridor, &esta,
                                        static_cast<ULONG>(espera.count()), WT_EXECUTEONLYONCE)) {
        todas.pendentes.splice(todas.pendentes.end(), nova);
        erro.clear();
      } else {
        erro = erro_ao_iniciar(::GetLastError());
      }
    }
  }
  if (!erro) {
    ::ResumeThread(processo.hThread);
    ::CloseHandle(processo.hThread);
    return;
  }
  // Nobody would hear from it: it does not run.
  ::TerminateProcess(processo.hProcess, 1);
  ::CloseHandle(processo.hThread);
  ::CloseHandle(processo.hProcess);
  esta.ao_terminar(FalhaAoAbrir{erro});
}

}  // namespace

// The shell answers at once whether it managed; what it started is the user's program, whose
// exit status says nothing about the opening, so `espera` serves the tests' opener alone.
void abrir_no_sistema(const std::string& alvo, const std::optional<std::filesystem::path>& pasta,
                      AoAbrir ao_terminar, std::chrono::milliseconds espera) {
  if (auto programa = variavel_de_ambiente("VURO_ABRIDOR"); programa && !programa->empty()) {
    return iniciar_abridor(*programa, alvo, pasta, espera, std::move(ao_terminar));
  }
  const std::wstring alvo_largo = utf16_de_utf8(alvo);
  const std::wstring pasta_larga = pasta ? pasta->native() : std::wstring();
  SHELLEXECUTEINFOW info{};
  info.cbSize = sizeof info;
  // No error box of the shell's own (the page shows the failure), and the call completes
  // before it returns, even when the program ends right after.
  info.fMask = SEE_MASK_FLAG_NO_UI | SEE_MASK_NOASYNC;
  info.lpVerb = L"open";
  info.lpFile = alvo_largo.c_str();
  info.lpDirectory = pasta ? pasta_larga.c_str() : nullptr;
  info.nShow = SW_SHOWNORMAL;
  if (::ShellExecuteExW(&info)) return ao_terminar(std::nullopt);
  // ShellExecute's own result code (32 or less) when the shell gave one, else the system's.
  auto codigo = reinterpret_cast<INT_PTR>(info.hInstApp);
  if (codigo <= 0 || codigo > 32) codigo = static_cast<INT_PTR>(::GetLastError());
  ao_terminar(FalhaAoAbrir{erro_ao_iniciar(static_cast<DWORD>(codigo))});
}

// No prefix on Windows: a program of one runs on the system itself (prefixo_wine finds none here).
void abrir_no_wine(const std::filesystem::path&, const std::string& alvo,
                   const std::optional<std::filesystem::path>& pasta, AoAbrir ao_terminar,
                   std::chrono::milliseconds espera) {
  abrir_no_sistema(alvo, pasta, std::move(ao_terminar), espera);
}

void encerrar_abridores() {
  Esperas& todas = esperas();
  std::list<Espera> largadas;
  {
    std::lock_guard trava(todas.mutex);
    todas.encerradas = true;
    largadas.swap(todas.pendentes);
  }
  // Each waits for its call back, if one runs, to return.
  for (Espera& espera : largadas) {
    ::UnregisterWaitEx(espera.registro, INVALID_HANDLE_VALUE);
    ::CloseHandle(espera.processo);
  }
}

}  // namespace vuro
