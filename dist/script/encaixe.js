// Figures that stay on one line: a card or a calendar day too narrow for its figure steps the
// figure down a size; a table too wide for its box shows its rows as cards.

  var MENORES = ['menor-1', 'menor-2', 'menor-3', 'menor-4'];
  // Watched through their box: the box's size changes with the window, and the table's own size
  // is not reported.
  var TABELAS = '.tw';
  var NUMEROS = '.kpi>b, .dia>i, ' + TABELAS;
  // A day's figure is as wide as its text and measured against its cell, which clips it.
  function transborda(el) {
    var dia = el.closest('.dia');
    return dia ? el.offsetWidth > dia.clientWidth - 2 : el.scrollWidth > el.clientWidth + 1;
  }
  // Answers the step the figure took (-1: its own size fits).
  function encaixaSo(el) {
    MENORES.forEach(function (c) { el.classList.remove(c); });
    if (!el.isConnected || !el.offsetWidth) return -1;
    var i = 0;
    for (; i < MENORES.length && transborda(el); i++) {
      if (i) el.classList.remove(MENORES[i - 1]);
      el.classList.add(MENORES[i]);
    }
    return i - 1;
  }
  // The headline figures of one set of cards share one size: the one the widest of them needs,
  // so no amount reads smaller than a percentage beside it.
  function encaixa(el) {
    if (el.matches(TABELAS)) { cabeOuEmpilha(el); return; }
    var grupo = el.matches('.kpi>b') ? el.closest('.kpis') : null;
    if (!grupo) { encaixaSo(el); return; }
    var figuras = todos('.kpi>b', grupo);
    var passo = -1;
    figuras.forEach(function (f) { passo = Math.max(passo, encaixaSo(f)); });
    figuras.forEach(function (f) {
      MENORES.forEach(function (c) { f.classList.remove(c); });
      if (passo >= 0 && f.offsetWidth) f.classList.add(MENORES[passo]);
    });
  }
  // A table too wide for its box would hide its last columns behind a sideways scroll: each row
  // becomes a card instead, every figure under its column's name.
  function cabeOuEmpilha(caixa) {
    var t = caixa.querySelector(':scope>table.tab-robos, :scope>table.tab-salvas');
    if (!t) return;
    t.classList.remove('empilhada');
    if (!t.isConnected || !t.offsetWidth || t.offsetWidth <= caixa.clientWidth + 1) return;
    if (!t.querySelector('td[data-rotulo]')) {
      var nomes = todos('thead th', t).map(function (th) { return th.textContent.trim(); });
      todos('tbody tr', t).forEach(function (tr) {
        Array.prototype.forEach.call(tr.children, function (td, i) { if (i && nomes[i]) td.setAttribute('data-rotulo', nomes[i]); });
      });
    }
    t.classList.add('empilhada');
  }
  // A figure's room changes when its view is shown, a robot card opens or the window is resized.
  // The fitting waits for the next frame, so it never resizes what the observer is reporting.
  var aEncaixar = new Set();
  var quadroDoEncaixe = 0;
  var medidas = new ResizeObserver(function (itens) {
    itens.forEach(function (it) { aEncaixar.add(it.target); });
    if (quadroDoEncaixe) return;
    quadroDoEncaixe = requestAnimationFrame(function () {
      quadroDoEncaixe = 0;
      var lista = Array.from(aEncaixar);
      aEncaixar.clear();
      var grupos = new Set();
      lista.forEach(function (el) {
        var grupo = el.matches('.kpi>b') ? el.closest('.kpis') : null;
        if (grupo && grupos.has(grupo)) return;
        if (grupo) grupos.add(grupo);
        encaixa(el);
      });
    });
  });
  function numerosEm(no) {
    if (no.nodeType !== 1) return [];
    var lista = todos(NUMEROS, no);
    if (no.matches(NUMEROS)) lista.push(no);
    return lista;
  }
  // Pages come and go as whole markup: what arrives is watched, what leaves is let go.
  new MutationObserver(function (mudancas) {
    mudancas.forEach(function (m) {
      m.removedNodes.forEach(function (no) { numerosEm(no).forEach(function (el) { medidas.unobserve(el); }); });
      m.addedNodes.forEach(function (no) { numerosEm(no).forEach(function (el) { medidas.observe(el); }); });
    });
  }).observe($('#corpo'), { childList: true, subtree: true });
