// CADRIX Vuro: the program's start. Builds the application configuration on a thread with a
// large stack, then runs the window on the main thread until it is closed.
#include <pthread.h>

#include <cstdio>
#include <optional>
#include <string>

#include "main/atendimento.hpp"
#include "main/configuracao_app.hpp"
#include "main/execucao.hpp"
#include "main/pagina.hpp"
#include "plataforma/ambiente.hpp"
#include "plataforma/janela/janela.hpp"
#include "plataforma/memoria.hpp"

namespace vuro {

namespace {

// The stack size asked for the building thread: 8 × 1024 × 1024 = 8388608 bytes.
constexpr std::size_t PILHA_DA_CONFIGURACAO = 8u * 1024u * 1024u;

// The calling web view as the commands see it.
class AnfitriaoJanela : public Anfitriao {
 public:
  // The shared pointer keeps the view alive for as long as any command holds this host.
  explicit AnfitriaoJanela(std::shared_ptr<janela::Visao> visao) : visao_(std::move(visao)) {}
  bool definir_zoom(double fator) override { return visao_->definir_zoom(fator); }
  void emitir(std::string_view evento, const Json& carga) override {
    // A payload that cannot be written as JSON goes out as the literal null.
    visao_->emitir(evento, escrever_json(carga).value_or("null"));
  }

 private:
  std::shared_ptr<janela::Visao> visao_;
};

// The web view's own data (local storage among it) lives in the program's folder under the
// local application data.
std::optional<janela::Configuracao> configuracao_da_janela(std::string& erro) {
  // Without the local data folder no configuration is built, and the text left in `erro` is what
  // main prints.
  auto locais = caminho_da_pasta(Pasta::dados_locais);
  if (!locais) {
    erro = "a pasta de dados locais do usuário não é conhecida";
    return std::nullopt;
  }
  janela::Configuracao config;
  config.rotulo = app::ROTULO_JANELA;
  config.titulo = app::TITULO_JANELA;
  config.largura = app::LARGURA_JANELA;
  config.altura = app::ALTURA_JANELA;
  config.largura_minima = app::LARGURA_MINIMA;
  config.altura_minima = app::ALTURA_MINIMA;
  config.redimensionavel = app::REDIMENSIONAVEL;
  config.esquema = app::ESQUEMA;
  config.endereco = app::ENDERECO_DA_PAGINA;
  // For example, <local data>/<IDENTIFICADOR>/webview.
  config.pasta_de_dados = *locais / std::string(app::IDENTIFICADOR) / "webview";
  return config;
}

janela::Servido servir(std::string_view caminho) {
  RecursoServido recurso = servir_recurso(caminho);
  // Status, type and body move over from the served resource, and the headers start empty.
  janela::Servido servido{recurso.status, std::move(recurso.tipo), std::move(recurso.corpo), {}};
  // Every response carries the resource's own security policy and forbids caching.
  servido.cabecalhos.emplace_back("Content-Security-Policy", std::move(recurso.politica));
  servido.cabecalhos.emplace_back("Cache-Control", "no-store");
  return servido;
}

// The set-up hook: the window opens maximised; a failure leaves it as it is.
void preparar_app(janela::Shell& shell) {
  shell.maximizar(app::ROTULO_JANELA);
}

struct Construcao {
  std::optional<janela::Configuracao> configuracao;
  std::string erro;
};

// Runs on the large-stack thread. Its result travels back through the Construcao that main owns
// and joins on, so no lock is needed.
void* construir(void* dados) {
  auto* construcao = static_cast<Construcao*>(dados);
  construcao->configuracao = configuracao_da_janela(construcao->erro);
  return nullptr;
}

}  // namespace

}  // namespace vuro

int main(int, char** argv) {
  vuro::ajustar_memoria(argv);
  using namespace vuro;
  Construcao construcao;
  pthread_attr_t atributos;
  pthread_t thread;
  // If any of the three steps fails, the program ends with 101 before a window exists.
  if (pthread_attr_init(&atributos) != 0 ||
      pthread_attr_setstacksize(&atributos, PILHA_DA_CONFIGURACAO) != 0 ||
      pthread_create(&thread, &atributos, construir, &construcao) != 0) {
    std::fputs("não consegui criar a thread de 8 MiB para montar a configuração\n", stderr);
    return 101;
  }
  pthread_attr_destroy(&atributos);
  // Joining before reading `construcao` is what makes the thread's writes visible here.
  pthread_join(thread, nullptr);
  if (!construcao.configuracao) {
    std::fprintf(stderr, "não consegui criar a configuração do aplicativo: %s\n",
                 construcao.erro.c_str());
    return 101;
  }

  janela::Aplicacao aplicacao;
  aplicacao.configuracao = std::move(*construcao.configuracao);
  aplicacao.servir = servir;
  aplicacao.preparar = preparar_app;
  // Each page call gets a new host wrapping its own view, handed to atender_chamada with the name,
  // the arguments and the reply callback.
  aplicacao.manipulador = [](janela::ChamadaDaPagina chamada) {
    return atender_chamada(std::move(chamada.nome), std::move(chamada.argumentos),
                           std::make_shared<AnfitriaoJanela>(std::move(chamada.visao)),
                           std::move(chamada.responder));
  };
  aplicacao.texto_desconhecido = [](std::string_view nome) {
    return texto_comando_desconhecido(nome);
  };
  auto erro = janela::executar(std::move(aplicacao));
  // Runs once the window loop returns, whether or not it failed.
  encerrar_execucao();
  // A failure to run the window exits with 1, set apart from the 101 of a failed configuration.
  if (erro) {
    std::fprintf(stderr, "erro ao iniciar o CADRIX Vuro: %s\n", erro->c_str());
    return 1;
  }
  return 0;
}
