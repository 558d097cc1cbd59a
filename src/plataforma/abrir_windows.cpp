#include <windows.h>
// windows.h first: the shell's header needs its types.
#include <shellapi.h>

#include "plataforma/abrir.hpp"
#include "plataforma/ambiente.hpp"
#include "plataforma/caminho.hpp"
#include "plataforma/texto_windows.hpp"

namespace vuro {

namespace {

// Tests name a program of their own in VURO_ABRIDOR; it gets the target as its one argument.
// Like the Linux opener, its exit status is the answer when it ends within `espera`.
std::optional<int> iniciar_abridor(const std::string& programa, const std::string& alvo,
                                   const std::optional<std::filesystem::path>& pasta,
                                   std::chrono::milliseconds espera) {
  std::wstring linha = argumento_entre_aspas(utf16_de_utf8(programa)) + L" " +
                       argumento_entre_aspas(utf16_de_utf8(alvo));
  STARTUPINFOW inicio{};
  inicio.cb = sizeof inicio;
  PROCESS_INFORMATION processo{};
  if (!::CreateProcessW(nullptr, linha.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        pasta ? pasta->c_str() : nullptr, &inicio, &processo)) {
    return static_cast<int>(::GetLastError());
  }
  ::CloseHandle(processo.hThread);
  std::optional<int> falha;
  DWORD codigo = 0;
  if (::WaitForSingleObject(processo.hProcess, static_cast<DWORD>(espera.count())) ==
          WAIT_OBJECT_0 &&
      ::GetExitCodeProcess(processo.hProcess, &codigo) && codigo != 0) {
    falha = static_cast<int>(codigo);
  }
  ::CloseHandle(processo.hProcess);
  return falha;
}

}  // namespace

// The shell answers at once whether it managed; what it started is the user's program, whose
// exit status says nothing about the opening, so `espera` serves the tests' opener alone.
std::optional<int> abrir_no_sistema(const std::string& alvo,
                                    const std::optional<std::filesystem::path>& pasta,
                                    std::chrono::milliseconds espera) {
  if (auto programa = variavel_de_ambiente("VURO_ABRIDOR"); programa && !programa->empty()) {
    return iniciar_abridor(*programa, alvo, pasta, espera);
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
  if (::ShellExecuteExW(&info)) return std::nullopt;
  // ShellExecute's own result code (32 or less) when the shell gave one, else the system's.
  auto codigo = reinterpret_cast<INT_PTR>(info.hInstApp);
  if (codigo > 0 && codigo <= 32) return static_cast<int>(codigo);
  return static_cast<int>(::GetLastError());
}

// No prefix on Windows: a program of one runs on the system itself (prefixo_wine finds none here).
std::optional<int> abrir_no_wine(const std::filesystem::path&, const std::string& alvo,
                                 const std::optional<std::filesystem::path>& pasta,
                                 std::chrono::milliseconds espera) {
  return abrir_no_sistema(alvo, pasta, espera);
}

}  // namespace vuro
