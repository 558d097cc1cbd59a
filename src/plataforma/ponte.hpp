#pragma once
// The page's only door to the program: one global object, window.__VURO__, injected before the
// page's own script runs:
//   __VURO__.invoke(nome, argumentos) -> Promise of the answer; a rejection is the plain text
//   __VURO__.listen(evento, fn)       -> Promise of a function that stops listening; fn gets
//                                        { event, payload }
//   __VURO__.dialog.open(opcoes)      -> Promise of the chosen path or null; opcoes as
//                                        { multiple: false, filters: [{ name, extensions }] }
// Everything the program sends the page (answers and events) travels as one ordered stream of
// messages, so an event always arrives before the answer of the task that sent it.
#include <string>
#include <string_view>

namespace vuro {

// The bridge's script around a transport: JS code that defines `enviar(mensagem)` (hands an
// object to the program) and may start reading the program's stream, calling `entregar(m)`
// for each message. Messages to the program: { t: "invocar", id, nome, args } and
// { t: "dialogo", id, opcoes }; from it: { t: "resposta", id, ok, v } and
// { t: "evento", nome, carga }.
std::string script_da_ponte(std::string_view transporte);

// The window's transport: WebKit's message handler "vuro"; the program answers by calling
// window.__VURO_ENTREGA__(m). With it, the window's media player gets the page's own videos
// through blobs, since it cannot read the page's scheme itself.
std::string script_da_ponte_webkit();

// The test server's transport: POST /__vuro/mensagem, and a long poll on
// GET /__vuro/entregas?desde=N answering { seq, mensagens }.
std::string script_da_ponte_http();

}  // namespace vuro
