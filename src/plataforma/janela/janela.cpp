/*
 * Runs the desktop window: a GTK top-level window holding one WebKitGTK view, a URI scheme
 * answered by Aplicacao::servir, and a script message handler named "vuro" through which page
 * calls arrive. executar builds the web context, content manager, view and window, loads the
 * address and blocks in gtk_main; the Estado on its stack is the data pointer of the signal and
 * scheme callbacks. Answers and events go back to the page as calls to window.__VURO_ENTREGA__,
 * sent through a FilaDaPagina that delivers on the main loop. The shared Vida lets views and
 * senders that outlive the window drop what they send once it is destroyed.
 */
#include "plataforma/janela/janela.hpp"

#include <gtk/gtk.h>
#include <libsoup/soup.h>
#include <webkit2/webkit2.h>

#include <nlohmann/json.hpp>

#include "plataforma/fila_da_pagina.hpp"
#include "plataforma/ponte.hpp"

namespace vuro::janela {

namespace {

using nlohmann::json;

// Wraps a message in the call the bridge script defines; the message is spliced in as it stands,
// so it must already be valid JSON.
std::string entrega(const std::string& mensagem) {
  return "window.__VURO_ENTREGA__(" + mensagem + ");";
}

// Answer envelope: id 7, ok true and value "x" give {"t":"resposta","id":7,"ok":true,"v":"x"}.
std::string resposta(std::int64_t id, bool ok, const std::string& valor_json) {
  return entrega("{\"t\":\"resposta\",\"id\":" + std::to_string(id) +
                 ",\"ok\":" + (ok ? "true" : "false") + ",\"v\":" + valor_json + "}");
}

// The web view while it exists; emptied, on the main thread, when its window is destroyed.
struct Vida {
  WebKitWebView* visao = nullptr;
};

// Runs `f` soon on the main thread; callable from any thread.
void no_laco_principal(std::function<void()> f) {
  // The heap-held function belongs to the idle source: the callback runs it once and returns
  // G_SOURCE_REMOVE, and the destroy notify deletes it.
  g_idle_add_full(
      G_PRIORITY_DEFAULT,
      [](gpointer dados) -> gboolean {
        (*static_cast<std::function<void()>*>(dados))();
        return G_SOURCE_REMOVE;
      },
      new std::function<void()>(std::move(f)),
      [](gpointer dados) { delete static_cast<std::function<void()>*>(dados); });
}

// The Visao handed over with each page call; it holds the queue and the Vida, not the Estado, so
// it may outlive the window.
class VisaoWebKit : public Visao {
 public:
  VisaoWebKit(std::shared_ptr<FilaDaPagina> fila, std::shared_ptr<Vida> vida)
      : fila_(std::move(fila)), vida_(std::move(vida)) {}
  bool definir_zoom(double fator) override {
    WebKitWebView* visao = vida_->visao;
    // Null once the window is destroyed: the zoom is then refused.
    if (visao == nullptr) return false;
    webkit_web_view_set_zoom_level(visao, fator);
    return true;
  }
  void emitir(std::string_view evento, std::string carga_json) override {
    // The event name goes through json so quotes and backslashes in it are escaped; the payload is
    // spliced in raw.
    fila_->enviar(entrega("{\"t\":\"evento\",\"nome\":" + json(std::string(evento)).dump() +
                          ",\"carga\":" + carga_json + "}"));
  }

 private:
  std::shared_ptr<FilaDaPagina> fila_;
  std::shared_ptr<Vida> vida_;
};

// Everything the callbacks need, alive on executar's stack for as long as gtk_main runs; visao
// here and vida->visao point at the same view, but only the latter is cleared on destroy.
struct Estado : Shell {
  Aplicacao aplicacao;
  GtkWidget* janela = nullptr;
  WebKitWebView* visao = nullptr;
  std::shared_ptr<Vida> vida = std::make_shared<Vida>();
  std::shared_ptr<FilaDaPagina> fila;
  std::string prefixo_da_pagina;  // "vuro://app/"

  bool maximizar(std::string_view rotulo) override {
    // Only one window exists, so a label other than the configured one, or a destroyed window,
    // answers false.
    if (janela == nullptr || rotulo != aplicacao.configuracao.rotulo) return false;
    gtk_window_maximize(GTK_WINDOW(janela));
    return true;
  }
};

void servir_esquema(WebKitURISchemeRequest* pedido, gpointer dados) {
  auto* estado = static_cast<Estado*>(dados);
  const char* caminho = webkit_uri_scheme_request_get_path(pedido);
  // A request without a path is served as the root.
  Servido servido = estado->aplicacao.servir(caminho != nullptr ? caminho : "/");
  // g_bytes_new copies the body, so the stream keeps its data after servido goes out of scope.
  GBytes* bytes = g_bytes_new(servido.corpo.data(), servido.corpo.size());
  GInputStream* fluxo = g_memory_input_stream_new_from_bytes(bytes);
  WebKitURISchemeResponse* resposta_http =
      webkit_uri_scheme_response_new(fluxo, static_cast<gint64>(servido.corpo.size()));
  webkit_uri_scheme_response_set_status(resposta_http, static_cast<guint>(servido.status), nullptr);
  webkit_uri_scheme_response_set_content_type(resposta_http, servido.tipo.c_str());
  SoupMessageHeaders* cabecalhos = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  // The application's extra headers are appended in order, so a repeated name is sent twice.
  for (const auto& [nome, valor] : servido.cabecalhos) {
    soup_message_headers_append(cabecalhos, nome.c_str(), valor.c_str());
  }
  webkit_uri_scheme_response_set_http_headers(resposta_http, cabecalhos);
  webkit_uri_scheme_request_finish_with_response(pedido, resposta_http);
  g_object_unref(resposta_http);
  g_object_unref(fluxo);
  g_bytes_unref(bytes);
}

// The page never leaves itself and never opens windows: links and dropped files go nowhere.
gboolean decidir(WebKitWebView*, WebKitPolicyDecision* decisao, WebKitPolicyDecisionType tipo,
                 gpointer dados) {
  auto* estado = static_cast<Estado*>(dados);
  if (tipo == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
    webkit_policy_decision_ignore(decisao);
    return TRUE;
  }
  if (tipo == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) {
    auto* navegacao = WEBKIT_NAVIGATION_POLICY_DECISION(decisao);
    WebKitNavigationAction* acao =
        webkit_navigation_policy_decision_get_navigation_action(navegacao);
    const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(acao));
    std::string_view endereco = uri != nullptr ? uri : "";
    if (endereco.substr(0, estado->prefixo_da_pagina.size()) != estado->prefixo_da_pagina) {
      webkit_policy_decision_ignore(decisao);
      return TRUE;
    }
  }
  // Navigations inside the prefix and every other decision type get WebKit's default handling.
  return FALSE;
}

void abrir_dialogo(Estado* estado, std::int64_t id, const nlohmann::ordered_json& opcoes) {
  GtkFileChooserNative* dialogo = gtk_file_chooser_native_new(
      "Abrir", GTK_WINDOW(estado->janela), GTK_FILE_CHOOSER_ACTION_OPEN, nullptr, nullptr);
  // The page's options are read leniently: a member of another type is as good as absent.
  using Opcoes = nlohmann::ordered_json;
  static const Opcoes nenhum;
  // Answers the static null for a missing key or a non-object, and a null iterates as an empty
  // range, so the loops below skip such members.
  auto membro = [](const Opcoes& objeto, const char* chave) -> const Opcoes& {
    if (!objeto.is_object()) return nenhum;
    auto it = objeto.find(chave);
    return it == objeto.end() ? nenhum : *it;
  };
  const Opcoes& filtros = membro(opcoes, "filters");
  for (const auto& filtro : filtros.is_array() ? filtros : nenhum) {
    if (!filtro.is_object()) continue;
    GtkFileFilter* f = gtk_file_filter_new();
    const Opcoes& nome = membro(filtro, "name");
    // A filter without a string name gets an empty one.
    gtk_file_filter_set_name(f, nome.is_string() ? nome.get_ref<const std::string&>().c_str() : "");
    const Opcoes& extensoes = membro(filtro, "extensions");
    for (const auto& ext : extensoes.is_array() ? extensoes : nenhum) {
      if (!ext.is_string()) continue;
      // GTK matches patterns by case; reports are saved as .htm, .HTM and .html alike.
      std::string padrao = "*.";
      // Each ASCII letter becomes a bracket pair of both cases: "htm" gives *.[hH][tT][mM]; digits
      // and dots are copied as they are.
      for (unsigned char c : ext.get<std::string>()) {
        if (g_ascii_isalpha(c)) {
          padrao += '[';
          padrao += static_cast<char>(g_ascii_tolower(c));
          padrao += static_cast<char>(g_ascii_toupper(c));
          padrao += ']';
        } else {
          padrao += static_cast<char>(c);
        }
      }
      gtk_file_filter_add_pattern(f, padrao.c_str());
    }
    gtk_file_chooser_add_filter(GTK_FILE_CHOOSER(dialogo), f);
  }
  struct Pedido {
    std::shared_ptr<FilaDaPagina> fila;
    std::int64_t id;
  };
  // Owned by the response handler's connection: its destroy notify frees it when the handler goes,
  // at the latest when the dialog is finalised.
  auto* pedido = new Pedido{estado->fila, id};
  g_signal_connect_data(
      dialogo, "response",
      G_CALLBACK(+[](GtkNativeDialog* d, gint resposta_dialogo, gpointer dados) {
        auto* p = static_cast<Pedido*>(dados);
        std::string valor = "null";
        // Cancel, closing the dialog, or no file name all answer ok with null; only an accepted
        // choice answers the path.
        if (resposta_dialogo == GTK_RESPONSE_ACCEPT) {
          if (char* arquivo = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(d))) {
            // File names need not be UTF-8; the replace handler turns bad bytes into U+FFFD
            // instead of throwing.
            valor = json(std::string(arquivo)).dump(-1, ' ', false, json::error_handler_t::replace);
            g_free(arquivo);
          }
        }
        p->fila->enviar(resposta(p->id, true, valor));
        // Drops the reference taken by gtk_file_chooser_native_new, ending the dialog and with it
        // the Pedido.
        g_object_unref(d);
      }),
      pedido, [](gpointer dados, GClosure*) { delete static_cast<Pedido*>(dados); },
      GConnectFlags(0));
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(dialogo));
}

void receber_mensagem(WebKitUserContentManager*, WebKitJavascriptResult* resultado,
                      gpointer dados) {
  auto* estado = static_cast<Estado*>(dados);
  JSCValue* valor = webkit_javascript_result_get_js_value(resultado);
  // The bridge posts strings only; anything else is ignored without an answer.
  if (!jsc_value_is_string(valor)) return;
  char* texto = jsc_value_to_string(valor);
  MensagemDaPonte mensagem = ler_mensagem_da_ponte(texto);
  g_free(texto);
  if (!mensagem.id) return;  // nobody to answer: the page gives the call up itself
  const std::int64_t id = *mensagem.id;
  auto fila = estado->fila;
  // Straight to the page, not through the queue: an inline command about to run holds this
  // thread, and the page must know meanwhile that its call arrived.
  if (estado->vida->visao != nullptr) {
    const std::string recebida = entrega(recebimento_em_json(id));
    webkit_web_view_evaluate_javascript(estado->vida->visao, recebida.c_str(),
                                        static_cast<gssize>(recebida.size()), nullptr, nullptr,
                                        nullptr, nullptr, nullptr);
  }
  // A call the bridge refused to read is rejected with its reason, after the receipt above.
  if (mensagem.recusa) {
    fila->enviar(resposta(id, false, json(*mensagem.recusa).dump()));
    return;
  }
  if (mensagem.tipo == "dialogo") {
    abrir_dialogo(estado, id, mensagem.opcoes);
    return;
  }
  // Kept aside because the call below takes the name by move, and the unknown-name text still
  // needs it.
  std::string nome = mensagem.nome;
  ChamadaDaPagina chamada{
      std::move(mensagem.nome), std::move(mensagem.argumentos),
      std::make_shared<VisaoWebKit>(fila, estado->vida),
      [fila, id](bool ok, std::string valor_json) { fila->enviar(resposta(id, ok, valor_json)); }};
  if (!estado->aplicacao.manipulador(std::move(chamada))) {
    fila->enviar(resposta(id, false,
                          json(estado->aplicacao.texto_desconhecido(nome))
                              .dump(-1, ' ', false, json::error_handler_t::replace)));
  }
}

}  // namespace

std::optional<std::string> executar(Aplicacao aplicacao) {
  // GTK could not open a display: nothing is created and the error text is returned.
  if (!gtk_init_check(nullptr, nullptr)) return std::string("não há tela gráfica disponível");
  Estado estado;
  estado.aplicacao = std::move(aplicacao);
  const Configuracao& config = estado.aplicacao.configuracao;
  estado.prefixo_da_pagina = config.endereco.substr(0, config.endereco.rfind('/') + 1);

  std::string dados = (config.pasta_de_dados / "dados").string();
  std::string cache = (config.pasta_de_dados / "cache").string();
  // Local storage and the cache live under the program's data folder instead of the default user
  // directories.
  WebKitWebsiteDataManager* gerente = webkit_website_data_manager_new(
      "base-data-directory", dados.c_str(), "base-cache-directory", cache.c_str(), nullptr);
  WebKitWebContext* contexto = webkit_web_context_new_with_website_data_manager(gerente);
  // The context keeps its own reference to the manager, so this one can go.
  g_object_unref(gerente);
  // The document-viewer model keeps the least cache, as the pages come from the program itself.
  webkit_web_context_set_cache_model(contexto, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
  webkit_web_context_register_uri_scheme(contexto, config.esquema.c_str(), servir_esquema, &estado,
                                         nullptr);
  WebKitSecurityManager* seguranca = webkit_web_context_get_security_manager(contexto);
  // A secure scheme lets the page use features that need a secure context.
  webkit_security_manager_register_uri_scheme_as_secure(seguranca, config.esquema.c_str());

  WebKitUserContentManager* conteudo = webkit_user_content_manager_new();
  std::string ponte = script_da_ponte_webkit();
  WebKitUserScript* script =
      webkit_user_script_new(ponte.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(conteudo, script);
  webkit_user_script_unref(script);
  // The page's font list names the Windows and macOS faces first; here each of those is a miss
  // that costs fontconfig a search per font size and weight (a quarter of a second on the first
  // account page). The face the list ends with here is named at once.
  WebKitUserStyleSheet* fontes = webkit_user_style_sheet_new(
      "html body{font-family:sans-serif}", WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
      WEBKIT_USER_STYLE_LEVEL_AUTHOR, nullptr, nullptr);
  webkit_user_content_manager_add_style_sheet(conteudo, fontes);
  webkit_user_style_sheet_unref(fontes);
  g_signal_connect(conteudo, "script-message-received::vuro", G_CALLBACK(receber_mensagem),
                   &estado);
  // Connected before registering so no message is missed; page script reaches it as
  // window.webkit.messageHandlers.vuro.
  webkit_user_content_manager_register_script_message_handler(conteudo, "vuro");

  GtkWidget* visao = GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", contexto,
                                             "user-content-manager", conteudo, nullptr));
  g_object_unref(conteudo);
  estado.visao = WEBKIT_WEB_VIEW(visao);
  estado.vida->visao = estado.visao;
  // The queue hands its deliveries to the main loop through no_laco_principal; the sender checks
  // Vida each time, so what arrives after the window is gone is dropped.
  estado.fila = FilaDaPagina::criar(no_laco_principal, [vida = estado.vida](const std::string& js) {
    if (vida->visao == nullptr) return;
    webkit_web_view_evaluate_javascript(vida->visao, js.c_str(), static_cast<gssize>(js.size()),
                                        nullptr, nullptr, nullptr, nullptr, nullptr);
  });
  WebKitSettings* ajustes = webkit_web_view_get_settings(estado.visao);
  webkit_settings_set_enable_developer_extras(ajustes, FALSE);
  webkit_settings_set_javascript_can_open_windows_automatically(ajustes, FALSE);
  // Navigation is filtered from here on, before the first load below.
  g_signal_connect(visao, "decide-policy", G_CALLBACK(decidir), &estado);

  estado.janela = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  GtkWindow* janela = GTK_WINDOW(estado.janela);
  gtk_window_set_title(janela, config.titulo.c_str());
  gtk_window_set_default_size(janela, config.largura, config.altura);
  GdkGeometry minimo{};
  minimo.min_width = config.largura_minima;
  minimo.min_height = config.altura_minima;
  // Only the minimum size is hinted; the default size above is the size when not maximised.
  gtk_window_set_geometry_hints(janela, nullptr, &minimo, GDK_HINT_MIN_SIZE);
  gtk_window_set_resizable(janela, config.redimensionavel);
  gtk_window_set_role(janela, config.rotulo.c_str());
  gtk_container_add(GTK_CONTAINER(janela), visao);
  // The queue is ended first, then the view and window pointers are cleared so later zoom calls,
  // deliveries and maximizar find null, and the loop stops, returning from gtk_main below.
  g_signal_connect(janela, "destroy", G_CALLBACK(+[](GtkWidget*, gpointer dados) {
                     auto* e = static_cast<Estado*>(dados);
                     e->fila->encerrar();
                     e->vida->visao = nullptr;
                     e->janela = nullptr;
                     gtk_main_quit();
                   }),
                   &estado);

  // Loaded before preparar runs and before the window is shown, so preparar can act on the window,
  // for example maximise it, before it first appears.
  webkit_web_view_load_uri(estado.visao, config.endereco.c_str());
  if (estado.aplicacao.preparar) estado.aplicacao.preparar(estado);
  gtk_widget_show_all(estado.janela);
  gtk_main();
  // Released only after the loop, since the view used the context throughout.
  g_object_unref(contexto);
  return std::nullopt;
}

}  // namespace vuro::janela
