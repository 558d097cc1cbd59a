#pragma once
// The desktop shell: one GTK window hosting a WebKitGTK view that shows the page served from
// the program's own scheme. The page reaches the program only through the bridge (ponte.hpp);
// the shell hands each call to one handler and carries answers and events back in order.
// It knows nothing of the commands themselves.
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vuro::janela {

struct Configuracao {
  std::string rotulo;
  std::string titulo;
  int largura = 0;  // size when not maximised
  int altura = 0;
  int largura_minima = 0;
  int altura_minima = 0;
  bool redimensionavel = true;
  std::string esquema;                   // the page's own scheme ("vuro")
  std::string endereco;                  // the page's address in it
  std::filesystem::path pasta_de_dados;  // local storage and the web view's other data
};

struct Servido {
  int status = 200;
  std::string tipo;
  std::string corpo;
  std::vector<std::pair<std::string, std::string>> cabecalhos;
};

// The web view that made a call. Safe to keep and to use from any thread; once the view is
// gone, what is sent to it is dropped.
class Visao {
 public:
  virtual ~Visao() = default;
  // Main thread only (inline commands run there).
  virtual bool definir_zoom(double fator) = 0;
  // Any thread; reaches the page in the order sent.
  virtual void emitir(std::string_view evento, std::string carga_json) = 0;
};

struct ChamadaDaPagina {
  std::string nome;
  nlohmann::ordered_json argumentos;  // as the bridge parsed them, handed on as they are
  std::shared_ptr<Visao> visao;
  // Answers the call once, from any thread: the answer's JSON, or (ok false) the rejection's.
  std::function<void(bool ok, std::string json)> responder;
};

class Shell {
 public:
  virtual ~Shell() = default;
  // Maximises the window of that label; false when there is none.
  virtual bool maximizar(std::string_view rotulo) = 0;
};

struct Aplicacao {
  Configuracao configuracao;
  std::function<Servido(std::string_view caminho)> servir;
  std::function<void(Shell&)> preparar;  // called once, after the window exists
  // Answers false for a name it does not know; the shell then rejects the call itself.
  std::function<bool(ChamadaDaPagina)> manipulador;
  std::function<std::string(std::string_view nome)> texto_desconhecido;
};

// Creates the window and runs the event loop on this thread until the window is closed.
// Nothing on success; the shell's error text when it could not start.
std::optional<std::string> executar(Aplicacao aplicacao);

}  // namespace vuro::janela
