/*
 * Converts text between UTF-8 and the UTF-16 of the Windows API, quotes one command-line argument,
 * and turns Windows error codes into UTF-8 text. Both conversions call the API twice: first with
 * no buffer to learn the length, then to fill a string of exactly that length.
 */
#include "plataforma/texto_windows.hpp"

#include <windows.h>

#include <string>

namespace vuro {

std::wstring utf16_de_utf8(std::string_view texto) {
  // Empty input returns early because the API fails on a zero length.
  if (texto.empty()) return {};
  // Without MB_ERR_INVALID_CHARS, invalid bytes become U+FFFD.
  int n =
      ::MultiByteToWideChar(CP_UTF8, 0, texto.data(), static_cast<int>(texto.size()), nullptr, 0);
  // n comes from the sizing call, so the second call fills the string exactly.
  std::wstring saida(static_cast<std::size_t>(n), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, texto.data(), static_cast<int>(texto.size()), saida.data(), n);
  return saida;
}

std::string utf8_de_utf16(std::wstring_view texto) {
  if (texto.empty()) return {};
  int n = ::WideCharToMultiByte(CP_UTF8, 0, texto.data(), static_cast<int>(texto.size()), nullptr,
                                0, nullptr, nullptr);
  std::string saida(static_cast<std::size_t>(n), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, texto.data(), static_cast<int>(texto.size()), saida.data(), n,
                        nullptr, nullptr);
  return saida;
}

std::wstring argumento_entre_aspas(std::wstring_view texto) {
  std::wstring saida = L"\"";
  std::size_t barras = 0;
  for (wchar_t c : texto) {
    if (c == L'\\') {
      ++barras;
      continue;
    }
    saida.append(c == L'"' ? barras * 2 + 1 : barras, L'\\');
    barras = 0;
    saida.push_back(c);
  }
  saida.append(barras * 2, L'\\');
  saida.push_back(L'"');
  return saida;
}

std::string descrever_erro_windows(unsigned long codigo) {
  wchar_t* texto = nullptr;
  // With ALLOCATE_BUFFER the system allocates the text and stores its address through the cast
  // pointer, which is why it is freed with LocalFree below.
  DWORD n = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, codigo, 0, reinterpret_cast<wchar_t*>(&texto), 0, nullptr);
  std::wstring descricao = n > 0 && texto ? std::wstring(texto, n) : std::wstring();
  if (texto) ::LocalFree(texto);
  // Strips the line break, spaces and final period that system messages end with.
  while (!descricao.empty() && (descricao.back() == L'\n' || descricao.back() == L'\r' ||
                                descricao.back() == L' ' || descricao.back() == L'.')) {
    descricao.pop_back();
  }
  // A code the system cannot describe becomes "erro <code> do Windows".
  if (descricao.empty()) return "erro " + std::to_string(codigo) + " do Windows";
  return utf8_de_utf16(descricao);
}

}  // namespace vuro
