#pragma once
// The page's commands: the table of the 30 commands, the strict reading of their arguments and
// `despachar_comando`, the one handler that every call from the page goes through.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "main/abertura.hpp"
#include "main/resposta.hpp"

namespace vuro {

// Kinds of argument. Absent and null are rejected except for `texto_opcional`, where both are
// "no value"; a value of another JSON type is rejected like an absent key.
enum class Tipo {
  texto,
  texto_opcional,
  inteiro,          // a JSON integer within the signed 64-bit range; 7.0 and 1e3 are not
  numero,           // any JSON number, read as a 64-bit float
  booleano,         // true or false; 1 is not
  lista_textos,     // a list of texts
  lista_de_linhas,  // a list of lists of texts
  lista_registros,  // a list whose items the command reads itself (rejecting before any work)
};

enum class Modo {
  imediato,  // runs inside the handler, on the event-loop thread, and answers before it returns
  tarefa,    // runs on the asynchronous runtime and answers when it ends
  // Like a task, on the pool kept for long waits (the disk walk, the terminal's compiler) and
  // for the commands that start another program, so the analyses never queue behind them.
  bloqueante,
};

struct Parametro {
  std::string_view chave;
  Tipo tipo;
};

// The arguments of one call, read and checked by the command's table entry.
class Argumentos {
 public:
  const std::string& texto(std::string_view chave) const;
  std::optional<std::string> texto_opcional(std::string_view chave) const;
  std::int64_t inteiro(std::string_view chave) const;
  double numero(std::string_view chave) const;
  bool booleano(std::string_view chave) const;
  const Json& lista(std::string_view chave) const;

  // Reads `dados` for `comando`; on the first argument that cannot be read, nothing, and
  // `erro` holds the rejection text (naming the command, the key and the reason).
  static std::optional<Argumentos> ler(std::string_view comando,
                                       std::span<const Parametro> parametros, const Json& dados,
                                       std::string& erro);

 private:
  struct Item {
    std::string_view chave;
    Json valor;  // null for an optional text with no value
  };
  const Json& achar(std::string_view chave) const;
  std::vector<Item> itens_;
};

// The host of the calling page: the window, the HTTP test server or vuro-cmd.
class Anfitriao {
 public:
  virtual ~Anfitriao() = default;
  // Sets the zoom of the web view that made the call; false when it could not.
  virtual bool definir_zoom(double fator) = 0;
  // Sends an event to the page. Any thread; events reach the page in the order sent, and
  // before the reply of the task that sent them.
  virtual void emitir(std::string_view evento, const Json& carga) = 0;
};

// What a command's work sees of the call besides its arguments.
struct Contexto {
  std::shared_ptr<Anfitriao> anfitriao;
};

// What a command's work ends in: its answer, or a target for the system's opener, the call then
// being answered once the opener has said how it went (no thread waits for it meanwhile).
using Desfecho = std::variant<Resposta, Abertura>;

using Manipulador = Desfecho (*)(const Argumentos& argumentos, Contexto& contexto);

struct Comando {
  std::string_view nome;
  std::span<const Parametro> parametros;  // in the order they are read
  Modo modo;
  Manipulador executar;
};

// The 30 commands, in the order of the page's contract.
std::span<const Comando> tabela_de_comandos();

// The command of that exact name (bytes, case-sensitive, no trimming), or nothing.
const Comando* achar_comando(std::string_view nome);

// One call from the page.
struct Chamada {
  std::string nome;
  Json argumentos;  // one JSON object
  std::shared_ptr<Anfitriao> anfitriao;
  // The reply channel: called once, from the event-loop thread or from a task's thread.
  std::function<void(const Resposta&)> responder;
};

// Answers false, touching nothing, when the name is not a command (the host rejects the call
// with `texto_comando_desconhecido`); otherwise true, and the call is answered now (inline
// commands and unreadable arguments) or when its task ends.
bool despachar_comando(Chamada chamada);

// Serves a call of a known command (what `despachar_comando` does once the name matched).
void servir_comando(const Comando& comando, Chamada chamada);

// The hosts' own rejection of a name that is not a command.
std::string texto_comando_desconhecido(std::string_view nome);

// A command that reads its list items itself rejects a bad item with this, before any work.
Resposta rejeicao_de_argumento(std::string_view comando, std::string_view chave,
                               std::string_view motivo);

}  // namespace vuro
