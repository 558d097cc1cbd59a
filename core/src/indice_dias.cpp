/*
 * Groups operations by calendar day. `indexar_dias` numbers the distinct days in `OrdemDosDias`
 * order, maps each operation to its day, sums each day's net result, and lays out `inicio` and
 * `ordem` so that one day's operations form one contiguous run. The lookups binary-search the
 * sorted `dias` with that same ordering, and the range and sum helpers read `inicio` and `ordem`.
 * `saldo_conhecido` checks the per-day totals against a balance by walking back through the days.
 */
#include "indice_dias.hpp"

#include <algorithm>
#include <numeric>
#include <unordered_map>

#include "datas.hpp"
#include "ordenacao.hpp"

namespace vuro {

// `dia_da_op` first holds each piece's local places and is rewritten to global places in the
// second pass. Both passes split `n` into the same pieces, so `p` indexes `dias_do_pedaco` and
// `lugares` alike.
IndiceDeDias indexar_dias(std::span<const Operacao> operacoes, const Paralelo* paralelo) {
  IndiceDeDias indice;
  const std::size_t n = operacoes.size();
  indice.dia_da_op.resize(n);
  // Each piece numbers its own days (by pieces when lent more cores), a day's text made only
  // where the day changes: files come in close order, so neighbours mostly share the day.
  std::vector<std::vector<std::string>> dias_do_pedaco(pedacos_de(n));
  // Each piece's days' results too, summed in list order.
  std::vector<std::vector<double>> resultados_do_pedaco(dias_do_pedaco.size());
  repartir_em_pedacos(
      n, ITENS_POR_PEDACO, paralelo, [&](std::size_t p, std::size_t de, std::size_t ate) {
        std::vector<std::string>& dias = dias_do_pedaco[p];
        std::vector<double>& resultados = resultados_do_pedaco[p];
        std::unordered_map<std::string, std::uint32_t> vistos;
        DataHora anterior;
        std::uint32_t lugar = 0;
        for (std::size_t i = de; i < ate; ++i) {
          const DataHora m = momento_da_operacao(operacoes[i]);
          // `i == de` forces a day text on each piece's first item, because `anterior` carries
          // nothing from the piece before.
          if (i == de || m.dia != anterior.dia || m.mes != anterior.mes || m.ano != anterior.ano) {
            std::string dia = texto_do_dia(m);
            // `try_emplace` keeps the first place a day text got, so a day that comes back later
            // in the same piece reuses its slot.
            const auto [pos, novo] =
                vistos.try_emplace(dia, static_cast<std::uint32_t>(dias.size()));
            if (novo) {
              dias.push_back(std::move(dia));
              resultados.push_back(0);
            }
            lugar = pos->second;
            anterior = m;
          }
          indice.dia_da_op[i] = lugar;
          resultados[lugar] += resultado_liquido(operacoes[i]);
        }
      });
  // The pieces' days joined in day order; each piece's places turned into those.
  for (std::vector<std::string>& dias : dias_do_pedaco)
    indice.dias.insert(indice.dias.end(), dias.begin(), dias.end());
  std::sort(indice.dias.begin(), indice.dias.end(), OrdemDosDias());
  // Sorting first puts a day found by several pieces side by side, so it is kept once.
  indice.dias.erase(std::unique(indice.dias.begin(), indice.dias.end()), indice.dias.end());
  std::vector<std::vector<std::uint32_t>> lugares(dias_do_pedaco.size());
  repartir_em_pedacos(
      n, ITENS_POR_PEDACO, paralelo, [&](std::size_t p, std::size_t de, std::size_t ate) {
        std::vector<std::uint32_t>& lugar = lugares[p];
        // Every local day is now in `indice.dias`, so the lower bound lands on its exact place.
        for (const std::string& dia : dias_do_pedaco[p])
          lugar.push_back(static_cast<std::uint32_t>(primeiro_dia_desde(indice, dia)));
        for (std::size_t i = de; i < ate; ++i) indice.dia_da_op[i] = lugar[indice.dia_da_op[i]];
      });
  // Only the texts are freed; `resultados_do_pedaco` stays indexed by local place and is paired
  // with `lugares` below.
  dias_do_pedaco = {};
  indice.resultado.assign(indice.dias.size(), 0);
  for (std::size_t p = 0; p < lugares.size(); ++p)
    for (std::size_t d = 0; d < lugares[p].size(); ++d)
      indice.resultado[lugares[p][d]] += resultados_do_pedaco[p][d];
  // Counting sort: for example, `dia_da_op` [1,0,1] gives counts [0,1,2] and prefix sums [0,1,3],
  // so the cursors fill `ordem` as [1,0,2]. Each day's run keeps list order.
  indice.inicio.assign(indice.dias.size() + 1, 0);
  for (const std::uint32_t d : indice.dia_da_op) ++indice.inicio[d + 1];
  std::partial_sum(indice.inicio.begin(), indice.inicio.end(), indice.inicio.begin());
  indice.ordem.resize(n);
  std::vector<std::uint32_t> cursor(indice.inicio.begin(), indice.inicio.end() - 1);
  for (std::size_t i = 0; i < n; ++i)
    indice.ordem[cursor[indice.dia_da_op[i]]++] = static_cast<std::uint32_t>(i);
  return indice;
}

std::size_t primeiro_dia_desde(const IndiceDeDias& indice, std::string_view dia) {
  return static_cast<std::size_t>(
      std::lower_bound(indice.dias.begin(), indice.dias.end(), dia, OrdemDosDias()) -
      indice.dias.begin());
}

// Together with `primeiro_dia_desde`, this bounds the days equal to `dia` as a half-open range.
std::size_t primeiro_dia_apos(const IndiceDeDias& indice, std::string_view dia) {
  return static_cast<std::size_t>(
      std::upper_bound(indice.dias.begin(), indice.dias.end(), dia, OrdemDosDias()) -
      indice.dias.begin());
}

std::size_t lugar_do_dia(const IndiceDeDias& indice, std::string_view dia) {
  const std::size_t d = primeiro_dia_desde(indice, dia);
  // An absent day yields `dias.size()`.
  return d < indice.dias.size() && indice.dias[d] == dia ? d : indice.dias.size();
}

std::vector<const Operacao*> operacoes_dos_dias(std::span<const Operacao> operacoes,
                                                const IndiceDeDias& indice, std::size_t de,
                                                std::size_t ate) {
  std::vector<const Operacao*> r;
  if (de >= ate) return r;
  // A range that covers every day returns the whole list without reading the index.
  if (de == 0 && ate >= indice.dias.size()) {
    r.reserve(operacoes.size());
    for (const Operacao& op : operacoes) r.push_back(&op);
    return r;
  }
  r.reserve(indice.inicio[ate] - indice.inicio[de]);
  // The scan goes over the list rather than `ordem`, so the pointers keep list order across days.
  for (std::size_t i = 0; i < operacoes.size(); ++i) {
    const std::uint32_t d = indice.dia_da_op[i];
    if (d >= de && d < ate) r.push_back(&operacoes[i]);
  }
  return r;
}

std::vector<const Operacao*> operacoes_do_dia(std::span<const Operacao> operacoes,
                                              const IndiceDeDias& indice, std::size_t dia) {
  std::vector<const Operacao*> r;
  if (dia >= indice.dias.size()) return r;
  r.reserve(indice.inicio[dia + 1] - indice.inicio[dia]);
  for (std::uint32_t k = indice.inicio[dia]; k < indice.inicio[dia + 1]; ++k)
    r.push_back(&operacoes[indice.ordem[k]]);
  return r;
}

std::vector<double> resultados_posteriores(std::span<const Operacao> operacoes,
                                           const IndiceDeDias& indice) {
  std::vector<double> posteriores(indice.dias.size());
  double soma_posteriores = 0;
  // Walking from the last day means `posteriores[d]` sums only later days. For example, day totals
  // [1,2,3] give [5,3,0].
  for (std::size_t d = indice.dias.size(); d-- > 0;) {
    posteriores[d] = soma_posteriores;
    double soma_do_dia = 0;
    for (std::uint32_t k = indice.inicio[d]; k < indice.inicio[d + 1]; ++k)
      soma_do_dia += resultado_liquido(operacoes[indice.ordem[k]]);
    soma_posteriores += soma_do_dia;
  }
  return posteriores;
}

// Treats `saldo` as the balance after the last day and subtracts the daily totals backwards. It
// returns 0 as soon as any earlier balance is not positive. For example, 100 with totals
// [30,-50,80] stays 20, 70 and 40, so it returns 100; a last total of 120 returns 0.
double saldo_conhecido(std::span<const double> resultado_por_dia, double saldo) {
  // A NaN, zero or negative balance fails this test and yields 0.
  if (!(saldo > 0)) return 0;
  double depois = 0;
  for (auto d = resultado_por_dia.rbegin(); d != resultado_por_dia.rend(); ++d) {
    depois += *d;
    if (!(saldo - depois > 0)) return 0;
  }
  return saldo;
}

double saldo_conhecido(std::span<const Operacao> operacoes, double saldo,
                       const Paralelo* paralelo) {
  // The index is built only for its per-day totals.
  if (!(saldo > 0)) return 0;
  return saldo_conhecido(indexar_dias(operacoes, paralelo).resultado, saldo);
}

}  // namespace vuro
