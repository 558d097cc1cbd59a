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
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace vuro {

// The bridge's script around a transport: JS code that defines `enviar(mensagem)` (hands an
// object to the program) and may start reading the program's stream, calling `entregar(m)`
// for each message. Messages to the program: { t: "invocar", id, nome, args } and
// { t: "dialogo", id, opcoes }, the id always second; from it: { t: "recebida", id } as soon as
// a message's id is read (the HTTP transport takes its POST's success for it), { t: "resposta",
// id, ok, v } and { t: "evento", nome, carga }. A call the program has not acknowledged after
// `ESPERA_DO_RECEBIMENTO_MS` is rejected with `TEXTO_NAO_RECEBIDA`: its message could not be read
// far enough to know whom to answer.
std::string script_da_ponte(std::string_view transporte);

inline constexpr int ESPERA_DO_RECEBIMENTO_MS = 30000;
inline constexpr std::string_view TEXTO_NAO_RECEBIDA =
    "o programa não conseguiu ler este pedido (nenhuma resposta chegou)";

// Lists and objects nested deeper than this in a message are refused: no call needs more than a
// handful, and what the program does with a value must not recurse without bound.
inline constexpr std::size_t PROFUNDIDADE_MAXIMA_DA_MENSAGEM = 64;

inline constexpr std::string_view TEXTO_MENSAGEM_ILEGIVEL =
    "não consegui ler este pedido: o texto dele não é JSON válido";
inline constexpr std::string_view TEXTO_MENSAGEM_FUNDA =
    "não consegui ler este pedido: ele tem listas ou objetos uns dentro dos outros em mais de 64 "
    "níveis";
inline constexpr std::string_view TEXTO_MENSAGEM_INCOMPLETA =
    "não consegui ler este pedido: faltam o tipo dele ou o nome do comando";

// One message from the page as the program reads it, in one pass over its text: the arguments
// come out parsed, to be handed on as they are.
struct MensagemDaPonte {
  std::optional<std::int64_t> id;     // known as soon as it is read, even if the rest is broken
  std::string tipo;                   // "invocar" or "dialogo"
  std::string nome;                   // the command's name, for "invocar"
  nlohmann::ordered_json argumentos;  // "args" (an empty object when absent)
  nlohmann::ordered_json opcoes;      // "opcoes" of the file dialog (an empty object when absent)
  // Why it cannot be served; with an id it is answered as the call's rejection, without one
  // nobody can be told.
  std::optional<std::string> recusa;
};

MensagemDaPonte ler_mensagem_da_ponte(std::string_view texto);

// The acknowledgement sent, as JSON, as soon as a message's id is known.
std::string recebimento_em_json(std::int64_t id);

// The window's transport: WebKit's message handler "vuro"; the program answers by calling
// window.__VURO_ENTREGA__(m). With it, the window's media player gets the page's own videos
// through blobs, since it cannot read the page's scheme itself.
std::string script_da_ponte_webkit();

// The test server's transport: POST /__vuro/mensagem (its success is the acknowledgement; a
// message whose id cannot be read is refused with 400), and a long poll on
// GET /__vuro/entregas?desde=N answering { seq, mensagens }.
std::string script_da_ponte_http();

}  // namespace vuro
