#pragma once
// Platform folders as the terminals and the agents leave them, for the tests of the platform
// bridge: a fresh computer (app data, documents, local data, open windows) per test.
#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "mt5/status.hpp"
#include "pasta_temporaria.hpp"
#include "plataforma/abrir.hpp"
#include "plataforma/ambiente.hpp"
#include "plataforma/relogio.hpp"

namespace vuro::teste {

// Sets a file's (or folder's) last-write time, in Windows file-time units.
inline void definir_escrita(const std::filesystem::path& caminho, std::uint64_t quando) {
#ifdef _WIN32
  HANDLE h = ::CreateFileW(caminho.c_str(), FILE_WRITE_ATTRIBUTES,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  FILETIME ft{static_cast<DWORD>(quando & 0xFFFFFFFFu), static_cast<DWORD>(quando >> 32)};
  const bool feito = h != INVALID_HANDLE_VALUE && ::SetFileTime(h, nullptr, &ft, &ft);
  if (h != INVALID_HANDLE_VALUE) ::CloseHandle(h);
  if (!feito) throw std::runtime_error("SetFileTime falhou");
#else
  std::uint64_t desde_1970 = quando - INICIO_DE_1970;
  timespec tempos[2];
  tempos[0].tv_sec = tempos[1].tv_sec = static_cast<time_t>(desde_1970 / UNIDADES_POR_SEGUNDO);
  tempos[0].tv_nsec = tempos[1].tv_nsec =
      static_cast<long>(desde_1970 % UNIDADES_POR_SEGUNDO) * 100;
  if (::utimensat(AT_FDCWD, caminho.c_str(), tempos, 0) != 0) {
    throw std::runtime_error("utimensat falhou em " + caminho.string());
  }
#endif
}

// The system's reason for an opener that failed with `codigo`, naming the running system.
inline std::string nao_abriu(int codigo) {
  return "o " + std::string(nome_do_sistema()) + " respondeu com o código " +
         std::to_string(codigo);
}

// Hands `alvo` to the system's opener (inside the Wine prefix `prefixo` when given) and waits for
// the watcher's answer: the failure's code, or nothing when the handler took the target.
inline std::optional<int> abrir_e_esperar(
    const std::string& alvo, const std::optional<std::filesystem::path>& pasta = std::nullopt,
    std::chrono::milliseconds espera = ESPERA_DO_ABRIDOR,
    const std::optional<std::filesystem::path>& prefixo = std::nullopt) {
  auto promessa = std::make_shared<std::promise<std::optional<int>>>();
  auto futuro = promessa->get_future();
  AoAbrir ao_terminar = [promessa](const std::optional<FalhaAoAbrir>& falha) {
    promessa->set_value(falha ? std::optional<int>(falha->codigo()) : std::nullopt);
  };
  if (prefixo) {
    abrir_no_wine(*prefixo, alvo, pasta, std::move(ao_terminar), espera);
  } else {
    abrir_no_sistema(alvo, pasta, std::move(ao_terminar), espera);
  }
  return futuro.get();
}

// So many seconds (tenths allowed) before now.
inline std::uint64_t ha_segundos(double segundos) {
  return agora_em_tempo_de_arquivo() - static_cast<std::uint64_t>(segundos * 1e7);
}

// The folders of a list of statuses, in order.
inline std::vector<std::string> pastas_dos_status(const std::vector<StatusInstalacao>& lista) {
  std::vector<std::string> saida;
  for (const auto& status : lista) saida.push_back(status.pasta_dados);
  return saida;
}

// A computer of its own: every folder the bridge looks at lies under one temporary folder.
struct Computador {
  PastaTemporaria raiz;
  Ambiente ambiente;

  Computador() {
    ambiente.definir("APPDATA", (raiz / "Roaming").string());
    ambiente.definir("LOCALAPPDATA", (raiz / "Local").string());
    ambiente.definir("USERPROFILE", (raiz / "perfil").string());
    ambiente.definir("Documents", (raiz / "Documentos").string());
    ambiente.definir("ProgramFiles", (raiz / "Programas").string());
    ambiente.remover("ProgramFiles(x86)");
    ambiente.definir("VURO_JANELAS_ABERTAS", (raiz / "janelas.txt").string());
    ambiente.definir("VURO_UNIDADES", (raiz / "sem-unidades").string());
    // Wine prefixes are looked for in the home folder: this computer's is empty.
    ambiente.definir("HOME", (raiz / "casa").string());
    ambiente.remover("WINEPREFIX");
    std::filesystem::create_directories(raiz / "Roaming");
    std::filesystem::create_directories(raiz / "casa");
  }

  std::filesystem::path operator/(std::string_view nome) const { return raiz / nome; }

  // The open windows, "program<TAB>title" lines.
  void janelas(std::string_view linhas) { escrever_arquivo(raiz / "janelas.txt", linhas); }

  // A MetaTrader data folder under the usual roaming place.
  std::filesystem::path terminal(std::string_view id) const {
    auto pasta = raiz / "Roaming" / "MetaQuotes" / "Terminal" / std::string(id);
    std::filesystem::create_directories(pasta / "MQL5" / "Experts");
    return pasta;
  }

  // A Wine prefix at `pasta` as Wine leaves it: drive_c with a user `ana` (and the shared
  // Public), system.reg, and the drives C: (drive_c) and Z: (the root folder) in dosdevices.
  std::filesystem::path prefixo_wine(const std::filesystem::path& pasta) const {
    namespace fs = std::filesystem;
    fs::create_directories(pasta / "drive_c" / "users" / "ana" / "AppData" / "Roaming");
    fs::create_directories(pasta / "drive_c" / "users" / "ana" / "AppData" / "Local");
    fs::create_directories(pasta / "drive_c" / "users" / "ana" / "Documents");
    fs::create_directories(pasta / "drive_c" / "users" / "Public" / "Documents");
    fs::create_directories(pasta / "drive_c" / "Program Files");
    fs::create_directories(pasta / "dosdevices");
    fs::create_directory_symlink("../drive_c", pasta / "dosdevices" / "c:");
    fs::create_directory_symlink("/", pasta / "dosdevices" / "z:");
    escrever_arquivo(pasta / "system.reg", "WINE REGISTRY Version 2\n");
    return pasta;
  }

  // A cTrader account folder as the cBot writes it.
  std::filesystem::path conta_ctrader(std::string_view nome, std::string_view campos = "") const {
    auto pasta = raiz / "Documentos" / "cAlgo" / "Data" / "cBots" / "CadrixMonitor" / "contas" /
                 std::string(nome);
    escrever_arquivo(pasta / "conta.csv",
                     "campo;valor\nea_versao;4\nplataforma;ctrader\n" + std::string(campos));
    return pasta;
  }
};

#ifndef _WIN32
// A running program whose command line begins with `programa` (a terminal's path, say), then
// `argumento` when given, for as long as the object lives; `ambiente` is its whole environment
// when given. Every listing of the computer's terminals sees it, so the tests that use one
// belong to a suite whose name ends in Rodando (run alone).
class ProcessoFalso {
 public:
  explicit ProcessoFalso(std::string programa,
                         std::optional<std::vector<std::string>> ambiente = std::nullopt,
                         std::string argumento = "")
      : programa_(std::move(programa)) {
    // A shell that waits, shown under the given name; the ':' keeps it from handing itself over
    // to sleep.
    std::string opcao = "-c", comando = "sleep 60; :", nome = "sh";
    std::vector<char*> argv = {programa_.data(), opcao.data(), comando.data(), nome.data()};
    if (!argumento.empty()) argv.push_back(argumento.data());
    argv.push_back(nullptr);
    std::vector<std::string> variaveis = ambiente.value_or(std::vector<std::string>{});
    std::vector<char*> envp;
    for (auto& v : variaveis) envp.push_back(v.data());
    envp.push_back(nullptr);
    pid_ = ::fork();
    if (pid_ == 0) {
      ::setpgid(0, 0);
      if (ambiente) {
        ::execve("/bin/sh", argv.data(), envp.data());
      } else {
        ::execv("/bin/sh", argv.data());
      }
      ::_exit(127);
    }
    // Until exec the child shows this program's command line.
    const auto cmdline = "/proc/" + std::to_string(pid_) + "/cmdline";
    for (int i = 0; i < 500 && ler_arquivo(cmdline).rfind(programa_ + '\0', 0) != 0; ++i) {
      ::usleep(10000);
    }
  }
  ~ProcessoFalso() {
    ::kill(-pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  ProcessoFalso(const ProcessoFalso&) = delete;
  ProcessoFalso& operator=(const ProcessoFalso&) = delete;

 private:
  std::string programa_;
  pid_t pid_ = -1;
};
#endif

}  // namespace vuro::teste
