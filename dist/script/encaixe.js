// Figures that stay on one line: a card or a calendar day too narrow for its figure steps the
// figure down a size.

  var MENORES = ['menor-1', 'menor-2', 'menor-3', 'menor-4'];
  var NUMEROS = '.kpi>b, .dia>i';
  // A day's figure is as wide as its text and measured against its cell, which clips it.
  function transborda(el) {
    var dia = el.closest('.dia');
    return dia ? el.offsetWidth > dia.clientWidth - 2 : el.scrollWidth > el.clientWidth + 1;
  }
  function encaixa(el) {
    MENORES.forEach(function (c) { el.classList.remove(c); });
    if (!el.isConnected || !el.offsetWidth) return;
    for (var i = 0; i < MENORES.length && transborda(el); i++) {
      if (i) el.classList.remove(MENORES[i - 1]);
      el.classList.add(MENORES[i]);
    }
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
      lista.forEach(encaixa);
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
