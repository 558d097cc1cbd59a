/*
 * Builds the two period controls of an account page from the preset tables and works out the first
 * day of the analysed window. Both controls share one option builder, which marks the preset whose
 * length equals the chosen number of days. The window start counts back from today, or from the
 * last day with operations when today is unknown. The cut's start prefers an explicitly chosen
 * first day over any window.
 */
#include "painel/periodo.hpp"

#include "datas.hpp"
#include "metricas/metricas.hpp"
#include "modelo.hpp"
#include "painel/contexto.hpp"
#include "painel/dia_civil.hpp"

namespace vuro {

namespace {

constexpr std::string_view OPCAO = "<option value='{0}'{1}>{2}</option>";
constexpr std::string_view SELETOR =
    "<select class='sel-periodo-painel' data-onde='{0}' title='Quanto histórico "
    "analisar'>{1}</select>";
constexpr std::string_view CAIXA =
    "<button type='button' class='bt-periodo' id='abre-periodo' title='Escolher o período'>{0} "
    "<span class='caret'>▾</span></button><div class='fundo-periodo oculto' "
    "id='fundo-periodo'></div><div class='caixa-periodo oculto' id='caixa-periodo' role='dialog' "
    "aria-label='Período personalizado'><h3>Período personalizado</h3><label "
    "class='linha-periodo'><span>Período:</span><select id='periodo-pronto'>{1}</select></label>"
    "<label class='linha-periodo'><span>De:</span><input type='date' id='periodo-de' "
    "value='{2}'><span class='ate'>a:</span><input type='date' id='periodo-ate' "
    "value='{3}'></label><p class='erro-periodo' id='erro-periodo' hidden></p><div "
    "class='pe-periodo'><button type='button' class='bt primario' id='ok-periodo'>OK</button>"
    "<button type='button' class='bt' id='cancela-periodo'>Cancelar</button></div></div>";

// Templated on the array size so that the ten selector presets and the seven box presets share it.
// An option is marked only on an exact match, so a length missing from the table marks none.
template <std::size_t N>
std::string opcoes(const std::array<PeriodoPronto, N>& periodos, std::int64_t dias) {
  std::string html;
  for (const PeriodoPronto& p : periodos)
    html += preencher(
        OPCAO, {static_cast<long long>(p.dias), p.dias == dias ? " selected" : "", p.rotulo});
  return html;
}

}  // namespace

std::string seletor_periodo(std::int64_t dias) {
  return preencher(SELETOR, {"topo", opcoes(PERIODOS_SELETOR, dias)});
}

std::string caixa_periodo(std::int64_t dias) {
  // The button text starts as a day count and is replaced by a preset's label when one matches: 7
  // gives "Última semana", while 14 keeps "Últimos 14 dias".
  std::string rotulo = preencher("Últimos {0:n} dias", {static_cast<long long>(dias)});
  for (const PeriodoPronto& p : PERIODOS_CAIXA)
    if (p.dias == dias) rotulo = p.rotulo;
  std::string lista = opcoes(PERIODOS_CAIXA, dias);
  // The custom-range option always comes last and is never marked, not even for -1.
  lista += "<option value='-1'>Período personalizado</option>";
  return preencher(CAIXA, {rotulo, lista, "", ""});
}

std::string ultimo_dia_de_hoje(std::string_view hoje) {
  const std::optional<std::int64_t> dia = dia_do_texto(hoje);
  // Text that is not a day gives an empty string; otherwise the result is the next day, kept
  // inside the calendar.
  if (!dia) return {};
  return texto_do_dia_civil(dentro_do_calendario(*dia + 1));
}

std::string inicio_da_janela(const Metricas& m, std::int64_t dias, std::string_view hoje) {
  // Zero (the whole history) and negative lengths have no window.
  if (dias < 1) return {};
  std::optional<std::int64_t> fim;
  if (hoje.size() >= 10) {
    // Text of ten or more characters that fails to parse still yields a base day: that of a
    // default DataHora.
    fim = dias_desde_1970(ler_data_hora(std::string(hoje) + " 00:00:00").value_or(DataHora{}));
  } else {
    // The last day of the calendar with operations: a year of five digits ends no window.
    for (auto it = m.dias.rbegin(); it != m.dias.rend() && !fim; ++it)
      fim = dia_do_texto(it->first);
  }
  std::int64_t inicio = 0;
  // The subtraction is checked, so an overflowing start gives an empty result. Example: 30 days
  // counted from the 31st of a month start on the 1st, while 1 day starts on that same day.
  if (!fim || __builtin_sub_overflow(*fim, dias_antes_do_fim(dias), &inicio)) return {};
  return texto_do_dia_civil(dentro_do_calendario(inicio));
}

std::string inicio_do_recorte(const Metricas& m, const ContextoPainel& contexto) {
  // A chosen first day wins over any length, 0 included.
  if (!contexto.de.empty()) return contexto.de;
  return inicio_da_janela(m, contexto.dias, contexto.hoje);
}

}  // namespace vuro
