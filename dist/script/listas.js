// An account page's operations lists: paging, sorting, details, grouping, report export.

  // ---- account page: operations lists
  var COLACAO = new Intl.Collator('pt-BR');
  function numeroDaCelula(texto) {
    if (/^\s*<\s*1/.test(texto)) return 0;
    var s = texto.replace(/[^0-9.,\u2212-]/g, '').replace(/\./g, '').replace(',', '.').replace('\u2212', '-');
    var v = parseFloat(s);
    return isFinite(v) ? v : 0;
  }
  function gerarRelatorio(bt, escopo, alvo, de, ate, rotuloOcupado, rotuloDepois) {
    var a = daAtiva();
    if (!a || !a.fonte) return;
    var antes = rotuloDepois || bt.textContent;
    bt.disabled = true;
    bt.textContent = rotuloOcupado;
    inv('exportar_relatorio', {
      tipo: a.fonte.tipo, valor: a.fonte.valor, filtro: a.filtro || 'conta', dias: a.dias || 0, de: de || '', ate: ate || '',
      carimbo: carimboDeAgora(), escopo: escopo, alvo: alvo || '',
    }).then(function (caminho) { avisaPlanilha(caminho, bt, 'relatorio'); }, function (erro) { recado('Não consegui gerar o relatório: ' + erro); }).then(function () {
      bt.disabled = false;
      bt.textContent = antes;
    });
  }
  function ligaListas(tela) {
    todos('.lista-ops', tela).forEach(ligaLista);
  }
  function ligaLista(bloco) {
    function meu(seletor) { return todos(seletor, bloco).filter(function (el) { return el.closest('.lista-ops') === bloco; }); }
    var tabela = meu('.tab-ops')[0];
    if (!tabela || !tabela.tBodies[0]) return;
    var corpo = tabela.tBodies[0];
    todos('tr.linha-detalhe, tr.grupo-ops', corpo).forEach(function (tr) { if (tr.parentNode === corpo) tr.remove(); });
    var gerada = Array.prototype.filter.call(corpo.rows, function (tr) { return tr.hasAttribute('data-i'); });
    if (!gerada.length) return;
    var ordem = gerada.slice();
    var primeiro = 0;
    var coluna = -1;
    var direcao = 0;
    var detalhe = null;
    var seletor = meu('.quantas-ops')[0];
    var ant = meu('.ops-ant')[0];
    var prox = meu('.ops-prox')[0];
    var contador = meu('.conta-ops')[0];
    var cabecas = todos('thead th', tabela);
    var btOrigem = meu('.bt-origem')[0];
    var btExporta = meu('.bt-exporta')[0];
    gerada.forEach(function (tr) { tr.classList.remove('aberta'); });
    cabecas.forEach(function (th) { th.classList.remove('asc', 'desc'); });
    tabela.classList.remove('com-origem');
    if (btOrigem) btOrigem.classList.remove('on');

    function tamanho() {
      var n = seletor ? parseInt(seletor.value, 10) : 0;
      return n > 0 ? n : ordem.length;
    }
    function pintaOps() {
      var n = tamanho();
      primeiro = Math.max(0, Math.min(primeiro, Math.max(0, ordem.length - n)));
      var ultimo = Math.min(primeiro + n, ordem.length);
      ordem.forEach(function (tr, i) { tr.classList.toggle('oculto', i < primeiro || i >= ultimo); });
      if (contador) contador.textContent = contagem(primeiro + 1) + '–' + contagem(ultimo) + ' de ' + contagem(ordem.length);
      if (ant) ant.disabled = primeiro === 0;
      if (prox) prox.disabled = ultimo >= ordem.length;
    }
    function fechaDetalhe() {
      if (!detalhe) return;
      detalhe.linha.classList.remove('aberta');
      detalhe.el.remove();
      detalhe = null;
    }
    function tiraGrupos() { todos('tr.grupo-ops', corpo).forEach(function (tr) { tr.remove(); }); }
    function recoloca(linhas) { linhas.forEach(function (tr) { corpo.appendChild(tr); }); }

    if (seletor) seletor.onchange = function () { fechaDetalhe(); primeiro = 0; pintaOps(); };
    if (ant) ant.onclick = function () { fechaDetalhe(); primeiro -= tamanho(); pintaOps(); };
    if (prox) prox.onclick = function () { fechaDetalhe(); primeiro += tamanho(); pintaOps(); };

    function valor(tr, c) {
      if (c === 0) return tr.getAttribute('data-abriu') || '';
      var td = tr.cells[c];
      if (!td) return '';
      return td.classList.contains('cel-num') ? numeroDaCelula(td.textContent) : td.textContent.trim().toLowerCase();
    }
    cabecas.forEach(function (th, c) {
      if (!th.classList.contains('ord')) { th.onclick = null; return; }
      th.onclick = function () {
        var celula = gerada[0].cells[c];
        var primeira = celula && celula.classList.contains('cel-num') ? -1 : 1;
        if (coluna !== c) { coluna = c; direcao = primeira; }
        else if (direcao === 0) direcao = primeira;
        else if (direcao === primeira) direcao = -primeira;
        else direcao = 0;
        fechaDetalhe();
        tiraGrupos();
        if (btOrigem) { btOrigem.classList.remove('on'); tabela.classList.remove('com-origem'); }
        cabecas.forEach(function (h) { h.classList.remove('asc', 'desc'); });
        if (direcao === 0) {
          coluna = -1;
          ordem = gerada.slice();
        } else {
          th.classList.add(direcao > 0 ? 'asc' : 'desc');
          var chaves = gerada.map(function (tr, i) { return { tr: tr, i: i, v: valor(tr, c) }; });
          chaves.sort(function (x, y) {
            var d = typeof x.v === 'number' && typeof y.v === 'number' ? x.v - y.v : COLACAO.compare(String(x.v), String(y.v));
            return d !== 0 ? d * direcao : x.i - y.i;
          });
          ordem = chaves.map(function (k) { return k.tr; });
        }
        recoloca(ordem);
        primeiro = 0;
        pintaOps();
      };
    });

    corpo.onclick = function (e) {
      var tr = e.target.closest('tr');
      if (!tr || tr.parentNode !== corpo || !tr.hasAttribute('data-i')) return;
      var eraEla = detalhe && detalhe.linha === tr;
      fechaDetalhe();
      if (eraEla) return;
      var el = document.createElement('tr');
      el.className = 'linha-detalhe';
      var td = document.createElement('td');
      td.colSpan = tr.cells.length;
      td.innerHTML = '<div class="detalhe-ops">' + [['entrada', 'data-ent'], ['stop loss', 'data-sl'], ['take profit', 'data-tp'], ['saída', 'data-sai']]
        .map(function (c) {
          var v = tr.getAttribute(c[1]);
          return '<span class="campo-detalhe">' + c[0] + ' ' + (v ? '<b>' + esc(v) + '</b>' : '<span class="fraco">—</span>') + '</span>';
        }).join('') + '</div>';
      el.appendChild(td);
      tr.after(el);
      tr.classList.add('aberta');
      detalhe = { linha: tr, el: el };
    };

    if (btOrigem) {
      btOrigem.onclick = function () {
        var liga = !btOrigem.classList.contains('on');
        btOrigem.classList.toggle('on', liga);
        tabela.classList.toggle('com-origem', liga);
        fechaDetalhe();
        tiraGrupos();
        cabecas.forEach(function (h) { h.classList.remove('asc', 'desc'); });
        coluna = -1;
        direcao = 0;
        if (!liga) {
          ordem = gerada.slice();
          recoloca(ordem);
        } else {
          var grupos = new Map();
          gerada.forEach(function (tr) {
            var mg = tr.getAttribute('data-magic') || '0';
            if (!grupos.has(mg)) grupos.set(mg, []);
            grupos.get(mg).push(tr);
          });
          var chaves = Array.from(grupos.keys()).sort(function (x, y) {
            if (x === '0' || y === '0') return x === '0' ? (y === '0' ? 0 : -1) : 1;
            return x < y ? -1 : x > y ? 1 : 0;
          });
          ordem = [];
          var ncol = gerada[0].cells.length;
          chaves.forEach(function (mg) {
            var linhas = grupos.get(mg);
            var cab = document.createElement('tr');
            cab.className = 'grupo-ops';
            cab.innerHTML = '<td colspan="' + ncol + '">' + esc(mg === '0' ? 'Operações manuais' : 'Robô ' + mg) +
              ' <small>' + contagem(linhas.length) + (linhas.length === 1 ? ' operação' : ' operações') + '</small></td>';
            corpo.appendChild(cab);
            recoloca(linhas);
            ordem = ordem.concat(linhas);
          });
          if (seletor) seletor.value = '0';
        }
        primeiro = 0;
        pintaOps();
      };
    }

    if (btExporta) {
      btExporta.onclick = function () {
        var visao = bloco.closest('.visao-dia, .visao-ativo') || bloco;
        var dia = visao.getAttribute('data-dia');
        gerarRelatorio(btExporta, dia ? 'dia' : 'ativo', dia || visao.getAttribute('data-ativo') || '',
          visao.getAttribute('data-de'), visao.getAttribute('data-ate'), 'gerando…');
      };
    }
    recoloca(ordem);
    pintaOps();
  }
