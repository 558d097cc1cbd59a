#pragma once
// Every list the core puts in order goes through one of these stable orderings. Equal keys keep
// their earlier order (observations of one grade stay in rule order, operations of one minute
// stay as given).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "datas.hpp"
#include "dicas/dica.hpp"
#include "metricas/metricas.hpp"
#include "operacao.hpp"

namespace vuro {

// `ler_data_hora` with a shortcut for the exact layout the monitors write, "YYYY.MM.DD
// HH:MM:SS" (or with '-' in the date): the date-time keys of a million operations are read in
// every statistics call. Any other text goes through `ler_data_hora` itself.
std::optional<DataHora> ler_momento(std::string_view texto);
inline std::optional<DataHora> ler_momento(const Momento& m) {
  return m.lido();
}

// `data_hora_da_operacao` through `ler_momento`: close, else open, else all zero.
DataHora momento_da_operacao(const Operacao& op);

// Minute count of the open time; the all-zero date-time when it cannot be read.
std::int64_t minuto_de_abertura(const Operacao& op);
// Minute count of the close time, else the open time, else the all-zero date-time.
std::int64_t minuto_de_fechamento(const Operacao& op);

// Positions 0 … n − 1 by ascending key, equal keys in position order (a stable sort), in time
// linear in n; the pieces of a long list through `paralelo` when given.
std::vector<std::uint32_t> ordem_estavel(std::span<const std::int64_t> chaves,
                                         const Paralelo* paralelo = nullptr);

// Earliest open minute first.
void ordenar_ops_por_abertura(std::vector<const Operacao*>& ops);
// Earliest close-or-open minute first; ties by the open minute.
void ordenar_ops_por_fechamento(std::vector<const Operacao*>& ops);
// Smallest first; NaN last.
void ordenar_f64(std::vector<double>& valores);
// Highest grade first.
void ordenar_dicas_por_severidade(std::vector<Dica>& dicas);
// The places of the `k` values of largest magnitude (a NaN the smallest; of equal ones the
// earlier place), in ascending place order; in time linear in the number of values.
std::vector<std::uint32_t> maiores_em_modulo(std::span<const double> valores, std::size_t k);
// Day rows by their "HH:MM" text, earliest first.
void ordenar_por_horario(std::vector<OperacaoDia>& linhas);
// Byte order of the texts.
void ordenar_textos(std::vector<std::string>& textos);

namespace detalhe {
// A strict weak order on doubles: numeric, -0 equal to +0, NaN after every number. The plain
// `<` is no strict weak order once a NaN shows up, and std::stable_sort needs one.
inline bool antes_crescente(double a, double b) {
  if (std::isnan(a)) return false;
  return std::isnan(b) || a < b;
}
inline bool antes_decrescente(double a, double b) {
  if (std::isnan(a)) return false;
  return std::isnan(b) || a > b;
}
}  // namespace detalhe

// Per-symbol rows (`rotulo`, `n`, `valor`) by net result, the largest loss first.
template <class Linha>
void ordenar_por_valor(std::vector<Linha>& linhas) {
  std::stable_sort(linhas.begin(), linhas.end(), [](const Linha& a, const Linha& b) {
    return detalhe::antes_crescente(a.valor, b.valor);
  });
}

// Same order for the report document's rows; a key that is not a number goes last.
template <class Linha>
void ordenar_linhas_por_valor(std::vector<Linha>& linhas) {
  ordenar_por_valor(linhas);
}

// Weekly history rows by week number, smallest first.
template <class Linha>
void ordenar_por_inteiro(std::vector<Linha>& linhas) {
  std::stable_sort(linhas.begin(), linhas.end(),
                   [](const Linha& a, const Linha& b) { return a.semana < b.semana; });
}

// Recent-change rows by the size of the change in percent (`pct(row)`), largest first.
template <class Linha, class Percentual>
void ordenar_historico(std::vector<Linha>& linhas, Percentual pct) {
  std::stable_sort(linhas.begin(), linhas.end(), [&](const Linha& a, const Linha& b) {
    return detalhe::antes_decrescente(pct(a), pct(b));
  });
}

}  // namespace vuro
