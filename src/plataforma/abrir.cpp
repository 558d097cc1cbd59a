#include "plataforma/abrir.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <list>
#include <mutex>
#include <thread>
#include <vector>

#include "plataforma/ambiente.hpp"

extern char** environ;

namespace vuro {

namespace {

using Relogio = std::chrono::steady_clock;

// What travels back through the pipe: the handler could not be started, or it ended.
enum Relato : int { nao_iniciou = 1, terminou = 2 };

void relatar(int fd, int tipo, int valor) {
  int mensagem[2] = {tipo, valor};
  [[maybe_unused]] auto escrito = ::write(fd, mensagem, sizeof mensagem);
}

int codigo_de_saida(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return 0;
}

std::error_code erro_do_sistema(int erro) {
  return {erro, std::generic_category()};
}

std::string programa_de(const char* variavel, const char* padrao) {
  std::string programa = variavel_de_ambiente(variavel).value_or(padrao);
  return programa.empty() ? std::string(padrao) : programa;
}

// A handler started and not heard from yet.
struct Pendente {
  int canal = -1;  // the read end of the pipe its watching process reports through
  Relogio::time_point limite;
  AoAbrir ao_terminar;
  int mensagem[2] = {0, 0};
  std::size_t lidos = 0;
  std::optional<FalhaAoAbrir> falha;
};

// Reads what `pendente`'s pipe has (`eventos` from poll); true once it is known how it went.
bool ouvir(Pendente& pendente, short eventos, Relogio::time_point agora) {
  // Still running at the end of the wait: the program it opened, taken as started.
  if (eventos == 0) return agora >= pendente.limite;
  ssize_t n = ::read(pendente.canal, reinterpret_cast<char*>(pendente.mensagem) + pendente.lidos,
                     sizeof pendente.mensagem - pendente.lidos);
  if (n < 0 && errno == EINTR) return false;
  // Gone without a word: taken as started.
  if (n <= 0) return true;
  pendente.lidos += static_cast<std::size_t>(n);
  if (pendente.lidos < sizeof pendente.mensagem) return false;
  if (pendente.mensagem[0] == nao_iniciou) {
    pendente.falha = FalhaAoAbrir{erro_do_sistema(pendente.mensagem[1])};
  } else if (pendente.mensagem[1] != 0) {
    pendente.falha = FalhaAoAbrir{{}, pendente.mensagem[1]};
  }
  return true;
}

// One thread waits for every handler started, each until its word or its time limit, and
// answers each: however many hang, none holds a thread of its own.
class Vigia {
 public:
  ~Vigia() {
    encerrar();
    if (despertador_ >= 0) ::close(despertador_);
  }

  // Starts the thread when it does not run; the system's error when it cannot (tried again on
  // the next call).
  std::error_code preparar() {
    std::lock_guard trava(mutex_);
    // At the end no more work is taken, as by the pools.
    if (encerrado_) return std::make_error_code(std::errc::resource_unavailable_try_again);
    if (thread_.joinable()) return {};
    if (despertador_ < 0) {
      despertador_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
      if (despertador_ < 0) return erro_do_sistema(errno);
    }
    try {
      thread_ = std::thread([this] { laco(); });
    } catch (const std::system_error& e) {
      return e.code();
    } catch (const std::bad_alloc&) {
      return std::make_error_code(std::errc::not_enough_memory);
    }
    return {};
  }

  // Watches `canal` (after `preparar`), which it closes once the handler is heard from.
  void vigiar(int canal, Relogio::time_point limite, AoAbrir ao_terminar) {
    std::list<Pendente> novo;
    try {
      novo.emplace_back();
    } catch (const std::bad_alloc&) {
      ::close(canal);
      ao_terminar(FalhaAoAbrir{std::make_error_code(std::errc::not_enough_memory)});
      return;
    }
    novo.front().canal = canal;
    novo.front().limite = limite;
    novo.front().ao_terminar = std::move(ao_terminar);
    {
      std::lock_guard trava(mutex_);
      if (!encerrado_) pendentes_.splice(pendentes_.end(), novo);
    }
    if (novo.empty()) {
      acordar();
      return;
    }
    ::close(canal);
    novo.front().ao_terminar(
        FalhaAoAbrir{std::make_error_code(std::errc::resource_unavailable_try_again)});
  }

  void encerrar() {
    std::list<Pendente> largados;
    std::thread thread;
    {
      std::lock_guard trava(mutex_);
      encerrado_ = true;
      largados.swap(pendentes_);
      thread.swap(thread_);
    }
    acordar();
    if (thread.joinable()) thread.join();
    for (const Pendente& pendente : largados) ::close(pendente.canal);
  }

 private:
  void acordar() {
    if (despertador_ < 0) return;
    const std::uint64_t um = 1;
    [[maybe_unused]] auto escrito = ::write(despertador_, &um, sizeof um);
  }

  void laco() {
    std::vector<pollfd> pedidos;
    std::list<Pendente> ouvidos;
    std::unique_lock trava(mutex_);
    while (!encerrado_) {
      auto limite = Relogio::time_point::max();
      try {
        pedidos.assign(1, pollfd{despertador_, POLLIN, 0});
        for (const Pendente& pendente : pendentes_) {
          pedidos.push_back(pollfd{pendente.canal, POLLIN, 0});
          limite = std::min(limite, pendente.limite);
        }
      } catch (const std::bad_alloc&) {
        // Memory comes back: the handlers are looked at again in a moment.
        trava.unlock();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        trava.lock();
        continue;
      }
      int espera = -1;
      if (limite != Relogio::time_point::max()) {
        auto resta = std::chrono::ceil<std::chrono::milliseconds>(limite - Relogio::now());
        espera = static_cast<int>(std::clamp<std::int64_t>(resta.count(), 0, INT_MAX));
      }
      trava.unlock();
      if (::poll(pedidos.data(), pedidos.size(), espera) < 0) {
        for (pollfd& pedido : pedidos) pedido.revents = 0;
        // A failure other than a signal (the kernel short of memory) must not spin.
        if (errno != EINTR) std::this_thread::sleep_for(std::chrono::milliseconds(50));
      }
      const auto agora = Relogio::now();
      trava.lock();
      if (pedidos[0].revents != 0) {
        std::uint64_t contagem = 0;
        [[maybe_unused]] auto lido = ::read(despertador_, &contagem, sizeof contagem);
      }
      // Handlers added meanwhile come after those polled, which are still first and in order.
      auto it = pendentes_.begin();
      for (std::size_t i = 1; i < pedidos.size(); ++i) {
        auto atual = it++;
        if (ouvir(*atual, pedidos[i].revents, agora)) {
          ::close(atual->canal);
          ouvidos.splice(ouvidos.end(), pendentes_, atual);
        }
      }
      trava.unlock();
      for (Pendente& pendente : ouvidos) {
        // Every caller answers its own failures; one that throws anyway must not end the watch.
        try {
          pendente.ao_terminar(pendente.falha);
        } catch (...) {
        }
      }
      ouvidos.clear();
      trava.lock();
    }
  }

  std::mutex mutex_;
  std::list<Pendente> pendentes_;
  std::thread thread_;
  int despertador_ = -1;  // an eventfd: a handler more to watch, or the end
  bool encerrado_ = false;
};

Vigia& vigia() {
  static Vigia instancia;
  return instancia;
}

// Runs `argv` (with `ambiente` as its environment) in `pasta` and has the watcher answer how it
// ended. The handler runs two forks away, watched by a process of its own that reports its exit
// status, so nobody in this program is left to reap it when it outlives the wait.
void executar(std::vector<std::string> argumentos, std::vector<std::string> ambiente,
              const std::optional<std::filesystem::path>& pasta, std::chrono::milliseconds espera,
              AoAbrir ao_terminar) {
  // Everything the children need is ready before fork: after it only async-signal-safe calls.
  std::vector<char*> argv;
  for (auto& a : argumentos) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (auto& e : ambiente) envp.push_back(e.data());
  envp.push_back(nullptr);
  const std::string pasta_texto = pasta ? pasta->string() : std::string();

  // No handler is started that nobody would hear from.
  if (auto erro = vigia().preparar()) return ao_terminar(FalhaAoAbrir{erro});
  int canal[2];
  if (::pipe2(canal, O_CLOEXEC) != 0) return ao_terminar(FalhaAoAbrir{erro_do_sistema(errno)});
  pid_t filho = ::fork();
  if (filho < 0) {
    int erro = errno;
    ::close(canal[0]);
    ::close(canal[1]);
    return ao_terminar(FalhaAoAbrir{erro_do_sistema(erro)});
  }
  if (filho == 0) {
    ::close(canal[0]);
    // The watching process is handed to init at once, so this program never waits for it.
    pid_t observador = ::fork();
    if (observador != 0) {
      if (observador < 0) relatar(canal[1], nao_iniciou, errno);
      ::_exit(0);
    }
    ::setsid();
    pid_t abridor = ::fork();
    if (abridor < 0) {
      relatar(canal[1], nao_iniciou, errno);
      ::_exit(0);
    }
    if (abridor == 0) {
      if (!pasta_texto.empty() && ::chdir(pasta_texto.c_str()) != 0) {
        relatar(canal[1], nao_iniciou, errno);
        ::_exit(127);
      }
      ::execvpe(argv[0], argv.data(), envp.data());
      relatar(canal[1], nao_iniciou, errno);
      ::_exit(127);
    }
    int status = 0;
    while (::waitpid(abridor, &status, 0) < 0 && errno == EINTR) {
    }
    relatar(canal[1], terminou, codigo_de_saida(status));
    ::_exit(0);
  }
  ::close(canal[1]);
  while (::waitpid(filho, nullptr, 0) < 0 && errno == EINTR) {
  }
  vigia().vigiar(canal[0], Relogio::now() + espera, std::move(ao_terminar));
}

std::vector<std::string> ambiente_atual() {
  std::vector<std::string> lista;
  for (char** e = environ; e != nullptr && *e != nullptr; ++e) lista.emplace_back(*e);
  return lista;
}

}  // namespace

void abrir_no_sistema(const std::string& alvo, const std::optional<std::filesystem::path>& pasta,
                      AoAbrir ao_terminar, std::chrono::milliseconds espera) {
  executar({programa_de("VURO_ABRIDOR", "xdg-open"), alvo}, ambiente_atual(), pasta, espera,
           std::move(ao_terminar));
}

void abrir_no_wine(const std::filesystem::path& prefixo, const std::string& alvo,
                   const std::optional<std::filesystem::path>& pasta, AoAbrir ao_terminar,
                   std::chrono::milliseconds espera) {
  std::vector<std::string> ambiente = ambiente_atual();
  std::erase_if(ambiente, [](const std::string& e) { return e.rfind("WINEPREFIX=", 0) == 0; });
  ambiente.push_back("WINEPREFIX=" + prefixo.string());
  executar({wine_do_abridor(), "start", "/unix", alvo}, std::move(ambiente), pasta, espera,
           std::move(ao_terminar));
}

void encerrar_abridores() {
  vigia().encerrar();
}

}  // namespace vuro
