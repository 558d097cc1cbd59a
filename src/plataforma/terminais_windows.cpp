/*
 * Lists the visible, titled top-level windows on Windows with the program file of each window's
 * process, unless a test has described the windows. EnumWindows calls visitar once per window and
 * passes the result vector through the LPARAM. Windows that are hidden or untitled, or whose
 * process cannot be opened, are left out.
 */
#include <windows.h>

#include "plataforma/terminais.hpp"
#include "plataforma/texto_windows.hpp"

namespace vuro {

namespace {

// The program file of the window's process, or nothing when the process cannot be asked.
std::optional<std::filesystem::path> programa_da_janela(HWND janela) {
  DWORD pid = 0;
  ::GetWindowThreadProcessId(janela, &pid);
  // The pid stays 0 when the window cannot be asked for its thread.
  if (pid == 0) return std::nullopt;
  HANDLE processo = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
  if (processo == nullptr) return std::nullopt;
  wchar_t caminho[MAX_PATH] = {};
  // tamanho goes in as the buffer size in characters and comes back as the count written, without
  // the terminator; a longer path fails the call and the window is skipped.
  DWORD tamanho = MAX_PATH;
  const bool lido = ::QueryFullProcessImageNameW(processo, 0, caminho, &tamanho) != 0;
  ::CloseHandle(processo);
  if (!lido || tamanho == 0) return std::nullopt;
  return std::filesystem::path(std::wstring(caminho, tamanho));
}

BOOL CALLBACK visitar(HWND janela, LPARAM dados) {
  auto& janelas = *reinterpret_cast<std::vector<JanelaAberta>*>(dados);
  if (!::IsWindowVisible(janela)) return TRUE;
  int comprimento = ::GetWindowTextLengthW(janela);
  if (comprimento <= 0) return TRUE;
  // One extra character holds the terminator that GetWindowTextW writes.
  std::wstring titulo(static_cast<std::size_t>(comprimento) + 1, L'\0');
  int lidos = ::GetWindowTextW(janela, titulo.data(), comprimento + 1);
  if (lidos <= 0) return TRUE;
  // Trims to what was actually read, which can be shorter if the title changed between the two
  // calls.
  titulo.resize(static_cast<std::size_t>(lidos));
  auto programa = programa_da_janela(janela);
  if (!programa) return TRUE;
  janelas.push_back({std::move(*programa), utf8_de_utf16(titulo)});
  // Returning TRUE keeps the enumeration going after every window, kept or skipped.
  return TRUE;
}

}  // namespace

std::vector<JanelaAberta> listar_janelas_abertas() {
  // A test description, even an empty one, replaces real enumeration.
  if (auto descritas = janelas_dos_testes()) return *descritas;
  std::vector<JanelaAberta> janelas;
  ::EnumWindows(&visitar, reinterpret_cast<LPARAM>(&janelas));
  return janelas;
}

}  // namespace vuro
