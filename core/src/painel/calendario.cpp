#include "painel/calendario.hpp"

#include <algorithm>
#include <vector>

#include "datas.hpp"
#include "formatacao.hpp"
#include "metricas/metricas.hpp"
#include "modelo.hpp"
#include "numeros.hpp"
#include "painel/barras.hpp"
#include "painel/periodo.hpp"
#include "texto.hpp"

namespace vuro {

namespace {

constexpr std::string_view CABECA_MES =
    "<div class='mes{0}' data-mes='{1}' data-i='{2}'><div class='mes-tit'>{3} de {4} "
    "{5}</div>{6}<div class='cal'>";
constexpr std::string_view DIA_COM_OPERACOES =
    "<{0} {1}class='dia {2}{3}' data-dia='{4}'                      data-n='{5}' data-certas='{6}' "
    "data-total='{7}'                      title='{8:n} {8|operação|operações} · "
    "{9}'>{10}<i>{11}</i></{0}>";
constexpr std::string_view DIA_VAZIO = "<{0} {1}class='dia vaz{2}' data-dia='{3}'>{4}</{0}>";

// Months counted from year 0: makes stepping, ordering and the 120-month cut plain arithmetic.
std::int64_t indice(AnoMes am) {
  return std::int64_t{am.ano} * 12 + (am.mes - 1);
}

AnoMes do_indice(std::int64_t i) {
  std::int64_t ano = i >= 0 ? i / 12 : (i - 11) / 12;
  return {static_cast<std::int32_t>(ano), static_cast<std::int32_t>(i - ano * 12 + 1)};
}

// A key of a month of the calendar. An unreadable date lands in "0000-00" and a year written
// with five digits in "12024-03": neither may stretch the calendar to its year.
std::optional<std::int64_t> indice_valido(std::string_view chave) {
  const auto am = mes_do_calendario(chave);
  if (!am) return std::nullopt;
  return indice(*am);
}

std::string chave_do_mes(AnoMes am) {
  return preencher("{0:04}-{1:02}", {am.ano, am.mes});
}

}  // namespace

std::optional<AnoMes> ler_ano_mes(std::string_view chave) {
  std::vector<std::int32_t> numeros;
  for (std::string_view pedaco : dividir(chave, '-')) {
    if (auto v = ler_com_sinal(pedaco, INT32_MIN, INT32_MAX))
      numeros.push_back(static_cast<std::int32_t>(*v));
    if (numeros.size() == 2) return AnoMes{numeros[0], numeros[1]};
  }
  return std::nullopt;
}

std::optional<AnoMes> mes_do_calendario(std::string_view chave) {
  auto am = ler_ano_mes(chave);
  if (!am || am->mes < 1 || am->mes > 12 || am->ano < PRIMEIRO_ANO || am->ano > ULTIMO_ANO)
    return std::nullopt;
  return am;
}

std::string mes_anterior(std::string_view chave) {
  auto am = ler_ano_mes(chave);
  if (!am) return std::string(chave);
  if (am->mes < 2) return preencher("{0:04}-12", {static_cast<long long>(am->ano) - 1});
  return preencher("{0:04}-{1:02}", {am->ano, am->mes - 1});
}

std::string mes_seguinte(std::string_view chave) {
  auto am = ler_ano_mes(chave);
  if (!am) return std::string(chave);
  if (am->mes < 12) return preencher("{0:04}-{1:02}", {am->ano, am->mes + 1});
  return preencher("{0:04}-01", {static_cast<long long>(am->ano) + 1});
}

std::string calendario(const Metricas& metricas, std::string_view inicio, std::string_view hoje) {
  // The calendar ends on the current month: a month after it holds only days after today, which
  // a wrong clock or file wrote and which would push the real months out of it. The next month
  // comes in only for an operation of tomorrow, the day a server's clock may be ahead.
  std::optional<std::int64_t> hoje_i;
  if (const std::string amanha = ultimo_dia_de_hoje(hoje); !amanha.empty())
    hoje_i = indice_valido(metricas.dias.contains(amanha) ? std::string_view(amanha).substr(0, 7)
                                                          : hoje.substr(0, 7));
  std::optional<std::int64_t> primeiro, ultimo;
  for (const auto& [chave, grupo] : metricas.por_mes) {
    if (auto i = indice_valido(chave); i && (!hoje_i || *i <= *hoje_i)) {
      if (!primeiro || *i < *primeiro) primeiro = i;
      if (!ultimo || *i > *ultimo) ultimo = i;
    }
  }

  std::int64_t de = 0, ate = 0;
  if (!primeiro) {
    if (!hoje_i) return {};
    de = ate = *hoje_i;
  } else {
    // The months before the first stay in the calendar's years.
    de = std::max(*primeiro - 6, indice({PRIMEIRO_ANO, 1}));
    ate = *ultimo;
    if (hoje_i && *hoje_i > ate) ate = *hoje_i;
    // Keep the latest months: a long history must still end on the current one.
    de = std::max(de, ate - static_cast<std::int64_t>(MAX_MESES_CALENDARIO) + 1);
  }

  // The first day with operations, for the "sem registro" note (days off the calendar skipped).
  std::string primeiro_dia;
  for (const auto& [dia, grupo] : metricas.dias) {
    if (dia_do_texto(dia)) {
      primeiro_dia = dia;
      break;
    }
  }

  const std::int64_t n = ate - de + 1;
  std::string html;
  html.reserve(static_cast<std::size_t>(n) * 9000);
  for (std::int64_t i = 0; i < n; ++i) {
    const std::int64_t mes_i = de + i;
    const AnoMes am = do_indice(mes_i);
    const std::string chave = chave_do_mes(am);
    auto it = metricas.por_mes.find(chave);
    const double resultado = it == metricas.por_mes.end() ? 0.0 : it->second.resultado;

    std::string rotulo, nota;
    if (primeiro && mes_i < *primeiro) {
      rotulo = "<span class='sem-registro'>sem registro</span>";
      if (!primeiro_dia.empty())
        nota = preencher("<div class='mes-nota'>Sem operações registradas antes de {0}.</div>",
                         {escapar_html(data_br(primeiro_dia))});
    } else {
      rotulo = preencher("<span class='{0}'>{1}</span>",
                         {classe_do_sinal(resultado), formatar_dinheiro(resultado)});
    }
    html += preencher(CABECA_MES, {i + 3 < n ? " oculto" : "", chave, static_cast<long long>(i),
                                   NOMES_MESES[am.mes - 1], am.ano, rotulo, nota});
    for (std::string_view rotulo_dia : ROTULOS_DIA_SEMANA)
      html += preencher("<div class='dow'>{0}</div>", {rotulo_dia.substr(0, 1)});  // ASCII initials

    const std::int64_t d1 =
        dias_desde_1970(DataHora{am.ano, static_cast<std::uint32_t>(am.mes), 1, 0, 0, 0});
    for (std::int64_t w = ((d1 % 7) + 10) % 7; w > 0; --w) html += "<div class='dia fora'></div>";

    const std::uint32_t total = dias_no_mes(am.ano, static_cast<std::uint32_t>(am.mes));
    for (std::uint32_t d = 1; d <= total; ++d) {
      const std::string t = preencher("{0:04}-{1:02}-{2:02}", {am.ano, am.mes, d});
      const std::string_view fora = !inicio.empty() && dia_antes(t, inicio) ? " fora-periodo" : "";
      auto dia = metricas.dias.find(t);
      if (dia != metricas.dias.end()) {
        const ResumoGrupo& g = dia->second;
        const std::string total_dia = formatar_dinheiro(g.resultado);
        html += preencher(DIA_COM_OPERACOES,
                          {"button", "type='button' ", classe_do_sinal(g.resultado), fora, t, g.n,
                           g.ganhos, total_dia, g.n, total_dia, d, total_dia});
      } else {
        html += preencher(DIA_VAZIO, {"div", "", fora, t, d});
      }
    }
    html += "</div></div>";
  }
  return html;
}

}  // namespace vuro
