// The account page and the robot page of the example accounts, opened as files in the system's
// headless Chromium with scripts off, at the window's initial and minimum sizes, light and dark.
// Checks go by geometry and computed style; screenshots are left for a person to look at.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, mkdirSync, rmSync, existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { chromium } from 'playwright-core';

const PAGINAS = process.env.VURO_PAGINAS;
const CAPTURAS = process.env.VURO_CAPTURAS ?? path.join(tmpdir(), 'vuro-capturas');
const TAMANHOS = [{ width: 1360, height: 940 }, { width: 940, height: 620 }];
const ESQUEMAS = ['light', 'dark'];
const CORES = {
  light: { pos: 'rgb(35, 100, 178)', neg: 'rgb(179, 51, 51)', plano: 'rgb(249, 249, 247)' },
  dark: { pos: 'rgb(67, 141, 230)', neg: 'rgb(219, 103, 103)', plano: 'rgb(13, 13, 13)' },
};

let contexto, pastaUsuario;

before(async () => {
  assert.ok(PAGINAS && existsSync(path.join(PAGINAS, 'robos-conta.html')),
            'VURO_PAGINAS aponta para as páginas escritas por gerar_paginas');
  mkdirSync(CAPTURAS, { recursive: true });
  pastaUsuario = mkdtempSync(path.join(tmpdir(), 'vuro-chromium-'));
  contexto = await chromium.launchPersistentContext(pastaUsuario, {
    executablePath: '/usr/bin/chromium',
    headless: true,
    javaScriptEnabled: false,
    args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
           '--disable-background-networking', '--disable-component-update', '--disable-sync'],
  });
  // Only the page files themselves: nothing from the network.
  await contexto.route('**/*', (rota) =>
    rota.request().url().startsWith('file:') ? rota.continue() : rota.abort());
});

after(async () => {
  await contexto?.close();
  if (pastaUsuario) rmSync(pastaUsuario, { recursive: true, force: true });
});

async function abrir(arquivo, tamanho, esquema) {
  const pagina = await contexto.newPage();
  await pagina.setViewportSize(tamanho);
  await pagina.emulateMedia({ colorScheme: esquema });
  await pagina.goto(pathToFileURL(path.join(PAGINAS, arquivo)).href);
  return pagina;
}

// Polls `condicao` (run in the page) until it holds; transitions take a fifth of a second.
async function esperar(pagina, condicao, arg, descricao) {
  for (let i = 0; i < 40; i++) {
    if (await pagina.evaluate(condicao, arg)) return;
    await pagina.waitForTimeout(50);
  }
  assert.fail(`não aconteceu: ${descricao}`);
}

const estadoGaveta = () => {
  const g = document.querySelector('.gaveta').getBoundingClientRect();
  const est = (s) => getComputedStyle(document.querySelector(s));
  return {
    esquerda: g.left, direita: g.right, largura: g.width, altura: g.height,
    veu: Number(est('.veu').opacity),
    puxador: est('.puxador').display,
    fechaLado: est('.fecha-lado').display,
    marcada: document.querySelector('#ver-dicas').checked,
  };
};

const gavetaAberta = () => {
  const g = document.querySelector('.gaveta').getBoundingClientRect();
  return Math.abs(g.left) < 0.5 && Number(getComputedStyle(document.querySelector('.veu')).opacity) > 0.99;
};
const gavetaFechada = () => {
  const g = document.querySelector('.gaveta').getBoundingClientRect();
  return g.right <= 0.5 && Number(getComputedStyle(document.querySelector('.veu')).opacity) < 0.01;
};

function nome(arquivo, tamanho, esquema, extra = '') {
  return path.join(CAPTURAS, `${arquivo.replace('.html', '')}-${tamanho.width}x${tamanho.height}-${esquema}${extra}.png`);
}

for (const tamanho of TAMANHOS) {
  for (const esquema of ESQUEMAS) {
    const rotulo = `${tamanho.width}×${tamanho.height} ${esquema}`;

    test(`página da conta: gaveta sem script, dias e cores (${rotulo})`, async () => {
      const arquivo = 'robos-conta.html';
      const pagina = await abrir(arquivo, tamanho, esquema);
      const cores = CORES[esquema];
      assert.equal(await pagina.evaluate(() => getComputedStyle(document.body).backgroundColor), cores.plano);
      // Nothing spills sideways, even at the window's minimum width.
      assert.ok(await pagina.evaluate(() => document.documentElement.scrollWidth <= innerWidth + 1));

      // The drawer starts closed, with its handle at the left edge.
      await esperar(pagina, gavetaFechada, null, 'gaveta fechada no início');
      const puxador = await pagina.locator('.puxador').boundingBox();
      assert.ok(puxador.x <= 1 && puxador.width > 10 && puxador.height > puxador.width, 'puxador vertical na borda');
      assert.ok(Math.abs(puxador.y - 0.38 * tamanho.height) < 2, 'puxador a 38 % do topo');
      await pagina.screenshot({ path: nome(arquivo, tamanho, esquema) });

      // Handle opens; the veil, either closer closes.
      for (const fechar of ['.veu', '.fecha-gaveta', '.fecha-lado']) {
        await pagina.locator('.puxador').click();
        await esperar(pagina, gavetaAberta, null, 'gaveta aberta pelo puxador');
        const aberta = await pagina.evaluate(estadoGaveta);
        assert.equal(aberta.marcada, true);
        assert.equal(aberta.puxador, 'none');
        assert.equal(aberta.fechaLado, 'flex');
        assert.ok(Math.abs(aberta.largura - Math.min(430, 0.9 * tamanho.width)) < 1.5, 'largura da gaveta');
        assert.ok(Math.abs(aberta.altura - tamanho.height) < 1.5, 'gaveta na altura toda');
        if (fechar === '.veu') {
          await pagina.screenshot({ path: nome(arquivo, tamanho, esquema, '-gaveta') });
          await pagina.mouse.click(tamanho.width - 20, tamanho.height / 2);
        } else {
          await pagina.locator(fechar).click();
        }
        await esperar(pagina, gavetaFechada, null, `gaveta fechada por ${fechar}`);
      }

      // Day cells: buttons carry their date and a sign class; empty days and padding too.
      const dias = await pagina.evaluate(() => [...document.querySelectorAll('.meses .dia')].map((d) => ({
        tag: d.tagName, classes: [...d.classList], dia: d.dataset.dia ?? null,
        fundo: getComputedStyle(d).backgroundColor, opacidade: getComputedStyle(d).opacity,
      })));
      const botoes = dias.filter((d) => d.tag === 'BUTTON');
      assert.ok(botoes.length > 20);
      for (const b of botoes) {
        assert.match(b.dia, /^\d{4}-\d{2}-\d{2}$/);
        assert.equal(b.classes.filter((c) => ['pos', 'neg', 'zero'].includes(c)).length, 1, b.dia);
        if (b.classes.includes('pos')) assert.equal(b.fundo, 'rgba(42, 120, 214, 0.16)');
        if (b.classes.includes('neg')) assert.equal(b.fundo, 'rgba(208, 59, 59, 0.16)');
      }
      for (const d of dias.filter((d) => d.classes.includes('fora'))) {
        assert.equal(d.dia, null);
        assert.equal(d.fundo, 'rgba(0, 0, 0, 0)');
      }
      // Empty days are outlined, not faded: their numbers stay readable.
      for (const d of dias.filter((d) => d.classes.includes('vaz'))) {
        assert.equal(d.opacidade, '1');
        assert.equal(d.fundo, 'rgba(0, 0, 0, 0)');
      }
      assert.ok(dias.some((d) => d.classes.includes('fora-periodo')), 'dias fora da janela marcados');

      // Every day button has its (hidden) day view.
      const semVisao = await pagina.evaluate(() => [...document.querySelectorAll('button.dia')]
        .filter((b) => {
          const v = document.querySelector(`.visao-dia[data-dia="${b.dataset.dia}"]`);
          return !v || getComputedStyle(v).display !== 'none';
        }).map((b) => b.dataset.dia));
      assert.deepEqual(semVisao, []);

      // Negative figures are red, positive ones blue, wherever they are shown.
      const sinais = await pagina.evaluate(() => [...document.querySelectorAll('.neg, .pos')]
        .filter((e) => e.tagName !== 'rect' && !e.classList.contains('dia') && e.offsetParent !== null)
        .map((e) => ({ neg: e.classList.contains('neg'), texto: e.textContent, cor: getComputedStyle(e).color })));
      assert.ok(sinais.some((s) => s.neg && s.texto.includes('−')));
      for (const s of sinais) assert.equal(s.cor, s.neg ? cores.neg : cores.pos, s.texto);
      const barras = await pagina.evaluate(() => [...document.querySelectorAll('.p-trilho rect.neg')]
        .map((r) => getComputedStyle(r).fill));
      assert.ok(barras.length > 0);
      for (const f of barras) assert.equal(f, cores.neg);

      // With the window highlighted (the script sets the class when the box is ticked), days
      // outside it lose their tint and hide their figures, operated days inside get an outline.
      const realce = await pagina.evaluate(() => {
        document.querySelector('.meses').classList.add('so-periodo');
        const fora = document.querySelector('.meses button.dia.fora-periodo');
        const dentro = document.querySelector('.meses button.dia:not(.fora-periodo)');
        const r = {
          foraOpacidade: getComputedStyle(fora).opacity,
          foraFundo: getComputedStyle(fora).backgroundColor,
          foraValor: getComputedStyle(fora.querySelector('i')).visibility,
          dentroContorno: getComputedStyle(dentro).outlineStyle,
          dentroLargura: getComputedStyle(dentro).outlineWidth,
        };
        document.querySelector('.meses').classList.remove('so-periodo');
        return r;
      });
      assert.deepEqual(realce, { foraOpacidade: '1', foraFundo: 'rgba(0, 0, 0, 0)', foraValor: 'hidden',
        dentroContorno: 'solid', dentroLargura: '2px' });

      await pagina.locator('#visoes').scrollIntoViewIfNeeded();
      await pagina.screenshot({ path: nome(arquivo, tamanho, esquema, '-diario') });
      await pagina.close();
    });

    test(`página dos robôs: cartão abre pelo cabeçalho (${rotulo})`, async () => {
      const arquivo = 'robos-robo-pagina.html';
      const pagina = await abrir(arquivo, tamanho, esquema);
      const corpo = pagina.locator('.visao-geral > .robo > .robo-corpo').first();
      const cabecalho = pagina.locator('.visao-geral > .robo > .robo-cab').first();
      assert.equal(await corpo.evaluate((e) => getComputedStyle(e).display), 'none');
      await cabecalho.scrollIntoViewIfNeeded();
      const antes = await pagina.evaluate(() => scrollY);
      await cabecalho.click();
      assert.equal(await corpo.evaluate((e) => getComputedStyle(e).display), 'block');
      const caixa = await corpo.boundingBox();
      assert.ok(caixa.height > 200, 'o corpo do cartão aberto tem conteúdo');
      // Ticking the hidden checkbox never scrolls the page.
      assert.equal(await pagina.evaluate(() => scrollY), antes);
      assert.equal(await pagina.locator('.visao-geral > .robo .mais-robo').first()
        .evaluate((e) => getComputedStyle(e, '::before').content), '"−"');
      await pagina.screenshot({ path: nome(arquivo, tamanho, esquema, '-cartao') });
      await cabecalho.click();
      assert.equal(await corpo.evaluate((e) => getComputedStyle(e).display), 'none');

      // A day view, once shown (the script does it), has a card per robot that opens the same way.
      const dia = await pagina.evaluate(() => {
        const v = document.querySelector('.visao-dia:has(.h4-robos-dia)');
        v.style.display = 'block';
        return v.dataset.dia;
      });
      const corpoDoDia = pagina.locator(`.visao-dia[data-dia="${dia}"] .robo-corpo`).first();
      assert.equal(await corpoDoDia.evaluate((e) => getComputedStyle(e).display), 'none');
      await pagina.locator(`.visao-dia[data-dia="${dia}"] .robo-cab`).first().click();
      assert.equal(await corpoDoDia.evaluate((e) => getComputedStyle(e).display), 'block');
      assert.ok((await corpoDoDia.boundingBox()).height > 50);
      assert.equal(await pagina.locator(`.visao-dia[data-dia="${dia}"] .h4-robos-dia`)
        .evaluate((e) => getComputedStyle(e).marginTop), '30px');

      // Negative figures in the comparison table are red.
      const cor = await pagina.locator('.tab-robos td.neg').first().evaluate((e) => getComputedStyle(e).color);
      assert.equal(cor, CORES[esquema].neg);
      assert.ok(await pagina.evaluate(() => document.documentElement.scrollWidth <= innerWidth + 1));
      await pagina.close();
    });
  }
}

test('página vazia e a do relatório abrem sem dados', async () => {
  for (const arquivo of ['vazia-conta.html', 'relatorio-conta.html']) {
    const pagina = await abrir(arquivo, TAMANHOS[0], 'light');
    const vazios = await pagina.locator('.visao-geral .vazio').count();
    assert.ok(arquivo.startsWith('vazia') ? vazios === 5 : vazios >= 1, `${arquivo}: ${vazios}`);
    if (arquivo.startsWith('relatorio')) {
      const aviso = await pagina.locator('.aviso').boundingBox();
      assert.ok(aviso && aviso.height > 20);
    }
    await pagina.screenshot({ path: nome(arquivo, TAMANHOS[0], 'light'), fullPage: true });
    await pagina.close();
  }
});
