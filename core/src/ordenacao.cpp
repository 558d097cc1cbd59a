/*
 * Reads operation date-times into minute keys and puts lists in a stable order. The operation
 * sorts build one int64 key per item, take a permutation of positions from `ordem_estavel`, and
 * rebuild the pointer vector with `por_ordem`. The close-time sort runs `ordem_estavel` twice:
 * first on open minutes, then on close minutes laid out in that order. `ordem_estavel` is a radix
 * sort over key offsets whose passes count per piece, so the pieces can run through `paralelo`.
 * The other sorts wrap std::stable_sort.
 */
#include "ordenacao.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <memory>
#include <numeric>
#include <utility>

namespace vuro {

namespace {

constexpr bool digito(char c) {
  return c >= '0' && c <= '9';
}

// The caller has already checked that the `n` places are digits; with at most four of them the
// value stays far inside 32 bits.
constexpr std::uint32_t numero(std::string_view t, std::size_t i, std::size_t n) {
  std::uint32_t v = 0;
  for (std::size_t k = i; k < i + n; ++k) v = v * 10 + static_cast<std::uint32_t>(t[k] - '0');
  return v;
}

}  // namespace

std::optional<DataHora> ler_momento(std::string_view t) {
  constexpr std::size_t DIGITOS[] = {0, 1, 2, 3, 5, 6, 8, 9, 11, 12, 14, 15, 17, 18};
  bool canonico = t.size() == 19 && (t[4] == '.' || t[4] == '-') && (t[7] == '.' || t[7] == '-') &&
                  t[10] == ' ' && t[13] == ':' && t[16] == ':';
  // Once `canonico` is false the `&&` skips the read, so a text shorter than 19 characters is
  // never indexed past its end.
  for (std::size_t i : DIGITOS) canonico = canonico && digito(t[i]);
  if (!canonico) return ler_data_hora(t);
  // There is no range check here: "2024.13.40 25:61:61" gives month 13 and hour 25, and the tests
  // hold that equal to what `ler_data_hora` returns for the same text.
  return DataHora{static_cast<std::int32_t>(numero(t, 0, 4)),
                  numero(t, 5, 2),
                  numero(t, 8, 2),
                  numero(t, 11, 2),
                  numero(t, 14, 2),
                  numero(t, 17, 2)};
}

std::int64_t minuto_de_abertura(const Operacao& op) {
  // An unreadable open time gives the all-zero date-time, whose minute count sorts before every
  // real date.
  return minutos_desde_1970(ler_momento(op.abertura).value_or(DataHora{}));
}

DataHora momento_da_operacao(const Operacao& op) {
  if (const auto f = ler_momento(op.fechamento)) return *f;
  return ler_momento(op.abertura).value_or(DataHora{});
}

std::int64_t minuto_de_fechamento(const Operacao& op) {
  return minutos_desde_1970(momento_da_operacao(op));
}

namespace {

// `ops` in the order of the positions in `ordem`.
void por_ordem(std::vector<const Operacao*>& ops, std::span<const std::uint32_t> ordem) {
  // A new vector is built, since permuting in place would overwrite pointers not yet read.
  std::vector<const Operacao*> em_ordem(ops.size());
  for (std::size_t k = 0; k < ordem.size(); ++k) em_ordem[k] = ops[ordem[k]];
  ops = std::move(em_ordem);
}

}  // namespace

// Positions 0 … n − 1 by ascending key, equal keys in position order (a stable sort): a radix
// sort on the distance from the least key, linear in n, each pass by pieces at the same time.
// Keys spread wider than 2^32 minutes (dates no terminal writes) are sorted whole.
std::vector<std::uint32_t> ordem_estavel(std::span<const std::int64_t> chaves,
                                         const Paralelo* paralelo) {
  const std::size_t n = chaves.size();
  std::vector<std::uint32_t> ordem(n);
  if (n < 2) {
    std::iota(ordem.begin(), ordem.end(), std::uint32_t{0});
    return ordem;
  }
  const std::size_t pedacos = pedacos_de(n);
  std::vector<std::pair<std::int64_t, std::int64_t>> extremos(pedacos);
  repartir_em_pedacos(n, ITENS_POR_PEDACO, paralelo,
                      [&](std::size_t p, std::size_t de, std::size_t ate) {
                        const auto [menor, maior] =
                            std::minmax_element(chaves.begin() + static_cast<std::ptrdiff_t>(de),
                                                chaves.begin() + static_cast<std::ptrdiff_t>(ate));
                        extremos[p] = {*menor, *maior};
                      });
  std::int64_t menor = extremos[0].first, maior = extremos[0].second;
  for (const auto& [a, b] : extremos) menor = std::min(menor, a), maior = std::max(maior, b);
  // Unsigned subtraction gives the exact spread even where `maior − menor` would overflow int64;
  // e.g. menor = −5 and maior = 3 give 8.
  const std::uint64_t faixa = static_cast<std::uint64_t>(maior) - static_cast<std::uint64_t>(menor);
  // Offsets wider than 32 bits do not fit `Par::chave`, so these keys take std::stable_sort
  // instead, in n log n time.
  if (faixa > UINT32_MAX) {
    std::iota(ordem.begin(), ordem.end(), std::uint32_t{0});
    std::stable_sort(ordem.begin(), ordem.end(),
                     [&](std::uint32_t a, std::uint32_t b) { return chaves[a] < chaves[b]; });
    return ordem;
  }
  struct Par {
    std::uint32_t chave, pos;
  };
  // No zeroing is needed: the fill below writes every slot of `a`, and each pass writes every slot
  // of `b` before the swap.
  auto a = std::make_unique_for_overwrite<Par[]>(n), b = std::make_unique_for_overwrite<Par[]>(n);
  repartir_em_pedacos(
      n, ITENS_POR_PEDACO, paralelo, [&](std::size_t, std::size_t de, std::size_t ate) {
        for (std::size_t i = de; i < ate; ++i)
          a[i] = {static_cast<std::uint32_t>(chaves[i] - menor), static_cast<std::uint32_t>(i)};
      });
  constexpr int BITS = 11;
  constexpr std::uint32_t MASCARA = (1u << BITS) - 1;
  // Each piece counts its digits; its items then go, in order, after the earlier pieces' ones
  // with the same digit.
  std::vector<std::array<std::uint32_t, 1 << BITS>> lugar(pedacos);
  // Passes run only for the bits the spread needs. A spread of 7 has 3 bits and takes one pass; 3
  // 000 000 has 22 bits and takes two. A spread of 0 has none, which leaves `a` in position order,
  // the right answer for all-equal keys.
  const int bits = static_cast<int>(std::bit_width(faixa));
  for (int deslocamento = 0; deslocamento < bits; deslocamento += BITS) {
    auto digito = [&](const Par& x) { return (x.chave >> deslocamento) & MASCARA; };
    repartir_em_pedacos(n, ITENS_POR_PEDACO, paralelo,
                        [&](std::size_t p, std::size_t de, std::size_t ate) {
                          lugar[p].fill(0);
                          for (std::size_t i = de; i < ate; ++i) ++lugar[p][digito(a[i])];
                        });
    // This is an exclusive prefix sum, digit-major and piece-minor. `lugar[p][d]` becomes the
    // count of items with smaller digits plus those of digit d in earlier pieces, which is piece
    // p's first slot for d. If two pieces count 2 and 3 items of digit 0, they start at 0 and 2,
    // and digit 1 starts at 5.
    std::uint32_t antes = 0;
    for (std::size_t d = 0; d < (1u << BITS); ++d)
      for (std::size_t p = 0; p < pedacos; ++p) antes += std::exchange(lugar[p][d], antes);
    repartir_em_pedacos(n, ITENS_POR_PEDACO, paralelo,
                        [&](std::size_t p, std::size_t de, std::size_t ate) {
                          // The pieces' slot ranges never overlap, so they can write at once. Each
                          // piece scans its items in order, so equal digits keep their earlier
                          // order and every pass is stable.
                          for (std::size_t i = de; i < ate; ++i) b[lugar[p][digito(a[i])]++] = a[i];
                        });
    std::swap(a, b);
  }
  repartir_em_pedacos(n, ITENS_POR_PEDACO, paralelo,
                      [&](std::size_t, std::size_t de, std::size_t ate) {
                        for (std::size_t k = de; k < ate; ++k) ordem[k] = a[k].pos;
                      });
  return ordem;
}

void ordenar_ops_por_abertura(std::vector<const Operacao*>& ops) {
  if (ops.size() < 2) return;
  std::vector<std::int64_t> aberturas(ops.size());
  for (std::size_t i = 0; i < ops.size(); ++i) aberturas[i] = minuto_de_abertura(*ops[i]);
  por_ordem(ops, ordem_estavel(aberturas));
}

void ordenar_ops_por_fechamento(std::vector<const Operacao*>& ops) {
  if (ops.size() < 2) return;
  std::vector<std::int64_t> aberturas(ops.size()), fechamentos(ops.size());
  for (std::size_t i = 0; i < ops.size(); ++i) {
    // Close falls back to the already defaulted open value, so when neither is readable both keys
    // are the all-zero minute.
    const DataHora abertura = ler_momento(ops[i]->abertura).value_or(DataHora{});
    const DataHora fechamento = ler_momento(ops[i]->fechamento).value_or(abertura);
    aberturas[i] = minutos_desde_1970(abertura);
    fechamentos[i] = minutos_desde_1970(fechamento);
  }
  // By open minute, then (stably) by close minute: (close, open) order, ties as given.
  const std::vector<std::uint32_t> por_abertura = ordem_estavel(aberturas);
  // Close keys are laid out in open order, so equal close minutes keep their open order in the
  // next stable sort.
  std::vector<std::int64_t> fechamentos_nessa_ordem(ops.size());
  for (std::size_t k = 0; k < ops.size(); ++k)
    fechamentos_nessa_ordem[k] = fechamentos[por_abertura[k]];
  std::vector<std::uint32_t> ordem = ordem_estavel(fechamentos_nessa_ordem);
  // That order indexes the open-ordered list; `por_abertura` maps it back to indices of `ops`.
  for (std::uint32_t& i : ordem) i = por_abertura[i];
  por_ordem(ops, ordem);
}

void ordenar_f64(std::vector<double>& valores) {
  std::stable_sort(valores.begin(), valores.end(), detalhe::antes_crescente);
}

std::vector<std::uint32_t> maiores_em_modulo(std::span<const double> valores, std::size_t k) {
  std::vector<std::uint32_t> lugares(valores.size());
  std::iota(lugares.begin(), lugares.end(), 0u);
  if (k >= lugares.size()) return lugares;
  // A total order, so the chosen are the same whatever the selection's steps.
  const auto antes = [&](std::uint32_t a, std::uint32_t b) {
    // A NaN stays NaN under std::abs, and `antes_decrescente` puts it after every number, so it is
    // chosen last.
    const double x = std::abs(valores[a]), y = std::abs(valores[b]);
    if (detalhe::antes_decrescente(x, y)) return true;
    if (detalhe::antes_decrescente(y, x)) return false;
    return a < b;
  };
  // The first k places become the k earliest under `antes`, in no set order; the sort below
  // restores place order, and k = 0 keeps none.
  std::nth_element(lugares.begin(), lugares.begin() + static_cast<std::ptrdiff_t>(k), lugares.end(),
                   antes);
  lugares.resize(k);
  std::sort(lugares.begin(), lugares.end());
  return lugares;
}

void ordenar_dicas_por_severidade(std::vector<Dica>& dicas) {
  std::stable_sort(dicas.begin(), dicas.end(),
                   [](const Dica& a, const Dica& b) { return a.severidade > b.severidade; });
}

void ordenar_por_horario(std::vector<OperacaoDia>& linhas) {
  std::stable_sort(linhas.begin(), linhas.end(),
                   [](const OperacaoDia& a, const OperacaoDia& b) { return a.hora < b.hora; });
}

void ordenar_textos(std::vector<std::string>& textos) {
  // std::string compares bytes as unsigned char, so a UTF-8 letter such as "Á" comes after "Z".
  std::stable_sort(textos.begin(), textos.end());
}

}  // namespace vuro
