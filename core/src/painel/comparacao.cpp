#include "painel/comparacao.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>

#include "datas.hpp"
#include "formatacao.hpp"
#include "metricas/comparaveis.hpp"
#include "metricas/metricas.hpp"
#include "metricas/metricas_semanais.hpp"
#include "modelo.hpp"
#include "painel/observacoes.hpp"

namespace vuro {

namespace {

constexpr double MINIMO = 1e-9;
constexpr double SEM_MUDANCA = 0.5;  // changes below half a percent count as none
constexpr double SEM_VARIACAO = std::numeric_limits<double>::quiet_NaN();

constexpr std::string_view ARCO =
    "<path d='M {0:.1} {1:.1} A {2} {2} 0 0 1 {3:.1} {4:.1}' fill='none' stroke='{5}' "
    "stroke-width='13' stroke-linecap='butt' opacity='.85'/>";
constexpr std::string_view VELOCIMETRO =
    "<svg viewBox='0 0 200 118' class='velocimetro' role='img' aria-label='{0} — {1:%} de "
    "melhora'>{2}{3}{4}{5}{6}<circle cx='{7}' cy='{8}' r='6' fill='var(--ink2)'/><line x1='{7}' "
    "y1='{8}' x2='{9:.1}' y2='{10:.1}' stroke='var(--ink)' stroke-width='3.5' "
    "stroke-linecap='round'/><text x='{7}' y='{11:.0}' text-anchor='middle' class='vel-num "
    "{12}'>{13}</text></svg>";
constexpr std::string_view CARTAO =
    "<div class='cartao vel-cartao'><h4>{0}</h4>{1}<div class='vel-nivel {2}'>{3}</div><p "
    "class='vel-frase'>{4}</p><p class='vel-agora'>{5}: <b>{6}</b></p><p "
    "class='vel-antes'>antes, de {7}: <b>{8}</b></p></div>";
// A card without a change to measure: both values, the dial without its needle.
constexpr std::string_view MOSTRADOR_SEM_AGULHA =
    "<svg viewBox='0 0 200 118' class='velocimetro' role='img' aria-label='{0} — "
    "{6}'>{1}{2}{3}{4}{5}<text x='100' y='114' text-anchor='middle' class='vel-num "
    "zero'>{7}</text></svg>";
constexpr std::string_view SEM_BASE = "Sem base de comparação";
constexpr std::string_view ANTES_DESCONHECIDO =
    "O saldo do período anterior não é conhecido: não há valor anterior para medir a mudança.";
constexpr std::string_view VALOR_DESCONHECIDO = "não se sabe";
// A measure one of the periods could not take, and why.
constexpr std::string_view NAO_DA_PARA_CALCULAR = "Não dá para calcular";
constexpr std::string_view NAO_CALCULA = "não dá para calcular";
constexpr std::string_view SEM_CALCULO =
    "{0} {1}, e sem isso este número não dá para calcular. Ele fica fora da média.";
constexpr std::string_view PAGINA =
    "<div class=\"topo\"><div><h1>Como foi este período</h1><div class=\"meta\">{0} a {1} · {2:n} "
    "{2|operação|operações} — comparadas com {3} a {4} · {5:n} "
    "{5|operação|operações}</div></div><div "
    "class=\"meta\">CADRIX Vuro</div></div><p class=\"isencao\">Comparação por <b>cálculo "
    "matemático</b> entre o período que você escolheu e o período imediatamente anterior, do "
    "mesmo tamanho. <b>Não é recomendação de investimento</b> nem promessa de resultado.</p><div "
    "class=\"hero\"><span class=\"farol {6}\"></span><p><b>No conjunto{7}. O lucro/prejuízo do "
    "período foi {8} "
    "{9}.{10}</p></div><h2>Métrica por métrica</h2><div class=\"vel-grade\">{11}</div>";
// The verdict line after "No conjunto": the grade and the mean of the changes measured, and the
// cards left out of it.
constexpr std::string_view COM_MEDIA =
    ": {0}</b> — média de {1:+%} {2|na única medida comparável|entre as {2} medidas "
    "comparáveis}{3}";
constexpr std::string_view NADA_MUDOU =
    ": {0}</b> — {1|a única medida comparável não mudou|nenhuma das {1} medidas comparáveis "
    "mudou}{2}";
constexpr std::string_view FORA_DA_MEDIA =
    "; {0|a outra ficou|as outras {0} ficaram} de fora, sem uma mudança que dê para medir em "
    "percentual";
constexpr std::string_view SEM_MEDIA =
    ":</b> {0|a única medida comparada não tem|nenhuma das {0} medidas comparadas tem} uma "
    "mudança que dê para medir em percentual";
constexpr std::string_view SEM_COMPARAVEIS =
    "<div class='aviso'>Não há métricas comparáveis entre os dois períodos.</div>";
constexpr std::string_view AINDA_NEGATIVA =
    " O caminho melhorou, mas a conta ainda fechou negativa no período: a direção mudou, o "
    "resultado ainda não.";

// The dial: upper half circle of radius 74 around (100, 92), split at these angles.
constexpr int RAIO = 74;
constexpr double CENTRO_X = 100, CENTRO_Y = 92;
constexpr double AGULHA = 60.68;

struct Faixa {
  double de, ate;  // degrees
  std::string_view cor;
};
constexpr std::array<Faixa, 5> FAIXAS = {{
    {180, 126, "var(--neg)"},
    {126, 90, "var(--alerta)"},
    {90, 54, "var(--alerta)"},
    {54, 13.5, "var(--pos)"},
    {13.5, 0, "var(--pos)"},
}};

double radianos(double graus) {
  return graus * std::numbers::pi / 180;
}

// Pins a score to the dial; NaN goes to the worst end, as its grade does.
double no_mostrador(double x) {
  if (std::isnan(x)) return -100;
  return std::clamp(x, -100.0, 100.0);
}

std::string arco(const Faixa& f) {
  double a = radianos(f.de), b = radianos(f.ate);
  return preencher(ARCO, {CENTRO_X + RAIO * std::cos(a), CENTRO_Y - RAIO * std::sin(a), RAIO,
                          CENTRO_X + RAIO * std::cos(b), CENTRO_Y - RAIO * std::sin(b), f.cor});
}

// The dial is the same on every card.
const std::array<std::string, 5>& arcos() {
  static const std::array<std::string, 5> prontos = {
      arco(FAIXAS[0]), arco(FAIXAS[1]), arco(FAIXAS[2]), arco(FAIXAS[3]), arco(FAIXAS[4])};
  return prontos;
}

// A loss is kept as a positive amount and shown with the minus (which rounding may take away).
double como_mostrado(const MetricaSemanal& m, double x) {
  return m.como_perda ? -std::fabs(x) : x;
}

// The two values of a card, before and now.
std::pair<std::string, std::string> textos_dos_valores(const MetricaSemanal& m, double antes,
                                                       double agora, bool distinguir) {
  return textos_da_metrica(m, como_mostrado(m, antes), como_mostrado(m, agora), distinguir);
}

// One value of a card, alone.
std::string texto_do_valor(const MetricaSemanal& m, double x) {
  return textos_dos_valores(m, x, x, false).second;
}

std::optional<double> valor_em(const MetricasComparaveis& c, std::string_view chave) {
  auto it = c.find(std::string(chave));
  if (it == c.end()) return std::nullopt;
  return it->second;
}

// Why `periodo` has no value of a measure: the kind of trade it needs did not happen.
std::string_view motivo(std::string_view chave, const Metricas& periodo) {
  if (chave == "ganho_medio" || (chave == "payoff" && !periodo.ganhos)) return NENHUM_GANHO;
  if (chave == "payoff" || chave == "perda_media") return NENHUMA_PERDA;
  if (chave == "risco_pct" || chave == "risco_var")
    return "nenhuma operação teve stop para medir o risco";
  if (chave == "sem_stop_pct") return "as operações não dizem se tinham stop";
  return "não houve operação";
}

}  // namespace

NivelEvolucao nivel_de_evolucao(double s) {
  for (std::size_t i = 0; i + 1 < NIVEIS_EVOLUCAO.size(); ++i)
    if (s >= NIVEIS_EVOLUCAO[i].desde) return static_cast<NivelEvolucao>(i);
  return NivelEvolucao::HoraDeAjustar;
}

const TextosNivel& textos_do_nivel(NivelEvolucao nivel) {
  return NIVEIS_EVOLUCAO[static_cast<std::size_t>(nivel)];
}

std::string velocimetro(std::string_view rotulo, double s, double v) {
  // The page never passes a value that is not finite; should one come, it is pinned to the
  // dial rather than written as "inf" into the drawing.
  if (!std::isfinite(s)) s = no_mostrador(s);
  if (!std::isfinite(v)) v = no_mostrador(v);
  // "não mudou" is said in the words of a figure that held, not in a grade's colour.
  const TextosNivel& nivel =
      std::fabs(s) < SEM_MUDANCA ? NAO_MUDOU : textos_do_nivel(nivel_de_evolucao(s));
  const double c = no_mostrador(s);
  const double a = radianos((c + 100) / 200 * 180 - 180);
  std::string legenda;
  if (std::fabs(s) < SEM_MUDANCA)
    legenda = "não mudou";
  else if (v > 0)
    legenda = preencher("subiu {0:%}", {v});
  else
    legenda = preencher("caiu {0:%}", {std::fabs(v)});
  const auto& a5 = arcos();
  return preencher(VELOCIMETRO, {escapar_html(rotulo), s, a5[0], a5[1], a5[2], a5[3], a5[4], 100,
                                 92, CENTRO_X + AGULHA * std::cos(a),
                                 CENTRO_Y + AGULHA * std::sin(a), 114, nivel.classe, legenda});
}

ComparacaoPeriodos pagina_comparacao(const Metricas& anterior, const Metricas& escolhido,
                                     std::string_view de, std::string_view ate,
                                     std::string_view de_ant, std::string_view ate_ant,
                                     std::uint64_t n_anterior, std::uint64_t n_escolhido,
                                     std::string_view moeda) {
  const MetricasComparaveis x = metricas_comparaveis(anterior);
  const MetricasComparaveis y = metricas_comparaveis(escolhido);
  const std::string agora_dm = intervalo_br(de, ate), antes_dm = intervalo_br(de_ant, ate_ant);

  ComparacaoPeriodos r;
  std::vector<double> notas;
  std::size_t fora_da_media = 0;
  for (const MetricaSemanal& m : METRICAS_SEMANAIS) {
    const std::optional<double> f = valor_em(x, m.chave), e = valor_em(y, m.chave);
    // A value that is not a number (a corrupt operation) measures nothing, like a missing one.
    if ((f && !std::isfinite(*f)) || (e && !std::isfinite(*e))) continue;
    if (!f && !e) continue;
    // A share of a balance not known now is left out; one not known before is said so below.
    if (!e && valor_desconhecido(escolhido, m.chave)) continue;
    const bool desconhecido = !f && valor_desconhecido(anterior, m.chave);
    const auto& a5 = arcos();
    // A measure one of the periods could not take (no loss to divide by, no trade of its kind):
    // the card says which and why, and there is no change to grade.
    if (!e || (!f && !desconhecido)) {
      const std::string valor = e ? texto_do_valor(m, *e) : std::string(NAO_CALCULA);
      const std::string antes = f ? texto_do_valor(m, *f) : std::string(NAO_CALCULA);
      const std::string mostrador = preencher(
          MOSTRADOR_SEM_AGULHA,
          {escapar_html(m.rotulo), a5[0], a5[1], a5[2], a5[3], a5[4], NAO_CALCULA, "sem cálculo"});
      const std::string frase =
          e ? preencher(SEM_CALCULO, {"No período anterior", motivo(m.chave, anterior)})
            : preencher(SEM_CALCULO, {"Neste período", motivo(m.chave, escolhido)});
      r.cards += preencher(CARTAO, {escapar_html(m.rotulo), mostrador, "zero", NAO_DA_PARA_CALCULAR,
                                    frase, agora_dm, valor, antes_dm, antes});
      r.deltas.push_back(
          {valor, m.chave, m.rotulo, SEM_VARIACAO, false, e ? como_mostrado(m, *e) : SEM_VARIACAO});
      ++fora_da_media;
      continue;
    }
    const double antes_valor = f.value_or(0), agora_valor = *e;
    if (std::fabs(antes_valor) < MINIMO && std::fabs(agora_valor) < MINIMO) continue;
    // The earlier value is nothing to measure a change against when it is zero, too small to
    // be written as a figure of its own (0,004 % reads "menos de 0,1%", 0,004 reads 0,00) or
    // not known: both values are shown, and no change in percent.
    if (desconhecido || sem_base_para_mudanca(m, antes_valor)) {
      auto [antes, agora] = textos_dos_valores(m, antes_valor, agora_valor, true);
      if (desconhecido) antes = VALOR_DESCONHECIDO;
      const std::string mostrador =
          preencher(MOSTRADOR_SEM_AGULHA, {escapar_html(m.rotulo), a5[0], a5[1], a5[2], a5[3],
                                           a5[4], "sem valor anterior para comparar", "sem base"});
      const std::string_view frase =
          desconhecido ? ANTES_DESCONHECIDO : por_que_sem_base(antes_valor);
      r.cards += preencher(CARTAO, {escapar_html(m.rotulo), mostrador, "zero", SEM_BASE, frase,
                                    agora_dm, agora, antes_dm, antes});
      const bool subiu = agora_valor > antes_valor;
      r.deltas.push_back({agora, m.chave, m.rotulo, SEM_VARIACAO,
                          !desconhecido && subiu == m.maior_melhor, como_mostrado(m, agora_valor)});
      ++fora_da_media;
      continue;
    }
    double v = (agora_valor - antes_valor) / std::fabs(antes_valor) * 100;
    // A change too large to be written measures nothing either.
    if (!std::isfinite(v)) continue;
    double s = m.maior_melhor ? v : -v;
    if (std::fabs(v) < SEM_MUDANCA) v = s = 0;
    // A change too small to count says that the figure held, not that it improved.
    const TextosNivel& g = v == 0 ? NAO_MUDOU : textos_do_nivel(nivel_de_evolucao(s));
    // A change stated in percent reads from the two values written beside it.
    const auto [antes, agora] =
        v != 0 ? textos_da_mudanca(m, como_mostrado(m, antes_valor), como_mostrado(m, agora_valor))
               : textos_dos_valores(m, antes_valor, agora_valor, false);

    r.deltas.push_back({agora, m.chave, m.rotulo, v, s >= 0, como_mostrado(m, agora_valor)});
    r.cards += preencher(CARTAO, {escapar_html(m.rotulo), velocimetro(m.rotulo, s, v), g.classe,
                                  g.nome, g.frase, agora_dm, agora, antes_dm, antes});
    notas.push_back(s);
  }
  if (r.deltas.empty()) {
    r.html = SEM_COMPARAVEIS;
    return r;
  }

  // The mean of the changes measured, graded as computed: a step back of 0,4 % is a step back.
  double media = 0;
  if (!notas.empty()) {
    const double quantas = static_cast<double>(notas.size());
    double soma = 0;
    for (double s : notas) soma += s;
    media = soma / quantas;
    if (!std::isfinite(media)) {  // scores near the largest double overflow the plain sum
      media = 0;
      for (double s : notas) media += s / quantas;
    }
    // What the sum leaves of changes that cancel out is no step either way.
    if (std::fabs(media) < MINIMO) media = 0;
  }
  // Every change measured too small to count: the period held, which is no grade.
  const bool nada_mudou =
      !notas.empty() && std::all_of(notas.begin(), notas.end(), [](double s) { return s == 0; });

  NivelEvolucao g = nivel_de_evolucao(media);
  std::string_view extra;
  // Only a mean that rose says the way got better.
  if (!notas.empty() && le_como_negativo(escolhido.resultado) && media > 0) {
    if (g == NivelEvolucao::Excelente || g == NivelEvolucao::Otimo) g = NivelEvolucao::FoiBom;
    extra = AINDA_NEGATIVA;
  }
  const TextosNivel& geral = nada_mudou ? NAO_MUDOU : textos_do_nivel(g);
  const std::string fora =
      fora_da_media ? preencher(FORA_DA_MEDIA, {fora_da_media}) : std::string();
  const std::string conjunto = notas.empty() ? preencher(SEM_MEDIA, {fora_da_media})
                               : nada_mudou
                                   ? preencher(NADA_MUDOU, {geral.nome, notas.size(), fora})
                                   : preencher(COM_MEDIA, {geral.nome, media, notas.size(), fora});
  r.html = preencher(PAGINA,
                     {data_br(de), data_br(ate), n_escolhido, data_br(de_ant), data_br(ate_ant),
                      n_anterior, notas.empty() ? "" : geral.farol, conjunto, escapar_html(moeda),
                      formatar_dinheiro(escolhido.resultado), extra, r.cards});
  if (!notas.empty()) {
    r.veredito = geral.plano;
    r.media_pct = media;
  }
  return r;
}

}  // namespace vuro
