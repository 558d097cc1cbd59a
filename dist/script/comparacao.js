// Period comparison and the saved comparisons with their export.

  // ---- period comparison
  function pintaBotaoPesquisa() {
    var a = daAtiva();
    $('#bt-pesquisa').classList.toggle('on', !!a && a.modo === 'pesquisa');
  }
  $('#bt-pesquisa').addEventListener('click', function () {
    var a = daAtiva();
    if (!a) return;
    a.modo = telaVisivel('pesquisa') ? 'painel' : 'pesquisa';
    mostrarAtiva();
  });
  $('#fecha-pesquisa').addEventListener('click', function () {
    var a = daAtiva();
    if (!a) { mostrar('inicio'); return; }
    a.modo = 'painel';
    mostrarAtiva();
  });
  function marcaAtalho(dias) {
    todos('#tela-pesquisa .atalho').forEach(function (b) {
      b.classList.toggle('on', dias !== null && b.getAttribute('data-dias') === String(dias));
    });
    $('#selo-personalizado').classList.toggle('on', dias === null);
  }
  function pintaPesquisa(a) {
    var saida = $('#saida-pesquisa');
    saida.innerHTML = a.comp ? a.comp.html : '';
    $('#pe-salvar').classList.toggle('oculto', !a.comp);
    if (a.comp) {
      $('#dt-de').value = a.comp.resumo.de;
      $('#dt-ate').value = a.comp.resumo.ate;
      marcaAtalho(null);
    } else {
      $('#dt-ate').value = hojeISO(0);
      $('#dt-de').value = hojeISO(-30);
      marcaAtalho(30);
    }
    desenhaSalvas(a);
  }
  ['#dt-de', '#dt-ate'].forEach(function (s) { $(s).addEventListener('input', function () { marcaAtalho(null); }); });
  todos('#tela-pesquisa .atalho').forEach(function (b) {
    b.addEventListener('click', function () {
      var dias = parseInt(b.getAttribute('data-dias'), 10);
      $('#dt-ate').value = hojeISO(0);
      $('#dt-de').value = hojeISO(-dias);
      marcaAtalho(dias);
      $('#bt-comparar').click();
    });
  });
  $('#bt-comparar').addEventListener('click', function () {
    var a = daAtiva();
    if (!a || !a.fonte) return;
    var bt = $('#bt-comparar');
    var saida = $('#saida-pesquisa');
    bt.disabled = true;
    bt.textContent = 'Comparando…';
    inv('pesquisar_desempenho', { tipo: a.fonte.tipo, valor: a.fonte.valor, de: $('#dt-de').value, ate: $('#dt-ate').value })
      .then(function (r) {
        if (r && r.ok) {
          a.comp = { html: r.html, cards: r.cards, resumo: r.resumo };
          saida.innerHTML = r.html;
        } else {
          a.comp = null;
          saida.innerHTML = '<div class="aviso">' + esc(comMaiuscula(r ? r.erro : '')) + '</div>';
        }
      }, function (erro) {
        a.comp = null;
        saida.innerHTML = '<div class="aviso">' + erroEmSpan(erro) + '</div>';
      }).then(function () {
        if (daAtiva() === a) $('#pe-salvar').classList.toggle('oculto', !a.comp);
        bt.textContent = 'Comparar';
        bt.disabled = false;
        saida.scrollIntoView({ behavior: 'smooth', block: 'nearest' });
      });
  });
  $('#bt-salvar-comp').addEventListener('click', function () {
    var a = daAtiva();
    if (!a || !a.comp) return;
    var id = a.comp.resumo.de + '~' + a.comp.resumo.ate;
    a.salvas = (a.salvas || []).filter(function (s) { return s.id !== id; });
    a.salvas.unshift({ id: id, resumo: a.comp.resumo, cards: a.comp.cards });
    desenhaSalvas(a);
    $('#salvas').scrollIntoView({ behavior: 'smooth', block: 'nearest' });
  });

  // Money as the pages write it: U+2212 for a loss, and nothing that rounds to zero is negative.
  function dinheiroBr(v) {
    var n = Number(v);
    var t = Math.abs(n).toLocaleString('pt-BR', { minimumFractionDigits: 2, maximumFractionDigits: 2 });
    return (n < 0 && t !== '0,00' ? '\u2212' : '') + t;
  }
  // A figure that reads 0,00 is neither gain nor loss.
  function corDoSinal(v) { return dinheiroBr(v) === '0,00' ? 'zero' : Number(v) < 0 ? 'neg' : 'pos'; }
  // A change as the pages write every share: whole from 10 %, one decimal below, "menos de
  // 0,1%" for one too small to show, U+2212 for a fall; a change the comparison could not
  // measure (no earlier value) comes as null.
  function textoDelta(pct) {
    var n = pct === null ? NaN : Number(pct);
    if (!isFinite(n)) return 'Δ —';
    if (n === 0) return 'Δ 0%';
    var a = Math.abs(n);
    var t = a >= 9.95 ? Math.round(a).toLocaleString('pt-BR') : a.toFixed(1).replace('.', ',');
    if (t === '0,0') return 'Δ menos de 0,1%';
    return 'Δ ' + (n > 0 ? '+' : '\u2212') + t + '%';
  }
  var COLUNAS_DELTA = [['Taxa de acerto', ['acerto']], ['Ganho médio', ['ganho_medio']], ['Perda média', ['perda_media']],
    ['Payoff', ['payoff']], ['DD', ['queda_pct', 'queda']]];
  // Each cell carries its column's name, which a narrow window writes above the value.
  function celulaDelta(resumo, chaves, rotulo) {
    var abre = '<td class="cel-num" data-rotulo="' + esc(rotulo) + '">';
    var d = null;
    chaves.some(function (k) {
      (resumo.deltas || []).forEach(function (x) { if (!d && x.chave === k) d = x; });
      return !!d;
    });
    if (!d) return abre + '—</td>';
    var cor = Number(d.variacao_pct) === 0 ? 'zero' : d.melhorou ? 'pos' : 'neg';
    return abre + '<b class="' + cor + '">' + esc(d.valor) + '</b><small class="' + cor + '">' +
      esc(textoDelta(d.variacao_pct)) + '</small></td>';
  }
  function periodoTexto(de, ate) { return viraData(de) + ' a ' + viraData(ate); }
  function desenhaSalvas(a, abertas) {
    var caixa = $('#salvas');
    var salvas = a.salvas || [];
    caixa.innerHTML = '';
    if (!salvas.length) return;
    abertas = abertas || new Set();
    var html = '<div class="salvas-tit"><h3>Comparações salvas</h3><button id="bt-exportar-comp" class="bt">Exportar comparação</button>' +
      '<label class="so-numeros"><input type="checkbox" id="so-numeros"> somente os números</label></div>' +
      '<p id="recado-salvas" class="recado-salvas oculto"></p>' +
      '<p class="fraco">Cada coluna mostra o valor do período e, abaixo, o <b>Δ</b> — a variação em relação ao período anterior de mesmo tamanho. A cor diz se o movimento foi a favor ou contra.</p>' +
      '<div class="tw"><table class="tab-salvas"><thead><tr><th></th><th>Período</th><th class="cel-num">Operações</th><th class="cel-num">Lucro/prejuízo</th>' +
      COLUNAS_DELTA.map(function (c) { return '<th class="cel-num">' + c[0] + '</th>'; }).join('') + '<th></th></tr></thead><tbody>';
    var ncol = 5 + COLUNAS_DELTA.length;
    salvas.forEach(function (s, i) {
      var r = s.resumo || {};
      var aberta = abertas.has(s.id);
      html += '<tr class="linha-salva' + (aberta ? ' aberta' : '') + '" data-id="' + esc(s.id) + '"><td class="setas-salva"><span class="marca-salva">' +
        (aberta ? '▾' : '▸') + '</span><button class="setinha sobe" title="Subir esta linha" aria-label="Subir esta linha"' + (i === 0 ? ' disabled' : '') + '>▲</button>' +
        '<button class="setinha desce" title="Descer esta linha" aria-label="Descer esta linha"' + (i === salvas.length - 1 ? ' disabled' : '') + '>▼</button></td>' +
        '<td class="cel-periodo"><b>' + esc(periodoTexto(r.de, r.ate)) + '</b><small>' + esc('comparado com ' + periodoTexto(r.de_ant, r.ate_ant)) + '</small></td>' +
        '<td class="cel-num" data-rotulo="Operações">' + esc(contagem(r.n)) + '<small>' + esc('× ' + contagem(r.n_ant)) + '</small></td>' +
        '<td class="cel-num" data-rotulo="Lucro/prejuízo"><span class="' + corDoSinal(r.resultado) + '">' + esc(r.moeda + ' ' + dinheiroBr(r.resultado)) + '</span>' +
        '<small class="' + corDoSinal(r.resultado_ant) + '">' + esc('antes ' + r.moeda + ' ' + dinheiroBr(r.resultado_ant)) + '</small></td>' +
        COLUNAS_DELTA.map(function (c) { return celulaDelta(r, c[1], c[0]); }).join('') +
        '<td class="cel-lixo"><button class="bt-lixo" title="Excluir esta comparação" aria-label="Excluir esta comparação">🗑</button></td></tr>' +
        '<tr class="detalhe-salva' + (aberta ? '' : ' oculto') + '"><td colspan="' + ncol + '"><div class="vel-grade"></div></td></tr>';
    });
    caixa.innerHTML = html + '</tbody></table></div>';
    var linhas = todos('tr.linha-salva', caixa);
    linhas.forEach(function (tr, i) {
      var detalhe = tr.nextElementSibling;
      detalhe.querySelector('.vel-grade').innerHTML = salvas[i].cards || '';
      tr.addEventListener('click', function (e) {
        if (e.target.closest('button')) return;
        var abrir = detalhe.classList.contains('oculto');
        detalhe.classList.toggle('oculto', !abrir);
        tr.classList.toggle('aberta', abrir);
        tr.querySelector('.marca-salva').textContent = abrir ? '▾' : '▸';
        repintaCorpo();
      });
      function troca(j) {
        var abertasAgora = new Set(linhas.filter(function (l) { return l.classList.contains('aberta'); })
          .map(function (l) { return l.getAttribute('data-id'); }));
        var x = salvas[i];
        salvas[i] = salvas[j];
        salvas[j] = x;
        desenhaSalvas(a, abertasAgora);
        repintaCorpo();
      }
      tr.querySelector('.sobe').addEventListener('click', function () { if (i > 0) troca(i - 1); });
      tr.querySelector('.desce').addEventListener('click', function () { if (i < salvas.length - 1) troca(i + 1); });
      tr.querySelector('.bt-lixo').addEventListener('click', function () {
        salvas.splice(i, 1);
        desenhaSalvas(a);
        repintaCorpo();
      });
    });
    var exportar = $('#bt-exportar-comp');
    exportar.addEventListener('click', function () {
      if (!salvas.length) return;
      var completa = !$('#so-numeros').checked;
      var recadoSalvas = $('#recado-salvas');
      exportar.disabled = true;
      exportar.textContent = 'Gerando…';
      inv('exportar_comparacoes', {
        conta: a.conta || a.id, corretora: a.nome || '', carimbo: carimboDeAgora(),
        linhas: salvas.map(function (s) { return s.resumo; }), completa: completa,
      }).then(function (caminho) {
        recadoSalvas.className = 'recado-salvas';
        recadoSalvas.innerHTML = planilhaSalva(caminho);
        ligaAbrirPlanilha(recadoSalvas);
        avisaPlanilha(caminho, exportar);
      }, function (erro) {
        recadoSalvas.className = 'recado-salvas ruim';
        recadoSalvas.textContent = 'Não consegui gerar a planilha: ' + erro;
      }).then(function () {
        exportar.textContent = 'Exportar comparação';
        exportar.disabled = false;
      });
    });
  }
