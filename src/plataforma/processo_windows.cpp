#include <windows.h>

#include <algorithm>

#include "plataforma/caminho.hpp"
#include "plataforma/processo.hpp"
#include "plataforma/texto_windows.hpp"

namespace vuro {

namespace fs = std::filesystem;

namespace {

bool mesmo_nome(std::wstring_view a, std::wstring_view b) {
  return ::CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(),
                                static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

// This process's environment with the given variables set or replaced, as the block
// CreateProcessW takes (names are compared without case, as Windows does).
std::wstring bloco_de_ambiente(const std::vector<std::pair<std::string, std::string>>& trocas) {
  std::vector<std::pair<std::wstring, std::wstring>> largas;
  for (const auto& [chave, valor] : trocas) {
    largas.emplace_back(utf16_de_utf8(chave), utf16_de_utf8(valor));
  }
  std::wstring bloco;
  wchar_t* atual = ::GetEnvironmentStringsW();
  for (const wchar_t* v = atual; v != nullptr && *v != L'\0'; v += wcslen(v) + 1) {
    std::wstring_view linha(v);
    // Names of the drives' folders ("=C:=C:\x") begin with '='.
    std::wstring_view nome = linha.substr(0, linha.find(L'=', 1));
    const bool trocada = std::any_of(largas.begin(), largas.end(),
                                     [&](const auto& par) { return mesmo_nome(nome, par.first); });
    if (!trocada) bloco.append(linha).push_back(L'\0');
  }
  if (atual) ::FreeEnvironmentStringsW(atual);
  for (const auto& [chave, valor] : largas) bloco.append(chave + L"=" + valor).push_back(L'\0');
  bloco.push_back(L'\0');
  return bloco;
}

struct Alca {
  HANDLE h = nullptr;
  ~Alca() {
    if (h != nullptr && h != INVALID_HANDLE_VALUE) ::CloseHandle(h);
  }
};

}  // namespace

FimDaExecucao executar_e_esperar(const Execucao& execucao) {
  FimDaExecucao fim;
  std::wstring linha = argumento_entre_aspas(execucao.programa.native());
  for (const std::string& argumento : execucao.argumentos) {
    linha += L" " + argumento_entre_aspas(utf16_de_utf8(argumento));
  }
  std::wstring ambiente = bloco_de_ambiente(execucao.ambiente);

  // No input, the output discarded: the system's null device for all three.
  SECURITY_ATTRIBUTES herdavel{sizeof herdavel, nullptr, TRUE};
  Alca nulo{::CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                          &herdavel, OPEN_EXISTING, 0, nullptr)};
  // A job holds the program and whatever it starts, so all of it ends when it overstays.
  Alca trabalho{::CreateJobObjectW(nullptr, nullptr)};
  if (nulo.h == INVALID_HANDLE_VALUE || trabalho.h == nullptr) {
    fim.erro_ao_iniciar = static_cast<int>(::GetLastError());
    return fim;
  }
  STARTUPINFOW inicio{};
  inicio.cb = sizeof inicio;
  inicio.dwFlags = STARTF_USESTDHANDLES;
  inicio.hStdInput = inicio.hStdOutput = inicio.hStdError = nulo.h;
  PROCESS_INFORMATION processo{};
  // A bare name is looked for where the system looks (PATH included); started suspended so it
  // is in the job before it can start anything.
  if (!::CreateProcessW(nullptr, linha.data(), nullptr, nullptr, TRUE,
                        CREATE_UNICODE_ENVIRONMENT | CREATE_SUSPENDED | CREATE_NO_WINDOW,
                        ambiente.data(), nullptr, &inicio, &processo)) {
    fim.erro_ao_iniciar = static_cast<int>(::GetLastError());
    return fim;
  }
  Alca fio{processo.hThread};
  Alca programa{processo.hProcess};
  ::AssignProcessToJobObject(trabalho.h, programa.h);
  ::ResumeThread(fio.h);

  const auto ms = std::clamp<long long>(execucao.limite.count(), 0, INFINITE - 1);
  if (::WaitForSingleObject(programa.h, static_cast<DWORD>(ms)) != WAIT_OBJECT_0) {
    ::TerminateJobObject(trabalho.h, 1);
    ::WaitForSingleObject(programa.h, INFINITE);
    fim.estourou = true;
    return fim;
  }
  DWORD codigo = 0;
  if (::GetExitCodeProcess(programa.h, &codigo)) fim.codigo = static_cast<int>(codigo);
  return fim;
}

std::optional<fs::path> prefixo_wine(const fs::path&) {
  return std::nullopt;
}

std::optional<Execucao> execucao_de_programa_do_windows(const fs::path& programa,
                                                        std::vector<std::string> argumentos) {
  return Execucao{programa, std::move(argumentos), {}};
}

std::string caminho_visto_pelo_programa(const fs::path&, const fs::path& caminho) {
  return texto_do_caminho(caminho);
}

fs::path caminho_de_origem(const fs::path&, const std::string& origem) {
  return caminho_de_texto(origem);
}

}  // namespace vuro
