/*
 * Turns the page-side bridge into script text and reads the page's messages on the program side.
 * The script is assembled as the opening part, two constants, a transport that defines `enviar`
 * (and, for HTTP, `iniciar`), then the closing part, whose final step calls `iniciar` if it
 * exists; the WebKit script also gets the media fallback appended. `ler_mensagem_da_ponte` parses
 * each message once through `Leitor`, which records the top-level id while parsing and stops at
 * the nesting limit, then picks the members its kind needs. `recebimento_em_json` writes the
 * acknowledgement the program sends back once an id is known.
 */
#include "plataforma/ponte.hpp"

#include <cstdint>

namespace vuro {

namespace {

using Json = nlohmann::ordered_json;

// The guard makes a second injection leave the first bridge and its maps in place. `pendentes`
// maps a call's id to its promise callbacks and timer, and `ouvintes` maps an event name to its
// listener list. `comoTexto` turns any thrown value into the plain text that rejections carry.
constexpr std::string_view INICIO = R"JS((function () {
  'use strict';
  if (window.__VURO__) return;
  var pendentes = new Map();
  var ouvintes = new Map();
  var proximo = 1;
  function comoTexto(erro) {
    if (typeof erro === 'string') return erro;
    if (erro && typeof erro.message === 'string') return erro.message;
    return String(erro);
  }
)JS";

// A 'recebida' message only stops the call's timer; the call stays pending until its 'resposta'. A
// response whose id is unknown or already settled is dropped. Listeners run over a copy of their
// list, so one that unsubscribes during delivery does not make the next one be skipped, and a
// throwing listener is rethrown asynchronously so the rest still run. `iniciar` is tested with
// typeof because only one transport defines it. `ESPERA_DO_RECEBIMENTO` and `NAO_RECEBIDA` are
// declared between the parts by `script_da_ponte`.
constexpr std::string_view FIM = R"JS(
  function entregar(m) {
    if (!m || typeof m !== 'object') return;
    if (m.t === 'recebida') {
      recebida(m.id);
    } else if (m.t === 'resposta') {
      var p = pendentes.get(m.id);
      if (!p) return;
      pendentes.delete(m.id);
      clearTimeout(p.relogio);
      if (m.ok) p.resolver(m.v); else p.recusar(typeof m.v === 'string' ? m.v : JSON.stringify(m.v));
    } else if (m.t === 'evento') {
      var lista = ouvintes.get(m.nome);
      if (!lista) return;
      lista.slice().forEach(function (fn) {
        try { fn({ event: m.nome, payload: m.carga }); } catch (e) { setTimeout(function () { throw e; }); }
      });
    }
  }
  function recebida(id) {
    var p = pendentes.get(id);
    if (p) clearTimeout(p.relogio);
  }
  // The id goes right after the kind, so the program can name the call even when what follows
  // cannot be read; a call it never acknowledges is given up with a sentence.
  function chamar(tipo, campos) {
    return new Promise(function (resolver, recusar) {
      var id = proximo++;
      var mensagem = { t: tipo, id: id };
      Object.keys(campos).forEach(function (k) { mensagem[k] = campos[k]; });
      var pendente = { resolver: resolver, recusar: recusar, relogio: null };
      pendente.relogio = setTimeout(function () {
        if (pendentes.get(id) !== pendente) return;
        pendentes.delete(id);
        recusar(NAO_RECEBIDA);
      }, ESPERA_DO_RECEBIMENTO);
      pendentes.set(id, pendente);
      try {
        enviar(mensagem);
      } catch (e) {
        clearTimeout(pendente.relogio);
        pendentes.delete(id);
        recusar(comoTexto(e));
      }
    });
  }
  function invoke(nome, args) {
    return chamar('invocar', { nome: String(nome), args: args === undefined ? {} : args });
  }
  function listen(evento, fn) {
    var nome = String(evento);
    if (typeof fn !== 'function') return Promise.reject('listen: o segundo argumento deve ser uma função');
    if (!ouvintes.has(nome)) ouvintes.set(nome, []);
    ouvintes.get(nome).push(fn);
    return Promise.resolve(function () {
      var lista = ouvintes.get(nome) || [];
      var i = lista.indexOf(fn);
      if (i >= 0) lista.splice(i, 1);
    });
  }
  function abrir(opcoes) { return chamar('dialogo', { opcoes: opcoes || {} }); }
  Object.defineProperty(window, '__VURO_ENTREGA__', { value: entregar });
  Object.defineProperty(window, '__VURO__', {
    value: Object.freeze({ invoke: invoke, listen: listen, dialog: Object.freeze({ open: abrir }) }),
    enumerable: true
  });
  if (typeof iniciar === 'function') iniciar();
})();
)JS";

// The program's acknowledgement comes back separately, as a 'recebida' message delivered through
// `entregar`.
constexpr std::string_view TRANSPORTE_WEBKIT = R"JS(
  function enviar(m) { window.webkit.messageHandlers.vuro.postMessage(JSON.stringify(m)); }
)JS";

// A successful POST counts as the acknowledgement. A failed or non-2xx POST rejects the call on
// the spot, through a 'resposta' built locally. `iniciar` long-polls with the last `seq` seen and
// retries after 200 ms on any fetch or JSON failure. Its ids are the clock's milliseconds times
// 1000, which still fit well within both int64 and JavaScript's exact integers.
constexpr std::string_view TRANSPORTE_HTTP = R"JS(
  function enviar(m) {
    var id = m.id;
    fetch('/__vuro/mensagem', { method: 'POST', headers: { 'Content-Type': 'application/json' },
                                body: JSON.stringify(m) })
      .then(function (r) { if (!r.ok) throw new Error('HTTP ' + r.status); recebida(id); })
      .catch(function (e) { entregar({ t: 'resposta', id: id, ok: false, v: comoTexto(e) }); });
  }
  function iniciar() {
    // The stream replays every answer since the server started, so a reloaded page numbers its
    // calls past the earlier pages' ids: an old answer never settles a new call.
    proximo = Date.now() * 1000;
    var visto = 0;
    function ler() {
      fetch('/__vuro/entregas?desde=' + visto)
        .then(function (r) { return r.json(); })
        .then(function (d) {
          d.mensagens.forEach(function (m) { entregar(m); });
          visto = d.seq;
          ler();
        }, function () { setTimeout(ler, 200); });
    }
    ler();
  }
)JS";

// Builds the message's DOM as the parser reads it, keeping the nesting bounded and noting the
// top-level id the moment it is read.
class Leitor {
 public:
  // The DOM builder fills the caller's `raiz`; `false` makes parse errors come back as a false
  // return instead of an exception.
  explicit Leitor(Json& raiz) : dom_(raiz, false) {}

  // Each scalar first passes through `escalar`, which may record the id, and then goes to the DOM
  // builder; returning false from any handler ends the parse.
  bool null() { return escalar(Json()) && dom_.null(); }
  bool boolean(bool b) { return escalar(Json(b)) && dom_.boolean(b); }
  bool number_integer(Json::number_integer_t n) {
    return escalar(Json(n)) && dom_.number_integer(n);
  }
  bool number_unsigned(Json::number_unsigned_t n) {
    return escalar(Json(n)) && dom_.number_unsigned(n);
  }
  bool number_float(Json::number_float_t n, const Json::string_t& s) {
    return escalar(Json(n)) && dom_.number_float(n, s);
  }
  // Strings and binaries reach `escalar` as null, so an id written as a string clears `id`.
  bool string(Json::string_t& s) { return escalar(Json()) && dom_.string(s); }
  bool binary(Json::binary_t& b) { return escalar(Json()) && dom_.binary(b); }
  bool start_object(std::size_t n) { return entrar() && dom_.start_object(n); }
  // Only keys of the message's own object (depth 1) are tracked; keys in nested values leave
  // `chave_` alone.
  bool key(Json::string_t& k) {
    if (profundidade_ == 1) chave_ = k;
    return dom_.key(k);
  }
  // Every successful `entrar` is matched by one of these decrements, so `profundidade_` is always
  // the depth of the value being read.
  bool end_object() {
    --profundidade_;
    return dom_.end_object();
  }
  bool start_array(std::size_t n) { return entrar() && dom_.start_array(n); }
  bool end_array() {
    --profundidade_;
    return dom_.end_array();
  }
  // With exceptions off, the DOM builder records the error and returns false, which makes
  // `sax_parse` return false.
  bool parse_error(std::size_t posicao, const std::string& ultimo,
                   const nlohmann::detail::exception& erro) {
    return dom_.parse_error(posicao, ultimo, erro);
  }

  // Set or cleared by each scalar read directly under a top-level "id" key, so it is known even
  // when the text breaks later on.
  std::optional<std::int64_t> id;
  // Tells the caller that the parse stopped because of nesting, not because the JSON was invalid.
  bool fundo_demais = false;

 private:
  // The message's own object is depth 1. Nesting 63 lists under "args" reaches depth 64 and is
  // accepted, while 64 lists reach 65 and are refused. Returning false stops the parse at once, so
  // a 100000-deep text is never built.
  bool entrar() {
    if (++profundidade_ > PROFUNDIDADE_MAXIMA_DA_MENSAGEM) {
      fundo_demais = true;
      return false;
    }
    if (profundidade_ == 2) chave_.clear();  // a value that is a list or object is no id
    return true;
  }
  // nlohmann reads non-negative integers as unsigned and `is_number_integer` is true for them too.
  // So 7 takes the second branch and -3 the first. 9223372036854775808 is INT64_MAX + 1 and clears
  // the id, and so do a float, a bool or a null.
  bool escalar(const Json& valor) {
    if (profundidade_ == 1 && chave_ == "id") {
      if (valor.is_number_integer() && !valor.is_number_unsigned()) {
        id = valor.get<std::int64_t>();
      } else if (valor.is_number_unsigned() &&
                 valor.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT64_MAX)) {
        id = static_cast<std::int64_t>(valor.get<std::uint64_t>());
      } else {
        id.reset();
      }
    }
    return true;
  }

  nlohmann::detail::json_sax_dom_parser<Json> dom_;
  std::size_t profundidade_ = 0;
  Json::string_t chave_;
};

// WebKitGTK's media player reads only http(s), blob, data and file addresses, never the page's
// own scheme, and it reads blobs unreliably (sought pieces arrive from the wrong place). A video
// or audio of the page's own files that the player refuses is therefore read by the page (fetch
// reaches the scheme) and handed to the player whole, through a MediaSource, before the page
// hears of the failure. A file that cannot be read or played that way fails as before.
constexpr std::string_view MIDIA_DO_ESQUEMA = R"JS((function () {
  'use strict';
  if (!window.MediaSource) return;
  var lidos = new Map();       // own address -> promise of { tipo, bytes }
  var falhas = new WeakSet();  // media elements whose failure is passed on to the page
  function ler(endereco) {
    if (!lidos.has(endereco)) {
      var lido = fetch(endereco).then(function (r) {
        if (!r.ok) throw new Error('HTTP ' + r.status);
        var tipo = r.headers.get('Content-Type') || 'video/mp4';
        return r.arrayBuffer().then(function (bytes) { return { tipo: tipo, bytes: bytes }; });
      });
      lido.catch(function () { lidos.delete(endereco); });
      lidos.set(endereco, lido);
    }
    return lidos.get(endereco);
  }
  function tocar(midia, arquivo) {
    var fonte = new MediaSource();
    fonte.addEventListener('sourceopen', function () {
      URL.revokeObjectURL(midia.src);
      try {
        var buffer = fonte.addSourceBuffer(arquivo.tipo);
        buffer.addEventListener('updateend', function () {
          if (fonte.readyState === 'open') fonte.endOfStream();
        }, { once: true });
        buffer.appendBuffer(arquivo.bytes);
      } catch (erro) {
        // A type the player does not take: the element fails, and the page hears it.
        fonte.endOfStream('decode');
      }
    }, { once: true });
    midia.src = URL.createObjectURL(fonte);
  }
  window.addEventListener('error', function (e) {
    var midia = e.target;
    if (!(midia instanceof HTMLMediaElement)) return;
    var endereco = midia.currentSrc || midia.src;
    if (!endereco || new URL(endereco, location.href).protocol !== location.protocol) return;
    if (falhas.delete(midia)) return;
    e.stopImmediatePropagation();
    ler(endereco).then(function (arquivo) {
      if ((midia.currentSrc || midia.src) === endereco) tocar(midia, arquivo);
    }, function () {
      falhas.add(midia);
      midia.dispatchEvent(new Event('error'));
    });
  }, true);
})();
)JS";

}  // namespace

// The id is copied before any refusal, so even a message that fails to parse can be answered if
// its id came first.
MensagemDaPonte ler_mensagem_da_ponte(std::string_view texto) {
  MensagemDaPonte mensagem;
  Json raiz;
  Leitor leitor(raiz);
  // The parse is strict: text after the closing brace, such as " resto", makes it fail.
  const bool lida = Json::sax_parse(texto.begin(), texto.end(), &leitor);
  mensagem.id = leitor.id;
  // Checked before `lida`, because a parse stopped at the nesting limit also reports failure.
  if (leitor.fundo_demais) {
    mensagem.recusa = TEXTO_MENSAGEM_FUNDA;
    return mensagem;
  }
  // A top-level value other than an object, such as [1,2] or empty text, counts as unreadable.
  if (!lida || !raiz.is_object()) {
    mensagem.recusa = TEXTO_MENSAGEM_ILEGIVEL;
    return mensagem;
  }
  // Only string members count, so {"t":5} gives an empty kind and is refused as incomplete.
  auto texto_de = [&raiz](const char* chave) -> std::optional<std::string> {
    auto it = raiz.find(chave);
    if (it == raiz.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
  };
  // Moves the member out of `raiz` without copying. An absent member becomes an empty object,
  // while a present non-object value is passed on as it is.
  auto parte = [&raiz](const char* chave) {
    auto it = raiz.find(chave);
    return it == raiz.end() ? Json::object() : std::move(*it);
  };
  // The kind is stored before the checks below, so a refused message still reports the kind it
  // had, for example "outro".
  mensagem.tipo = texto_de("t").value_or("");
  if (mensagem.tipo == "invocar") {
    auto nome = texto_de("nome");
    if (!nome) {
      mensagem.recusa = TEXTO_MENSAGEM_INCOMPLETA;
      return mensagem;
    }
    mensagem.nome = std::move(*nome);
    mensagem.argumentos = parte("args");
  } else if (mensagem.tipo == "dialogo") {
    mensagem.opcoes = parte("opcoes");
  } else {
    mensagem.recusa = TEXTO_MENSAGEM_INCOMPLETA;
  }
  return mensagem;
}

// Built by hand; an integer id needs no escaping.
std::string recebimento_em_json(std::int64_t id) {
  return "{\"t\":\"recebida\",\"id\":" + std::to_string(id) + "}";
}

// The constants must come before `FIM`, whose `chamar` reads them. Dumping the text as JSON makes
// it a valid quoted JavaScript string literal.
std::string script_da_ponte(std::string_view transporte) {
  std::string script(INICIO);
  script += "  var ESPERA_DO_RECEBIMENTO = " + std::to_string(ESPERA_DO_RECEBIMENTO_MS) + ";\n";
  script += "  var NAO_RECEBIDA = " + Json(std::string(TEXTO_NAO_RECEBIDA)).dump() + ";\n";
  script += transporte;
  script += FIM;
  return script;
}

// The media script is a separate self-running function appended after the bridge.
std::string script_da_ponte_webkit() {
  std::string script = script_da_ponte(TRANSPORTE_WEBKIT);
  script += MIDIA_DO_ESQUEMA;
  return script;
}

std::string script_da_ponte_http() {
  return script_da_ponte(TRANSPORTE_HTTP);
}

}  // namespace vuro
