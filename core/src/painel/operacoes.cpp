/*
 * Builds the HTML block that lists a set of trades: one table row per trade, under a header of
 * navigation, export and origin controls. Each trade's server time goes through `hora_local`,
 * which subtracts the account's offset and carries any overflow into a day count. `deslocar_dia`
 * then moves the trade's date by that count, so a trade near midnight can land on the neighbouring
 * day. After the rows are drawn, the set of robot ids they used decides whether the block shows
 * the origin toggle and the origin column class. The clock note at the foot says how the times
 * were converted.
 */
#include "painel/operacoes.hpp"

#include <algorithm>
#include <vector>

#include "datas.hpp"
#include "formatacao.hpp"
#include "modelo.hpp"
#include "numeros.hpp"
#include "painel/barras.hpp"
#include "painel/dia_civil.hpp"

namespace vuro {

namespace {

constexpr std::string_view LINHA =
    "<tr data-i='{0}'{1}><td>{2}</td><td>{3}</td><td>{4}</td><td class='cel-num'>{5}</td><td "
    "class='cel-num'>{6}</td><td class='cel-num {7}'>{8}</td><td class='cel-origem'>{9}</td></tr>";
constexpr std::string_view ATRIBUTOS =
    " data-abriu='{0} {1}' data-ent='{2}' data-sai='{3}'{4}{5} data-magic='{6}'";
constexpr std::string_view BOTAO_ORIGEM =
    "<button type='button' class='bt-origem' title='Separar as operações por quem executou' "
    "aria-label='Separar as operações por quem executou'>🤖</button>";
constexpr std::string_view BOTAO_EXPORTA =
    "<button type='button' class='bt-exporta' data-alvo='{0}' title='Gerar o relatório deste "
    "recorte'>⤓ relatório</button>";
constexpr std::string_view BLOCO =
    "<div class='lista-ops'><h4 class='h4-nav'>{0}<span class='nav-ops'><select "
    "class='quantas-ops' title='Quantas linhas por vez'><option value='10'>10 por vez</option>"
    "<option value='20'>20 por vez</option><option value='50'>50 por vez</option><option "
    "value='0'>todas</option></select><button type='button' class='setinha ops-ant' "
    "title='Anteriores' aria-label='Anteriores'>‹</button><button type='button' class='setinha "
    "ops-prox' title='Próximas' aria-label='Próximas'>›</button><span "
    "class='conta-ops'></span>{1}{2}</span></h4><div "
    "class='cartao tw'><table class='tab-ops{3}'><thead><tr><th class='ord'>{4}<span "
    "class='setas'><i>▲</i><i>▼</i></span></th><th class='ord'>ativo<span "
    "class='setas'><i>▲</i><i>▼</i></span></th><th class='ord'>tipo<span "
    "class='setas'><i>▲</i><i>▼</i></span></th><th class='ord cel-num'>volume<span "
    "class='setas'><i>▲</i><i>▼</i></span></th><th class='ord cel-num'>duração<span "
    "class='setas'><i>▲</i><i>▼</i></span></th><th class='ord cel-num'>lucro/prejuízo<span "
    "class='setas'><i>▲</i><i>▼</i></span></th><th class='ord cel-origem'>origem<span "
    "class='setas'><i>▲</i><i>▼</i></span></th></tr></thead><tbody>{5}</tbody></table><p "
    "class='recado-exporta' hidden></p><p class='nota-fuso'>{6}</p>{7}</div></div>";

// One of these three notes ends each list. `nota_do_relogio` picks which one from what is known of
// the server's offset.
constexpr std::string_view NOTA_SERVIDOR =
    "Horários no relógio do servidor da corretora — não foi possível descobrir a diferença entre "
    "ele e o relógio deste computador.";
constexpr std::string_view NOTA_MESMO_FUSO =
    "Horários de acordo com a hora do sistema (o servidor da corretora está no mesmo fuso).";
constexpr std::string_view NOTA_CONVERTIDO =
    "Horários de acordo com a hora do sistema, já convertidos do servidor da corretora.";

// A list of many days (a robot's, a symbol's) is its page's one list: the clock's history is
// said there.
std::string nota_do_relogio(const FusoConta& fuso, bool de_muitos_dias) {
  // With no known offset, no conversion was made, so the times are the server's own.
  if (!fuso.tem_servidor_menos_local) return std::string(NOTA_SERVIDOR);
  std::string nota(fuso.servidor_menos_local_min == 0 ? NOTA_MESMO_FUSO : NOTA_CONVERTIDO);
  return de_muitos_dias ? com_historia_do_relogio(std::move(nota), fuso, "<br>") : nota;
}

// A trade without a duration shows a dash. A duration of zero minutes shows "< 1 min", escaped so
// that it reads as text inside the cell.
std::string duracao(const std::optional<std::uint64_t>& minutos) {
  if (!minutos) return "—";
  if (*minutos == 0) return "&lt; 1 min";
  return preencher("{0:n} min", {*minutos});
}

}  // namespace

// The text is read as "H:M" with anything after a second colon ignored, so the output has no
// seconds. Any text that cannot be read is returned unchanged with a shift of zero days.
HoraLocal hora_local(std::string_view texto, std::int32_t desvio_min, bool converter) {
  HoraLocal mesmo{std::string(texto), 0};
  if (!converter || desvio_min == 0) return mesmo;
  std::size_t dois_pontos = texto.find(':');
  if (dois_pontos == std::string_view::npos) return mesmo;
  std::string_view resto = texto.substr(dois_pontos + 1);
  auto h = ler_com_sinal(texto.substr(0, dois_pontos), INT32_MIN, INT32_MAX);
  auto m = ler_com_sinal(resto.substr(0, resto.find(':')), INT32_MIN, INT32_MAX);
  if (!h || !m) return mesmo;
  // The value is converted to 64 bits before multiplying, so hours anywhere in the int32 range
  // cannot overflow. For example, "00:30" with an offset of 60 gives −30. Since % and / truncate
  // toward zero, that is r = −30 and 0 days. The correction below turns it into r = 1410 and −1
  // day, which prints as "23:30" on the day before.
  const std::int64_t minuto = *h * 60 + *m - desvio_min;
  std::int64_t r = minuto % 1440;
  std::int64_t dias = minuto / 1440;
  if (r < 0) {
    r += 1440;
    dias -= 1;
  }
  return {
      preencher("{0:02}:{1:02}", {static_cast<long long>(r / 60), static_cast<long long>(r % 60)}),
      static_cast<std::int32_t>(dias)};
}

// When the day text does not parse, when the addition overflows, or when the result falls outside
// the calendar's range, the day is returned as written. A result that `dentro_do_calendario` would
// have to change counts as outside.
std::string deslocar_dia(std::string_view dia, std::int64_t dias) {
  if (dias == 0) return std::string(dia);
  // A day off the calendar, or a move that would leave it, stays as written.
  const std::optional<std::int64_t> numero = dia_do_texto(dia);
  std::int64_t movido = 0;
  if (!numero || __builtin_add_overflow(*numero, dias, &movido) ||
      movido != dentro_do_calendario(movido))
    return std::string(dia);
  return texto_do_dia_civil(movido);
}

std::string tabela_operacoes(const ContextoPainel& contexto, std::span<const OperacaoDia> linhas,
                             std::string_view dia, std::string_view alvo, std::string_view titulo) {
  // An empty list yields no block at all, not even a heading.
  if (linhas.empty()) return {};
  // Only the first MAX_LINHAS_LISTA trades are drawn. The note about the limit is based on the
  // full count of lines passed in.
  const std::span<const OperacaoDia> desenhadas =
      linhas.first(std::min(linhas.size(), MAX_LINHAS_LISTA));
  const FusoConta& fuso = contexto.fuso;
  const std::string moeda = escapar_html(contexto.moeda);

  std::string corpo;
  corpo.reserve(desenhadas.size() * 640);
  std::vector<std::int64_t> magics;
  magics.reserve(desenhadas.size());
  for (std::size_t i = 0; i < desenhadas.size(); ++i) {
    const OperacaoDia& op = desenhadas[i];
    magics.push_back(op.magic);
    HoraLocal hl =
        hora_local(op.hora, registros_menos_local_min(fuso), fuso.tem_servidor_menos_local);
    // The day is shifted after the time conversion, so it is the local day the trade opened.
    const std::string dia_aberta = deslocar_dia(op.dia, hl.dias);
    // Both come from the statistics' own digits; escaped all the same, as rows can be built
    // by other callers.
    const std::string hora = escapar_html(hl.texto);
    const std::string dia_local = escapar_html(dia_aberta);

    std::string primeira;
    // When the table is for one day, rows from that day show only the time. Other rows add their
    // own date, marked "aberta". In a list of many days (empty `dia`), every row shows its date.
    if (!dia.empty() && dia_aberta == dia)
      primeira = hora;
    else
      primeira = preencher(dia.empty() ? "{0} <small class='outro-dia'>{1}</small>"
                                       : "{0} <small class='outro-dia'>(aberta {1})</small>",
                           {hora, escapar_html(dia_mes_br_no_ano_de(dia_aberta, contexto.hoje))});

    // The stop and target attributes are written only when the trade has them.
    std::string stop = op.sl ? preencher(" data-sl='{0}'", {formatar_decimal(*op.sl)}) : "";
    std::string alvo_tp = op.tp ? preencher(" data-tp='{0}'", {formatar_decimal(*op.tp)}) : "";
    std::string atributos = preencher(
        ATRIBUTOS, {dia_local, hora, formatar_decimal(op.preco_ent), formatar_decimal(op.preco_sai),
                    stop, alvo_tp, static_cast<long long>(op.magic)});
    std::string origem =
        op.magic != 0 ? preencher("robô {0}", {static_cast<long long>(op.magic)}) : "manual";

    // data-i numbers the drawn rows from zero.
    corpo += preencher(LINHA, {i, atributos, primeira, escapar_html(op.symbol), op.lado,
                               formatar_dinheiro(op.volume), duracao(op.duracao_min),
                               classe_do_sinal(op.resultado),
                               moeda + " " + formatar_dinheiro(op.resultado), origem});
  }

  // `std::unique` removes only adjacent repeats, so the ids are sorted first. Manual trades (0)
  // count as an origin: ids {0, 0, 7} give two distinct origins, and in robot mode that adds the
  // origin column's class.
  std::sort(magics.begin(), magics.end());
  const bool tem_robo = std::any_of(magics.begin(), magics.end(), [](auto m) { return m != 0; });
  const auto distintos = std::unique(magics.begin(), magics.end()) - magics.begin();

  std::string_view sufixo;
  std::string exporta;
  // The export button appears only outside robot mode.
  if (contexto.modo_robos) {
    if (distintos >= 2) sufixo = " mostra-origem";
  } else {
    exporta = preencher(BOTAO_EXPORTA, {escapar_html(alvo)});
  }
  std::string_view limite = linhas.size() >= MAX_LINHAS_LISTA
                                ? "<p class='nota-fuso'>Mostrando as 300 primeiras operações.</p>"
                                : "";
  // A list of one day titles its first column "hora", and a list of many days titles it "data".
  // Only a list of many days gets the clock's history in its note.
  return preencher(
      BLOCO, {titulo, tem_robo ? BOTAO_ORIGEM : "", exporta, sufixo, dia.empty() ? "data" : "hora",
              corpo, nota_do_relogio(fuso, dia.empty()), limite});
}

}  // namespace vuro
