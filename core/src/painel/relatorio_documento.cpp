/*
 * Assembles a standalone HTML report of one account's period. It holds an embedded stylesheet, a
 * cover naming the account and the signer, a coloured verdict, key figures and the profit curve.
 * Bar sections, observations, notes on what the numbers cover and a disclaimer follow.
 * documento_relatorio computes the key-figure boxes and bar rows from the Metricas and, when
 * `ativo` is set, adds a detail block of days, sides and extremes. Small helpers turn each piece
 * into HTML, and preencher fills all of them into one positional template. Context and signature
 * values are HTML-escaped on the way in, while the verdict, the HTML pieces and the context's
 * notes are inserted as given.
 */
#include "painel/relatorio_documento.hpp"

#include <cmath>

#include "datas.hpp"
#include "formatacao.hpp"
#include "metricas/metricas.hpp"
#include "modelo.hpp"
#include "ordenacao.hpp"
#include "painel/assinatura.hpp"
#include "painel/barras.hpp"
#include "painel/calendario.hpp"
#include "painel/observacoes.hpp"
#include "sessoes.hpp"
#include "versao_app.hpp"

namespace vuro {

namespace {

// Dark on screen; on paper white with dark text, and the bars keep their colours.
constexpr std::string_view ESTILO = R"css(
:root{--pos:#3987e5;--neg:#d03b3b;--axis:#2a4046;--grid:#16323a;--muted:#7f9ba0}
*{box-sizing:border-box}
html,body{margin:0}
body{background:#03060B;color:#e9eef0;font:16px/1.65 system-ui,-apple-system,"Segoe UI",Roboto,"Helvetica Neue",Arial,sans-serif}
.folha{max-width:940px;margin:0 auto;padding:0 22px 70px}
.capa{background:linear-gradient(115deg,#03060B 0%,#021B21 55%,#023137 100%);border-bottom:1px solid #0b3f47;margin:0 -22px 24px;padding:30px 22px 26px}
.capa-linha{display:flex;flex-wrap:wrap;align-items:center;justify-content:space-between;gap:18px 20px}
.capa-txt{flex:1 1 300px;min-width:0}
.capa-assina{flex:0 0 auto;display:flex;align-items:center;gap:14px;margin-left:auto}
.marca{font-size:12px;text-transform:uppercase;letter-spacing:.22em;color:#5fd0c8;font-weight:600}
.capa h1{font-size:30px;font-weight:700;line-height:1.25;margin:8px 0 6px}
.quem{color:#9fb4b8;font-size:13.5px}
.perfil{text-align:right;font-size:12.5px;color:#9fb4b8;line-height:1.5}
.perfil b{display:block;font-size:13.5px;color:#e9eef0}
.perfil span{display:block}
.perfil a{color:#5fd0c8;text-decoration:underline;text-decoration-thickness:1px;text-underline-offset:2px}
.retrato{flex-shrink:0;width:68px;height:68px;border-radius:12px;object-fit:cover}
.hero,.cartao,.kpi,.obs{background:#0a1417;border:1px solid #16323a;border-radius:14px}
.hero{display:flex;align-items:flex-start;gap:14px;padding:18px 22px}
.hero p{margin:0;font-size:18px}
.farol{flex:0 0 auto;width:13px;height:13px;border-radius:50%;margin-top:8px;background:#7f9ba0}
.farol.verde{background:#2fb672}
.farol.amarelo{background:#fab219}
.farol.vermelho{background:#d03b3b}
h2{font-size:13px;text-transform:uppercase;color:#7f9ba0;letter-spacing:.1em;font-weight:600;margin:32px 0 12px}
.kpis{display:grid;grid-template-columns:repeat(auto-fill,minmax(190px,1fr));gap:12px}
.kpi{display:flex;flex-direction:column;padding:14px 16px;border-radius:12px}
.kpi span{font-size:11.5px;text-transform:uppercase;letter-spacing:.06em;color:#7f9ba0}
.kpi b{font-size:24px;font-weight:700;line-height:1.35;font-variant-numeric:tabular-nums}
.kpi small{font-size:12px;color:#9fb4b8}
.pos{color:#3987e5}
.neg{color:#d03b3b}
.zero{color:#9fb4b8}
.cartao{padding:16px 18px}
.curva{display:block;width:100%;height:190px}
.curva .zeroline{stroke:#2a4046;stroke-width:1;stroke-dasharray:4 4}
.p-barras{display:grid;grid-template-columns:fit-content(45%) minmax(48px,1fr) 100px 58px;gap:8px 10px}
.p-barra{display:grid;grid-column:1/-1;grid-template-columns:subgrid;align-items:center;font-size:13.5px}
.p-rot{overflow-wrap:anywhere;line-height:1.3}
.p-trilho{display:block;height:14px;background:#0e2126;border-radius:7px;overflow:hidden}
.p-trilho svg{display:block;width:100%;height:100%}
.p-trilho .pos{fill:#3987e5}
.p-trilho .neg{fill:#d03b3b}
.p-trilho .zero{fill:#2a4046}
.p-val{text-align:right;font-variant-numeric:tabular-nums}
.p-qtd{text-align:right;font-size:12px;color:#7f9ba0}
.vazio{color:#7f9ba0;font-size:14px}
.obs{border-left:3px solid #5fd0c8;padding:14px 18px;margin:0 0 12px}
.obs h3{font-size:15px;margin:0 0 4px}
.obs p{font-size:14px;color:#cfdcde;margin:0 0 6px}
.obs .acao{font-size:13px;color:#9fb4b8;margin:0}
.nota-obs{font-size:13.5px;color:#9fb4b8;margin:0 0 14px}
.limites{border-top:1px solid #16323a;margin-top:36px;padding-top:4px}
.limites p{font-size:12.5px;color:#9fb4b8;max-width:78ch}
.isencao{border:1px solid #3a2a12;background:#171208;color:#e6d5ae;font-size:12.5px;border-radius:12px;padding:14px 18px;margin:24px 0}
.isencao b{color:#fab219}
.assina{border-top:1px solid #16323a;font-size:12.5px;color:#9fb4b8;margin-top:24px;padding-top:14px}
.assina b{color:#e9eef0}
@media print{
@page{margin:14mm 12mm}
*{-webkit-print-color-adjust:exact;print-color-adjust:exact}
html,body{background:#fff;color:#111}
.folha{max-width:none;padding:0}
.capa{background:#fff;border-bottom:2px solid #023137;margin:0 0 20px;padding:0 0 16px}
.capa h1,.perfil b,.assina b{color:#023137}
.quem,.perfil,.perfil span{color:#4a5c60}
.perfil a{color:#023137;text-decoration:none}
.perfil a::after{content:" · " attr(href);color:#4a5c60}
.hero,.cartao,.kpi,.obs{background:#fff;border-color:#cfd8da}
.obs{border-left-color:#5fd0c8}
.obs p,.obs .acao,.nota-obs,.limites p,.assina,.kpi small{color:#3d4d51}
.p-trilho{background:#e8eef0}
.isencao{background:#fff;border-color:#caa;color:#3d3420}
.isencao b{color:#8a5a00}
.hero,.kpi,.obs,.p-barra{break-inside:avoid}
h2{break-after:avoid}
}
)css";

// {0} names the account and {1} the period, each used in both the title and the cover. {6} is the
// signer's name, used for the profile, the portrait's alt text and the closing line. {11} becomes
// a class of the coloured dot: the stylesheet colours verde, amarelo and vermelho, and any other
// value keeps the default colour. {20} is the clock note and {21} an optional extra paragraph.
constexpr std::string_view DOCUMENTO =
    "<!DOCTYPE html>\n<html lang=\"pt-BR\">\n<head>\n<meta charset=\"utf-8\">\n<meta "
    "name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>Relatório · "
    "{0} · {1}</title>\n<style>{2}</style>\n</head>\n<body>\n<div class=\"folha\">\n<div "
    "class=\"capa\"><div class=\"capa-linha\"><div class=\"capa-txt\"><div class=\"marca\">Orvanel "
    "· CADRIX Vuro</div><h1>{3}</h1><div class=\"quem\">{0} · {4} · {1} · "
    "{5}</div></div><div class=\"capa-assina\"><div class=\"perfil\"><b>{6}</b><span>{7}</span><a "
    "href=\"{8}\">{9}</a></div><img class=\"retrato\" src=\"{10}\" alt=\"{6}\" width=\"68\" "
    "height=\"68\"></div></div></div>\n<div class=\"hero\"><span class=\"farol "
    "{11}\"></span><p>{12}</p></div>\n<h2>Os números do período</h2>\n<div "
    "class=\"kpis\">{13}</div>\n<h2>Como o lucro/prejuízo evoluiu</h2>\n<div "
    "class=\"cartao\">{14}</div>\n{15}\n<h2>Observações</h2>\n{16}\n<div class=\"limites\"><h2>O "
    "que estes números representam</h2><p><b>Só operações fechadas.</b> Prejuízo de posição "
    "ainda aberta não entra em nenhuma medida deste relatório.</p><p><b>Depósito e saque não "
    "aparecem no histórico de operações.</b> Se houve entrada ou retirada de dinheiro no "
    "período, o capital reconstruído fica deslocado.</p><p>{20}</p>{21}</div>\n<div "
    "class=\"isencao\"><b>Isto não é recomendação de investimento.</b> Este documento é gerado "
    "automaticamente a partir do histórico de operações da sua própria conta, por cálculo "
    "matemático. Ele descreve o que já aconteceu e <b>não sugere comprar, vender, manter ou "
    "operar qualquer ativo</b>, nem promete resultado. Rentabilidade passada não é garantia de "
    "rentabilidade futura. As decisões e os resultados delas são exclusivamente seus.</div>\n<div "
    "class=\"assina\"><b>{6}</b> · {17}<br>Orvanel · CADRIX Vuro {18} · arquivo gerado em "
    "{19}<br>Seus dados não saem do seu computador: este arquivo foi montado "
    "localmente.</div>\n</div>\n</body>\n</html>\n";

constexpr std::string_view RELOGIO_DO_COMPUTADOR =
    "<b>Horários no relógio do seu computador</b>, convertidos do servidor da corretora.";
constexpr std::string_view RELOGIO_DO_SERVIDOR =
    "<b>Horários e dias no relógio do servidor da corretora</b> — não foi possível descobrir a "
    "diferença entre ele e o relógio deste computador.";

std::string nota_do_relogio_do_documento(const FusoConta& fuso) {
  // When the offset between the server and this computer is unknown, times are declared as server
  // times. Otherwise the computer-clock note is passed through com_historia_do_relogio, with a
  // space as the third argument.
  if (!fuso.tem_servidor_menos_local) return std::string(RELOGIO_DO_SERVIDOR);
  return com_historia_do_relogio(std::string(RELOGIO_DO_COMPUTADOR), fuso, " ");
}

// A key figure: the document's own boxes quote with '"', the detail block with '\''.
constexpr std::string_view KPI_DUPLA =
    "<div class=\"kpi\"><span>{0}</span><b{1}>{2}</b><small>{3}</small></div>";
constexpr std::string_view KPI_SIMPLES =
    "<div class='kpi'><span>{0}</span><b{1}>{2}</b><small>{3}</small></div>";

constexpr std::string_view SECAO = "<h2>{0}</h2><div class='cartao'>{1}</div>";
constexpr std::string_view OBSERVACAO =
    "<div class='obs'><h3>{0}</h3><p>{1}</p><p class='acao'><b>O que fazer:</b> {2}</p></div>";
// Shown only when there are no observations and the context does not flag that no operation was
// observed.
constexpr std::string_view SEM_OBSERVACOES =
    "<p class='vazio'>Sem observações para este período — ainda não há amostra suficiente para "
    "afirmar nada sobre o comportamento.</p>";

// A weekday with fewer operations than this gets no bar; when no weekday reaches it, the weekday
// section is left out.
constexpr std::uint64_t MIN_OPS_DIA_SEMANA = 5;

// One key-figure box: a label, an optional colour class, the value and a small note underneath.
struct Kpi {
  std::string_view rotulo;
  std::string_view classe;  // empty: no class attribute
  std::string valor;
  std::string nota;
};

// The class attribute uses the same quote as its template, so class pos inside KPI_SIMPLES reads
// class='pos'. An empty class leaves the bold tag bare.
std::string kpis(const std::vector<Kpi>& caixas, std::string_view modelo, char aspa) {
  std::string html;
  for (const Kpi& k : caixas) {
    std::string classe;
    if (!k.classe.empty()) classe = std::string(" class=") + aspa + std::string(k.classe) + aspa;
    html += preencher(modelo, {k.rotulo, classe, k.valor, k.nota});
  }
  return html;
}

// A group with no rows writes nothing, heading included, so an empty group leaves no gap in the
// document.
std::string secao(std::string_view titulo, std::vector<LinhaBarra> linhas) {
  if (linhas.empty()) return {};
  return preencher(SECAO, {titulo, barras_html(std::move(linhas))});
}

std::string duracao(double minutos) {
  if (!(minutos > 0)) return "—";  // also a duration that is not a number
  // Under two hours the value stays in minutes: 90 gives "90 min", while 180 gives "3 h".
  if (minutos < 120) return preencher("{0:.0} min", {minutos});
  return preencher("{0:.0} h", {minutos / 60});
}

// Each operation of each day in dias_detalhe counts as a buy when its side text starts with
// "compra", and as a sell otherwise, so any other side text lands on the sell bar.
std::string bloco_de_detalhe(const Metricas& m, const std::string& moeda) {
  LinhaBarra compra{"compra", 0, 0}, venda{"venda", 0, 0};
  std::vector<LinhaBarra> dias;
  for (const auto& [dia, resumo] : m.dias_detalhe) {
    for (const OperacaoDia& op : resumo.operacoes) {
      LinhaBarra& lado = op.lado.starts_with("compra") ? compra : venda;
      ++lado.n;
      lado.valor += op.resultado;
    }
    // A day's bar takes its count and result from that day's own summary, not from the sum of the
    // sides.
    dias.push_back({dia_mes_br(dia), resumo.n, resumo.resultado});
  }
  std::vector<LinhaBarra> lados;
  // A side with no operations gets no bar; if both sides are empty, secao drops the whole section.
  if (compra.n > 0) lados.push_back(compra);
  if (venda.n > 0) lados.push_back(venda);

  auto dinheiro = [&](double x) { return moeda + " " + formatar_dinheiro(x); };
  const std::vector<Kpi> extremos = {
      {"Maior ganho", classe_ou_zero("pos", m.maior_ganho), dinheiro(m.maior_ganho),
       "numa operação só"},
      {"Maior perda", classe_ou_zero("neg", m.maior_perda), dinheiro(m.maior_perda),
       "numa operação só"},
      {"Duração média do ganho", "", duracao(m.duracao_media_ganho),
       "quanto você segura o que dá certo"},
      {"Duração média da perda", "", duracao(m.duracao_media_perda),
       "quanto você segura o que dá errado"},
  };
  // The day bars come first, then the sides, then the four extremes, which are written even when
  // the bar sections are empty.
  return secao("Dia a dia", std::move(dias)) + secao("Compra × venda", std::move(lados)) +
         "<h2>Os extremos</h2><div class='kpis'>" + kpis(extremos, KPI_SIMPLES, '\'') + "</div>";
}

}  // namespace

std::string documento_relatorio(const ContextoPainel& contexto, const Metricas& m,
                                const std::vector<Dica>& dicas, std::string_view veredito_texto,
                                std::string_view farol, std::string_view hoje_br,
                                std::string_view titulo, bool ativo) {
  // The currency is escaped once, and the lambda reuses it for every amount.
  const std::string moeda = escapar_html(contexto.moeda);
  auto dinheiro = [&](double x) { return moeda + " " + formatar_dinheiro(x); };

  // Dividing by at least 1 keeps an empty period at 0% instead of dividing by zero; 3 wins out of
  // 4 give 75.
  const double acerto =
      static_cast<double>(m.ganhos) * 100 / static_cast<double>(std::max<std::uint64_t>(m.n, 1));
  // The average loss is shown as minus its absolute value, so it reads as negative whatever sign
  // perda_media holds. The payoff needs at least one win and one loss. When one is missing, its
  // note names the missing kind, and a missing win is named before a missing loss.
  const std::vector<Kpi> numeros = {
      {"Lucro/prejuízo", classe_do_sinal(m.resultado), dinheiro(m.resultado),
       preencher("{0:n} {0|operação|operações}", {m.n})},
      {"Taxa de acerto", "", preencher("{0:%}", {acerto}),
       preencher("{0:n} {0|certa|certas} · {1:n} {1|errada|erradas}", {m.ganhos, m.perdas})},
      // A period without a win (a loss) has no average of it, nor a payoff without either.
      {"Ganho médio", classe_ou_zero("pos", m.ganho_medio),
       m.ganhos ? dinheiro(m.ganho_medio) : "—",
       m.ganhos ? "quando acerta" : std::string(NENHUM_GANHO)},
      {"Perda média", classe_ou_zero("neg", m.perda_media),
       m.perdas ? dinheiro(-std::fabs(m.perda_media)) : "—",
       m.perdas ? "quando erra" : std::string(NENHUMA_PERDA)},
      {"Payoff", "", m.ganhos && m.perdas ? formatar_dinheiro(m.payoff) : "—",
       !m.ganhos  ? std::string(NENHUM_GANHO)
       : m.perdas ? "ganho a cada 1 de prejuízo"
                  : std::string(NENHUMA_PERDA)},
      {"Saldo médio por operação", classe_do_sinal(m.expectativa), dinheiro(m.expectativa),
       "somando ganhos e perdas"},
      {"Maior queda desde o topo", classe_ou_zero("neg", m.queda), dinheiro(m.queda),
       "drawdown — do melhor momento ao pior"},
      {"Sequências", "", preencher("{0:n} / {1:n}", {m.maior_seq_ganhos, m.maior_seq_perdas}),
       "acertos / erros seguidos"},
  };

  // One bar per session returned by resumo_por_sessao, each labelled for the account's time zone.
  std::vector<LinhaBarra> sessoes;
  for (const ResumoSessao& r : resumo_por_sessao(m, contexto.fuso))
    sessoes.push_back({rotulo_da_sessao(contexto.fuso, r.sessao), r.operacoes, r.resultado});

  // d indexes por_dia_semana and ROTULOS_DIA_SEMANA together, so both run in the same day order.
  std::vector<LinhaBarra> semana;
  for (std::size_t d = 0; d < m.por_dia_semana.size(); ++d)
    if (m.por_dia_semana[d].n >= MIN_OPS_DIA_SEMANA)
      semana.push_back({std::string(ROTULOS_DIA_SEMANA[d]), m.por_dia_semana[d].n,
                        m.por_dia_semana[d].resultado});

  std::vector<LinhaBarra> ativos;
  for (const auto& [symbol, r] : m.por_ativo) ativos.push_back({symbol, r.n, r.resultado});
  // With two or more symbols the bars are ordered by ordenar_linhas_por_valor; a single bar is
  // left as it is.
  if (ativos.size() >= 2) ordenar_linhas_por_valor(ativos);

  // The weekday rows go through barras_por_dia_da_semana rather than secao, so the empty case is
  // tested here instead.
  std::string grupos =
      secao("Por sessão do mercado", std::move(sessoes)) +
      (semana.empty()
           ? std::string()
           : preencher(SECAO, {"Por dia da semana", barras_por_dia_da_semana(std::move(semana))})) +
      secao("Por ativo", std::move(ativos));
  // The detail block follows the groups only when `ativo` is set.
  if (ativo) grupos += bloco_de_detalhe(m, moeda);

  std::string observacoes;
  // Titles are escaped. The texts and actions go through texto_de_observacao, and each action is
  // first adapted by acao_no_documento.
  for (const Dica& d : dicas)
    observacoes += preencher(OBSERVACAO, {escapar_html(d.titulo), texto_de_observacao(d.texto),
                                          texto_de_observacao(acao_no_documento(d))});
  // With no observations and nenhuma_operacao_observada set, the section stays empty, without the
  // waiting message.
  if (dicas.empty() && !contexto.nenhuma_operacao_observada) observacoes = SEM_OBSERVACOES;
  // Whose operations the observations read, when that is not every operation counted above.
  if (!contexto.nota_dicas_documento.empty())
    observacoes =
        preencher("<p class='nota-obs'>{0}</p>", {contexto.nota_dicas_documento}) + observacoes;

  // The signature fields come from ASSINATURA_RELATORIO and are escaped just like the context's.
  const AssinaturaRelatorio& a = ASSINATURA_RELATORIO;
  // The arguments follow the slots {0} to {21} in order. The stylesheet, the verdict and the built
  // HTML pieces go in unescaped, and a non-empty warning is wrapped in a paragraph of its own.
  return preencher(DOCUMENTO,
                   {escapar_html(quem_e_a_conta(contexto)),
                    escapar_html(contexto.texto_periodo),
                    ESTILO,
                    escapar_html(titulo),
                    escapar_html(contexto.corretora),
                    escapar_html(contexto.rotulo_origem),
                    escapar_html(a.nome),
                    escapar_html(a.registro_curto),
                    escapar_html(a.perfil),
                    escapar_html(a.apelido),
                    escapar_html(a.retrato),
                    escapar_html(farol),
                    veredito_texto,
                    kpis(numeros, KPI_DUPLA, '"'),
                    curva_html(m.curva),
                    grupos,
                    observacoes,
                    escapar_html(a.registro_longo),
                    escapar_html(VERSAO_APP),
                    escapar_html(hoje_br),
                    nota_do_relogio_do_documento(contexto.fuso),
                    contexto.aviso_documento.empty() ? std::string()
                                                     : "<p>" + contexto.aviso_documento + "</p>"});
}

}  // namespace vuro
