// Platform-row actions, the name editor, the cTrader steps; also botao, the button maker.

  // Installing the monitor is a task (the terminal's own compiler may run): one at a time per
  // folder, whatever redraws its button meanwhile. A build without the compiled monitor
  // answers how to compile the source it copied, which is guidance, not an installation.
  var instalandoEm = new Map();
  function instalarMonitor(pasta) {
    var promessa = inv('instalar_ea', { pasta: pasta }).finally(function () { instalandoEm.delete(pasta); });
    instalandoEm.set(pasta, promessa);
    return promessa;
  }
  function ehOrientacao(resposta) { return String(resposta).indexOf('copiei o código ') === 0; }
  function botaoTrabalhando(b, texto) {
    b.disabled = true;
    b.textContent = texto;
    b.classList.add('ocupado');
    b.setAttribute('aria-busy', 'true');
  }
  // The list drawn again even when it did not change, so no button stays in its working state.
  function redesenhaMt5() {
    ultimaListaJson = null;
    return atualizarMt5();
  }

  function botao(classe, texto, titulo) {
    var b = document.createElement('button');
    b.className = classe;
    b.textContent = texto;
    if (titulo) b.title = titulo;
    // A button that shows only a sign is named by its title for whoever cannot see the sign.
    if (titulo && !/[0-9A-Za-zÀ-ÿ]/.test(texto)) b.setAttribute('aria-label', titulo);
    return b;
  }
  // Every action of a row keeps its click away from the header, which would fold the panel.
  function acao(painel, b, fn) {
    b.addEventListener('click', function (e) { e.stopPropagation(); fn(); });
    painel.appendChild(b);
    return b;
  }

  function acoesMt5(m, item, painel) {
    var p = m.pasta_dados;
    var ehVelho = m.conectado && velho(m);
    var caminho = document.createElement('div');
    caminho.className = 'mt5-caminho';
    caminho.textContent = '\u200e' + (m.origem || p);
    caminho.title = m.origem || p;
    painel.appendChild(caminho);

    if (!m.aberto && m.pode_abrir) {
      var rotuloAbrir = 'Abrir ' + nomePlat(m);
      var abrir = acao(painel, botao('bt', rotuloAbrir), function () {
        abrir.disabled = true;
        abrir.textContent = 'Abrindo…';
        inv('abrir_mt5', { pasta: p }).catch(function (erro) { avisa(erroEmSpan(erro)); });
        setTimeout(function () { abrir.disabled = false; abrir.textContent = rotuloAbrir; }, 20000);
      });
    }
    if (!m.ea_instalado || ehVelho) {
      var atualizando = !!m.ea_instalado;
      var rotuloEa = atualizando ? 'Atualizar CADRIX' : 'Instalar CADRIX';
      var trabalhando = atualizando ? 'Atualizando…' : 'Instalando…';
      var ea = acao(painel, botao('bt primario', rotuloEa), function () {
        if (instalandoEm.has(p)) return;
        botaoTrabalhando(ea, trabalhando);
        instalarMonitor(p).then(function (resposta) {
          avisa(ehOrientacao(resposta) ? esc(comMaiuscula(resposta)) : passoAPasso(m, atualizando));
        }, function (erro) { avisa(erroEmSpan(erro)); }).then(redesenhaMt5);
      });
      if (instalandoEm.has(p)) botaoTrabalhando(ea, trabalhando);
    }
    // Offered only where this version can install it.
    if (m.valdor_na_versao) {
      var rotuloValdor = function () { return m.valdor_instalada ? 'Reinstalar Valdor' : 'Instalar Valdor'; };
      var valdor = acao(painel, botao('bt', rotuloValdor()), function () {
        valdor.disabled = true;
        valdor.textContent = 'Copiando…';
        inv('instalar_valdor', { pasta: p }).then(function () {
          m.valdor_instalada = true;
          avisa('<b>A Valdor está no ' + esc(m.nome) + '.</b> No terminal, abra o <b>Navegador</b> (Ctrl+N), clique com o ' +
            'botão direito em <b>Expert Advisors</b> e escolha <b>Atualizar</b>; depois arraste o <b>ValdorLote</b> para o ' +
            'gráfico e deixe o <b>Algo Trading</b> ligado — sem ele a ordem não sai.', false);
        }, function (erro) { avisa(erroEmSpan(erro)); }).then(function () {
          valdor.disabled = false;
          valdor.textContent = rotuloValdor();
        });
      });
    }
    var fonte = { tipo: 'pasta', valor: p };
    var meta = { nome: m.nome, conta: m.conta };
    if (m.conectado) {
      acao(painel, botao(ehVelho ? 'bt' : 'bt primario', 'Ver minha conta'), function () { analisar(fonte, meta, false); });
    } else if (m.ea_instalado) {
      acao(painel, botao('bt', 'Verificar'), function () {
        inv('instalar_ea', { pasta: p }).catch(ignora).then(function () {
          analisar(fonte, meta, false);
          atualizarMt5();
        });
      });
    }
    var remover = acao(painel, botao('bt bt-remover', 'Remover monitoramento', 'Tira ' + esteItem(m) + ' da lista; o endereço fica guardado'), function () {
      remover.disabled = true;
      inv('remover_mt5', { pasta: p }).then(function (resposta) {
        paineisAbertos.delete(p);
        item.remove();
        instalacoes = instalacoes.filter(function (x) { return x.pasta_dados !== p; });
        // The row is gone from under the pointer: the confirmation is brought into view. It says
        // what the program did, which is not always all it tried.
        avisa(ehCtrader(m) ?
          '<b>' + esc(m.nome) + ' saiu da lista.</b> O robô continua instalado no cTrader: para ele parar de gravar esta conta, pare a instância (■) na aba <b>Algo</b>. Em <b>Procurar em todo o computador</b> a conta volta em segundos.' :
          removidoDoMetaTrader(m, resposta) +
          'O endereço ficou guardado: em <b>Procurar em todo o computador</b> ele volta em segundos, sem varrer o disco inteiro.');
      }, function (erro) {
        avisa(erroEmSpan(erro));
        remover.disabled = false;
      });
    });
    acao(painel, botao('bt bt-fechar-painel', '×', 'Fechar'), function () {
      painel.classList.add('oculto');
      item.querySelector('.mais-mt5').textContent = '+';
      paineisAbertos.delete(p);
    });
  }

  function removidoDoMetaTrader(m, resposta) {
    if (resposta === 'monitor apagado da pasta do MetaTrader') {
      return '<b>' + esc(m.nome) + ' saiu da lista e o monitor foi apagado da pasta dele.</b> ' +
        (m.ea_instalado ? 'Se ele estiver num gráfico agora, o MetaTrader continua com a cópia em memória até ser <b>reiniciado</b> — e o ícone some do gráfico ao arrastar um robô para esse gráfico ou fechar o terminal. ' : '');
    }
    if (resposta === 'removido do monitoramento') return '<b>' + esc(m.nome) + ' saiu da lista.</b> ';
    // The monitor's files could not be deleted: the program says so, then which, where and what
    // to do.
    var corte = String(resposta).indexOf(': ');
    if (corte < 0) return '<b>' + esc(m.nome) + '</b> ' + esc(resposta) + ' ';
    return '<b>' + esc(m.nome + ' ' + resposta.slice(0, corte)) + '.</b> ' + esc(comMaiuscula(resposta.slice(corte + 2))) + ' ';
  }

  function editaNome(item, m) {
    if (item.querySelector('.editor-nome')) return;
    var nomeEl = item.querySelector('.nome-mt5');
    var grupo = document.createElement('span');
    grupo.className = 'editor-nome';
    grupo.innerHTML = '<input type="text" maxlength="40" title="Enter salva · Esc cancela · vazio volta ao nome original">' +
      '<button class="bt salva-nome" title="Salvar" aria-label="Salvar">✓</button><button class="bt cancela-nome" ' +
      'title="Cancelar · vazio volta ao nome original" aria-label="Cancelar · vazio volta ao nome original">✗</button>';
    var campo = grupo.querySelector('input');
    campo.value = m.nome || '';
    nomeEl.replaceWith(grupo);
    item.classList.add('editando');
    editandoNome = true;
    var fechado = false;
    function fecha() {
      if (fechado) return;
      fechado = true;
      editandoNome = false;
      item.classList.remove('editando');
      if (grupo.parentNode) grupo.replaceWith(nomeEl);
    }
    function salva() {
      var nome = campo.value.trim();
      fecha();
      inv('renomear_mt5', { pasta: m.pasta_dados, nome: nome }).then(function () {
        recado(nome ? 'Nome salvo: ' + nome : 'Nome original de volta');
        return inv('listar_mt5');
      }).then(function (lista) {
        desenhaMt5(lista, true);
        desenhaMiniaturas(instalacoes);
      }).catch(function (erro) {
        // A name that could not be kept says why, for as long as it takes to read.
        avisa(erroEmSpan(erro));
      });
    }
    todos('button', grupo).forEach(function (b) { b.addEventListener('mousedown', function (e) { e.preventDefault(); }); });
    grupo.addEventListener('click', function (e) { e.stopPropagation(); });
    grupo.querySelector('.salva-nome').addEventListener('click', salva);
    grupo.querySelector('.cancela-nome').addEventListener('click', fecha);
    campo.addEventListener('keydown', function (e) {
      e.stopPropagation();
      if (e.key === 'Enter') { e.preventDefault(); salva(); }
      else if (e.key === 'Escape') { e.preventDefault(); fecha(); }
    });
    campo.addEventListener('blur', function (e) { if (!grupo.contains(e.relatedTarget)) fecha(); });
    campo.focus();
    campo.select();
  }

  function passoAPassoCtrader(atualizando, quem) {
    return '<b>Robô ' + (atualizando ? 'atualizado' : 'entregue ao cTrader') + (quem ? ' — ' + esc(quem) : '') + '.</b>' +
      '<div class="passos-grandes"><p><b>1º — Confirme no cTrader.</b> O cTrader abre uma janela pedindo para instalar o ' +
      '<b>CadrixMonitor</b>: clique em <b>Instalar</b>.</p><p><b>2º — Ligue o robô na conta.</b> Na aba <b>Algo → cBots</b>, ' +
      'escolha <b>CadrixMonitor</b> → <b>+ Adicionar instância</b>, escolha um gráfico da conta e aperte ▶.' +
      (atualizando ? ' Se a instância antiga estiver rodando, pare (■) e aperte ▶ de novo para ela usar a versão nova.' : '') +
      '</p><p><b>3º — Confirme aqui.</b> Em <b>Procurar em todo o computador</b> a conta aparece em até um minuto — marque-a ' +
      'com ✓. Para outra conta, troque de conta no cTrader e repita o passo 2.</p></div>';
  }

  // The installations not in the list seen before; none when nothing was seen yet.
  function plataformasNovas(lista) {
    var vistos = null;
    try { vistos = JSON.parse(lerChave('mt5_vistos')); } catch (e) { vistos = null; }
    if (!Array.isArray(vistos) || !vistos.length) return [];
    return lista.filter(function (m) { return vistos.indexOf(m.pasta_dados) < 0; });
  }
  function avisoDePlataformaNova(lista, novas) {
    if (novas.length) {
      var nomes = function (ms) { return ms.map(function (m) { return '<b>' + esc(m.nome) + '</b>'; }).join(', '); };
      // Only a row that has the Instalar button is sent to it.
      var semMonitor = novas.filter(function (m) { return !m.ea_instalado; });
      var resto = semMonitor.length === novas.length ? ' Quer acompanhar esta conta também? Use o botão <b>Instalar</b> ao lado dela.' :
        semMonitor.length ? ' Para acompanhar ' + nomes(semMonitor) + ', use o botão <b>Instalar</b> ao lado ' +
          (semMonitor.length === 1 ? 'dela.' : 'delas.') :
          ' O monitor já está instalado ' + (novas.length === 1 ? 'nela.' : 'nelas.');
      avisa('Encontrei uma plataforma nova: ' + nomes(novas) + '.' + resto, false);
    }
    gravarChave('mt5_vistos', JSON.stringify(lista.map(function (m) { return m.pasta_dados; })));
  }

  $('#bt-ctrader').addEventListener('click', function () {
    var b = $('#bt-ctrader');
    var rotulo = b.textContent;
    botaoTrabalhando(b, 'Entregando ao cTrader…');
    instalarMonitor('').then(function (resposta) {
      avisa(ehOrientacao(resposta) ? esc(comMaiuscula(resposta)) : passoAPassoCtrader(false, ''));
    }, function (erro) { avisa(erroEmSpan(erro)); }).then(function () {
      b.disabled = false;
      b.textContent = rotulo;
      b.classList.remove('ocupado');
      b.removeAttribute('aria-busy');
    });
  });
