// Constants, shared state, the bridge to the program (inv) and the helpers every screen uses.
  var PASSOS = [0.8, 0.9, 1, 1.1, 1.25, 1.4, 1.5];
  var DIAS_PADRAO = 7;
  var MAX_COPIAS = 8;
  var ID_CONTAS = '__minhas-contas';
  var TELAS = ['inicio', 'conectar', 'painel', 'pesquisa', 'sobre'];

  var instalacoes = [];
  var pendentes = [];
  var buscando = false;
  // The found list stays under the platform list from a search's start until it is closed, so
  // that the search's outcome is said also when it found nothing new.
  var achadosAbertos = false;
  // The user stopped the running search: what it found is then only what it saw before.
  var buscaParada = false;
  var editandoNome = false;
  var abas = [];
  var ativa = null;
  var copiaSeq = 0;
  var contaNaTela = null;
  var CFG = { redes: [], videos: [] };
  var CANAL = 'site';

  var ponte = window.__VURO__;
  function inv(nome, args) { return ponte.invoke(nome, args || {}); }
  function $(seletor) { return document.querySelector(seletor); }
  function todos(seletor, raiz) { return Array.prototype.slice.call((raiz || document).querySelectorAll(seletor)); }
  function ignora() {}

  // Data texts go into markup only through this.
  function esc(texto) {
    return String(texto == null ? '' : texto).replace(/&/g, '&amp;').replace(/</g, '&lt;')
      .replace(/>/g, '&gt;').replace(/"/g, '&quot;').replace(/'/g, '&#39;');
  }
  // A count as Portuguese writes it: thousands grouped by '.' ("100.000").
  function contagem(n) {
    var v = Math.round(Number(n));
    return isFinite(v) ? String(v).replace(/\B(?=(\d{3})+(?!\d))/g, '.') : String(n == null ? '' : n);
  }
  // The program's sentences begin in lower case so they can follow a prefix; shown alone, as a
  // notice, they begin as a sentence does.
  function comMaiuscula(texto) {
    var s = String(texto == null ? '' : texto);
    return s.charAt(0).toLocaleUpperCase('pt-BR') + s.slice(1);
  }
  function erroEmSpan(erro) { return '<span class="erro">' + esc(comMaiuscula(erro)) + '</span>'; }

  // Local storage may be missing altogether: every failure leaves the defaults.
  function lerChave(chave) { try { return window.localStorage.getItem(chave); } catch (e) { return null; } }
  function gravarChave(chave, valor) { try { window.localStorage.setItem(chave, valor); } catch (e) { /* sem armazenamento */ } }
