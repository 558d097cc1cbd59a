/*
 * Writes a downloaded installer package to a uniquely named file in the temporary folder, starts
 * the system's msiexec on it and ends the process, and restarts the program from its own
 * executable path. On success neither function returns: both end in ExitProcess.
 * executar_instalador returns only to give a reason: an unknown mode, a failed write, or a failed
 * start, which also deletes the written file.
 */
#include <windows.h>

#include <string>

#include "plataforma/arquivo_inteiro.hpp"
#include "plataforma/instalador.hpp"
#include "plataforma/texto_windows.hpp"

namespace vuro {

namespace {

std::wstring pasta_do_sistema() {
  wchar_t pasta[MAX_PATH] = {};
  UINT n = ::GetSystemDirectoryW(pasta, MAX_PATH);
  // GetSystemDirectoryW answers the size it needs, terminator included, when the buffer is short,
  // so n >= MAX_PATH means the name was cut; either failure falls back to the usual folder.
  if (n == 0 || n >= MAX_PATH) return L"C:\\Windows\\System32";
  return std::wstring(pasta, n);
}

std::wstring pasta_temporaria() {
  wchar_t pasta[MAX_PATH + 1] = {};
  DWORD n = ::GetTempPathW(MAX_PATH + 1, pasta);
  // GetTempPathW answers a path ending in a backslash, so the file name below is appended to it
  // directly.
  if (n == 0 || n > MAX_PATH) return L".\\";
  return std::wstring(pasta, n);
}

}  // namespace

std::wstring linha_do_instalador(const std::wstring& msiexec, const std::wstring& pacote_msi) {
  // Paths hold no quote, so quoting them whole is enough.
  return L"\"" + msiexec + L"\" /i \"" + pacote_msi + L"\" /passive";
}

std::optional<std::string> executar_instalador(std::string_view pacote, std::string_view modo) {
  if (modo != "passive") return "modo de instalação desconhecido: " + std::string(modo);
  // Process id and tick count keep two runs apart, e.g. cadrix-vuro-4120-98765432.msi.
  const std::wstring msi = pasta_temporaria() + L"cadrix-vuro-" +
                           std::to_wstring(::GetCurrentProcessId()) + L"-" +
                           std::to_wstring(::GetTickCount64()) + L".msi";
  if (auto erro = gravar_arquivo_atomico(msi, pacote)) {
    return "não consegui gravar o instalador: " + *erro;
  }
  std::wstring linha = linha_do_instalador(pasta_do_sistema() + L"\\msiexec.exe", msi);
  STARTUPINFOW inicio{};
  inicio.cb = sizeof inicio;
  PROCESS_INFORMATION processo{};
  if (!::CreateProcessW(nullptr, linha.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &inicio, &processo)) {
    std::string motivo = descrever_erro_windows(::GetLastError());
    ::DeleteFileW(msi.c_str());
    return "não consegui iniciar o instalador: " + motivo;
  }
  ::CloseHandle(processo.hThread);
  ::CloseHandle(processo.hProcess);
  // The installer replaces this program's files: it must not be running.
  ::ExitProcess(0);
}

void reiniciar_programa() {
  std::wstring programa(MAX_PATH, L'\0');
  for (;;) {
    // When the buffer is too short the name is cut and n equals the buffer's size, so the loop
    // doubles the buffer: a 300-character path gives 260 with the first 260-character buffer, then
    // 300 with a 520 buffer, and the string is cut to 300.
    DWORD n = ::GetModuleFileNameW(nullptr, programa.data(), static_cast<DWORD>(programa.size()));
    if (n == 0) break;
    if (n < programa.size()) {
      programa.resize(n);
      std::wstring linha = L"\"" + programa + L"\"";
      STARTUPINFOW inicio{};
      inicio.cb = sizeof inicio;
      PROCESS_INFORMATION processo{};
      if (::CreateProcessW(programa.c_str(), linha.data(), nullptr, nullptr, FALSE, 0, nullptr,
                           nullptr, &inicio, &processo)) {
        ::CloseHandle(processo.hThread);
        ::CloseHandle(processo.hProcess);
      }
      break;
    }
    programa.resize(programa.size() * 2);
  }
  // The update is in place either way; the next start runs it.
  ::ExitProcess(0);
}

}  // namespace vuro
