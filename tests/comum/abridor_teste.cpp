// Stands in for the system's opener in the Windows tests (VURO_ABRIDOR): writes the folder it
// runs in and its one argument, in UTF-8, to the file VURO_REGISTRO_ABRIDOR names, whole; then
// ends with the code VURO_SAIDA_ABRIDOR gives (0 when unset), or sleeps 5 s for "dormir", or
// fails with 4 after 7 s for "lento".
#include <windows.h>
// windows.h first: the shell's header needs its types.
#include <shellapi.h>

#include <cwchar>
#include <string>

#include "plataforma/texto_windows.hpp"

int main() {
  int n = 0;
  LPWSTR* argumentos = ::CommandLineToArgvW(::GetCommandLineW(), &n);
  wchar_t registro[32768] = {};
  if (argumentos == nullptr || n != 2 ||
      ::GetEnvironmentVariableW(L"VURO_REGISTRO_ABRIDOR", registro, 32768) == 0) {
    return 2;
  }
  wchar_t pasta[32768] = {};
  ::GetCurrentDirectoryW(32768, pasta);
  const std::string conteudo =
      vuro::utf8_de_utf16(pasta) + "\n" + vuro::utf8_de_utf16(argumentos[1]);
  const std::wstring temporario = std::wstring(registro) + L".tmp";
  HANDLE h =
      ::CreateFileW(temporario.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return 1;
  DWORD escritos = 0;
  ::WriteFile(h, conteudo.data(), static_cast<DWORD>(conteudo.size()), &escritos, nullptr);
  ::CloseHandle(h);
  if (!::MoveFileExW(temporario.c_str(), registro, MOVEFILE_REPLACE_EXISTING)) return 1;
  wchar_t saida[16] = {};
  ::GetEnvironmentVariableW(L"VURO_SAIDA_ABRIDOR", saida, 16);
  if (std::wstring(saida) == L"dormir") ::Sleep(5000);
  if (std::wstring(saida) == L"lento") {
    ::Sleep(7000);
    return 4;
  }
  return static_cast<int>(std::wcstol(saida, nullptr, 10));
}
