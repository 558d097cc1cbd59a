#include "plataforma/ponte.hpp"

namespace vuro {

namespace {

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

constexpr std::string_view FIM = R"JS(
  function entregar(m) {
    if (!m || typeof m !== 'object') return;
    if (m.t === 'resposta') {
      var p = pendentes.get(m.id);
      if (!p) return;
      pendentes.delete(m.id);
      if (m.ok) p.resolver(m.v); else p.recusar(typeof m.v === 'string' ? m.v : JSON.stringify(m.v));
    } else if (m.t === 'evento') {
      var lista = ouvintes.get(m.nome);
      if (!lista) return;
      lista.slice().forEach(function (fn) {
        try { fn({ event: m.nome, payload: m.carga }); } catch (e) { setTimeout(function () { throw e; }); }
      });
    }
  }
  function chamar(mensagem) {
    return new Promise(function (resolver, recusar) {
      var id = proximo++;
      mensagem.id = id;
      pendentes.set(id, { resolver: resolver, recusar: recusar });
      try { enviar(mensagem); } catch (e) { pendentes.delete(id); recusar(comoTexto(e)); }
    });
  }
  function invoke(nome, args) {
    return chamar({ t: 'invocar', nome: String(nome), args: args === undefined ? {} : args });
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
  function abrir(opcoes) { return chamar({ t: 'dialogo', opcoes: opcoes || {} }); }
  Object.defineProperty(window, '__VURO_ENTREGA__', { value: entregar });
  Object.defineProperty(window, '__VURO__', {
    value: Object.freeze({ invoke: invoke, listen: listen, dialog: Object.freeze({ open: abrir }) }),
    enumerable: true
  });
  if (typeof iniciar === 'function') iniciar();
})();
)JS";

constexpr std::string_view TRANSPORTE_WEBKIT = R"JS(
  function enviar(m) { window.webkit.messageHandlers.vuro.postMessage(JSON.stringify(m)); }
)JS";

constexpr std::string_view TRANSPORTE_HTTP = R"JS(
  function enviar(m) {
    var id = m.id;
    fetch('/__vuro/mensagem', { method: 'POST', headers: { 'Content-Type': 'application/json' },
                                body: JSON.stringify(m) })
      .then(function (r) { if (!r.ok) throw new Error('HTTP ' + r.status); })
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

std::string script_da_ponte(std::string_view transporte) {
  std::string script(INICIO);
  script += transporte;
  script += FIM;
  return script;
}

std::string script_da_ponte_webkit() {
  std::string script = script_da_ponte(TRANSPORTE_WEBKIT);
  script += MIDIA_DO_ESQUEMA;
  return script;
}

std::string script_da_ponte_http() {
  return script_da_ponte(TRANSPORTE_HTTP);
}

}  // namespace vuro
