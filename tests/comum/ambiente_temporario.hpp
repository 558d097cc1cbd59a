#pragma once
// Sets (or unsets) one environment variable for the life of the object, then puts it back.
// On Windows the program reads the system's environment block (GetEnvironmentVariableW), so
// that is the one changed there, in UTF-16.
#ifdef _WIN32
#include <windows.h>
#else
#include <stdlib.h>
#endif

#include <optional>
#include <string>

#ifdef _WIN32
#include "plataforma/texto_windows.hpp"
#endif

namespace vuro::teste {

inline std::optional<std::string> ler_variavel(const std::string& nome) {
#ifdef _WIN32
  const std::wstring largo = utf16_de_utf8(nome);
  DWORD n = ::GetEnvironmentVariableW(largo.c_str(), nullptr, 0);
  if (n == 0) {
    if (::GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
    return std::string();
  }
  std::wstring valor(n, L'\0');
  n = ::GetEnvironmentVariableW(largo.c_str(), valor.data(), n);
  valor.resize(n);
  return utf8_de_utf16(valor);
#else
  const char* valor = ::getenv(nome.c_str());
  if (valor == nullptr) return std::nullopt;
  return std::string(valor);
#endif
}

// Sets the variable, or unsets it when `valor` is nothing.
inline void definir_variavel(const std::string& nome, const std::optional<std::string>& valor) {
#ifdef _WIN32
  const std::wstring largo = utf16_de_utf8(nome);
  if (valor) {
    // An empty value must stay set (the program tells it from an unset one).
    const std::wstring texto = utf16_de_utf8(*valor);
    ::SetEnvironmentVariableW(largo.c_str(), texto.c_str());
  } else {
    ::SetEnvironmentVariableW(largo.c_str(), nullptr);
  }
#else
  if (valor)
    ::setenv(nome.c_str(), valor->c_str(), 1);
  else
    ::unsetenv(nome.c_str());
#endif
}

class AmbienteTemporario {
 public:
  AmbienteTemporario(std::string nome, std::optional<std::string> valor)
      : nome_(std::move(nome)), antes_(ler_variavel(nome_)) {
    definir_variavel(nome_, valor);
  }
  ~AmbienteTemporario() { definir_variavel(nome_, antes_); }
  AmbienteTemporario(const AmbienteTemporario&) = delete;
  AmbienteTemporario& operator=(const AmbienteTemporario&) = delete;

 private:
  std::string nome_;
  std::optional<std::string> antes_;
};

}  // namespace vuro::teste
