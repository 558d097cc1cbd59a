#include <windows.h>
// windows.h first: the shell's headers need its types.
#include <knownfolders.h>
#include <shlobj.h>

#include "plataforma/ambiente.hpp"
#include "plataforma/caminho.hpp"
#include "plataforma/texto_windows.hpp"

namespace vuro {

std::optional<std::string> variavel_de_ambiente(const std::string& nome) {
  const std::wstring nome_largo = utf16_de_utf8(nome);
  std::wstring valor(64, L'\0');
  for (;;) {
    ::SetLastError(ERROR_SUCCESS);
    DWORD n = ::GetEnvironmentVariableW(nome_largo.c_str(), valor.data(),
                                        static_cast<DWORD>(valor.size()));
    if (n == 0) {
      if (::GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
      return std::string();
    }
    // Too small: n is the size needed, terminator included.
    if (n >= valor.size()) {
      valor.resize(n);
      continue;
    }
    valor.resize(n);
    return utf8_de_utf16(valor);
  }
}

namespace {

std::optional<std::string> documentos_do_sistema() {
  PWSTR caminho = nullptr;
  HRESULT resultado = ::SHGetKnownFolderPath(FOLDERID_Documents, 0, nullptr, &caminho);
  std::optional<std::string> texto;
  if (SUCCEEDED(resultado) && caminho != nullptr && caminho[0] != L'\0') {
    texto = utf8_de_utf16(caminho);
  }
  ::CoTaskMemFree(caminho);
  return texto;
}

}  // namespace

std::optional<std::string> pasta_do_ambiente(Pasta pasta) {
  auto valor = variavel_de_ambiente(std::string(nome_da_pasta(pasta)));
  if (valor && !valor->empty()) return valor;
  // Documents is no variable on Windows but a known folder; the variable, when set, lets the
  // tests point it elsewhere as they do on Linux.
  if (pasta == Pasta::documentos) return documentos_do_sistema();
  return std::nullopt;
}

std::vector<std::filesystem::path> raizes_das_unidades() {
  if (auto raizes = unidades_dos_testes()) return *raizes;
  std::vector<std::filesystem::path> raizes;
  for (wchar_t letra = L'C'; letra <= L'H'; ++letra) {
    raizes.emplace_back(std::wstring{letra, L':', L'\\'});
  }
  return raizes;
}

std::vector<std::filesystem::path> unidades_do_windows() {
  return raizes_das_unidades();
}

// Windows has no trees of the kind: its views of processes are no folders.
bool eh_pasta_virtual_do_sistema(const std::filesystem::path&) {
  return false;
}

std::vector<std::filesystem::path> pastas_temporarias_do_sistema() {
  return {};
}

std::string_view nome_do_sistema() {
  return "Windows";
}

}  // namespace vuro
