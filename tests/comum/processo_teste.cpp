// A program for the Windows tests of starting programs (processo_windows_test.cpp):
//   gravar <arquivo> <argumentos>...  writes "arg|arg|...|$X|" in UTF-8 and ends with code 3
//   esperar <marca>                  starts "marcar <marca>" and sleeps for 30 s
//   marcar <marca>                   sleeps for 3 s, then creates <marca>
//   /compile:<fonte>.mq5             as a terminal's MetaEditor: writes "EX5" into <fonte>.ex5
#include <windows.h>
// windows.h first: the shell's header needs its types.
#include <shellapi.h>

#include <string>

#include "plataforma/texto_windows.hpp"

namespace {

bool escrever(const wchar_t* arquivo, const std::string& conteudo) {
  HANDLE h = ::CreateFileW(arquivo, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  DWORD escritos = 0;
  ::WriteFile(h, conteudo.data(), static_cast<DWORD>(conteudo.size()), &escritos, nullptr);
  ::CloseHandle(h);
  return true;
}

}  // namespace

int main() {
  int n = 0;
  LPWSTR* argumentos = ::CommandLineToArgvW(::GetCommandLineW(), &n);
  if (argumentos == nullptr || n < 2) return 2;
  const std::wstring primeiro = argumentos[1];
  const std::wstring compilar = L"/compile:";
  if (primeiro.rfind(compilar, 0) == 0 && primeiro.size() > compilar.size() + 4) {
    std::wstring compilado = primeiro.substr(compilar.size());
    compilado.replace(compilado.size() - 4, 4, L".ex5");
    return escrever(compilado.c_str(), "EX5") ? 0 : 1;
  }
  if (n < 3) return 2;
  const std::wstring modo = argumentos[1];
  if (modo == L"gravar") {
    std::string linha;
    for (int i = 3; i < n; ++i) linha += vuro::utf8_de_utf16(argumentos[i]) + "|";
    wchar_t x[4096] = {};
    ::GetEnvironmentVariableW(L"X", x, 4096);
    linha += vuro::utf8_de_utf16(x) + "|";
    return escrever(argumentos[2], linha) ? 3 : 1;
  }
  if (modo == L"esperar") {
    wchar_t proprio[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, proprio, MAX_PATH);
    std::wstring linha = L"\"" + std::wstring(proprio) + L"\" marcar \"" + argumentos[2] + L"\"";
    STARTUPINFOW inicio{};
    inicio.cb = sizeof inicio;
    PROCESS_INFORMATION processo{};
    if (!::CreateProcessW(nullptr, linha.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                          &inicio, &processo)) {
      return 1;
    }
    ::CloseHandle(processo.hThread);
    ::CloseHandle(processo.hProcess);
    ::Sleep(30000);
    return 0;
  }
  if (modo == L"marcar") {
    ::Sleep(3000);
    return escrever(argumentos[2], "") ? 0 : 1;
  }
  return 2;
}
