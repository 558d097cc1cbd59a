/*
 * Cuts lists of operation pointers by their day text. `proxima` is the shared step: it moves
 * `posicao` forward and returns the first operation whose day passes a test.
 * `proxima_op_no_periodo` and `primeira_op_desde` are stepping wrappers that callers loop until
 * they get nullptr. `filtrar_periodo` is that loop run after its limits are normalised.
 * `saldo_no_inicio` works back from the final balance, and the two `clonar_` functions repeat the
 * stepping pattern over observations and day rows, returning copies.
 */
#include "periodos.hpp"

#include <algorithm>
#include <string>

#include "datas.hpp"
#include "ordenacao.hpp"

namespace vuro {

namespace {

// `dia_da_operacao` through the shortcut reader: cuts of a million operations are taken
// several times per request.
std::string dia_de(const Operacao& op) {
  return texto_do_dia(momento_da_operacao(op));
}

// Step of the lazy filters: the next operation from `posicao` whose day passes `aceita`.
template <class Aceita>
const Operacao* proxima(std::span<const Operacao* const> operacoes, std::size_t& posicao,
                        Aceita aceita) {
  while (posicao < operacoes.size()) {
    // `posicao` moves before the test, so on return it points just past the returned operation and
    // the next call resumes there. When nothing is found it ends at `size()`.
    const Operacao* op = operacoes[posicao++];
    if (aceita(dia_de(*op))) return op;
  }
  return nullptr;
}

}  // namespace

std::string dia_com_hifens(std::string_view dia) {
  std::string s(dia);
  // Only '.' is changed: "2024.03.01" becomes "2024-03-01", and any other text stays as it is.
  std::replace(s.begin(), s.end(), '.', '-');
  return s;
}

std::vector<const Operacao*> referencias(std::span<const Operacao> operacoes) {
  std::vector<const Operacao*> refs;
  refs.reserve(operacoes.size());
  for (const Operacao& op : operacoes) refs.push_back(&op);
  return refs;
}

const Operacao* proxima_op_no_periodo(std::span<const Operacao* const> operacoes,
                                      std::size_t& posicao, std::string_view de,
                                      std::string_view ate) {
  return proxima(operacoes, posicao, [&](const std::string& dia) {
    // Both ends are inclusive: the day is not before `de`, and `ate` is not before the day.
    return !dia_antes(dia, de) && !dia_antes(ate, dia);
  });
}

std::vector<const Operacao*> filtrar_periodo(std::span<const Operacao* const> operacoes,
                                             std::string_view de, std::string_view ate) {
  const std::string inicio = dia_com_hifens(de);
  const std::string fim = dia_com_hifens(ate);
  std::vector<const Operacao*> cortadas;
  // A reversed range, such as "2024-03-04" to "2024-03-02", yields nothing without a scan.
  if (inicio.empty() || fim.empty() || dia_antes(fim, inicio)) return cortadas;
  std::size_t posicao = 0;
  while (const Operacao* op = proxima_op_no_periodo(operacoes, posicao, inicio, fim))
    cortadas.push_back(op);
  return cortadas;
}

double saldo_no_inicio(std::span<const Operacao* const> operacoes, double saldo,
                       std::string_view dia) {
  // NaN also fails `saldo > 0` and returns 0.
  if (!(saldo > 0)) return 0;
  const std::string limite = dia_com_hifens(dia);
  double depois = 0;
  // Only operations strictly after `dia` are summed. Taking them off the final balance leaves the
  // balance at the end of `dia`: 1000 at "2024-03-03" minus 4 and 5 gives 991.
  for (const Operacao* op : operacoes)
    if (dia_antes(limite, dia_de(*op))) depois += resultado_liquido(*op);
  return saldo - depois;
}

const Operacao* primeira_op_desde(std::span<const Operacao* const> operacoes, std::size_t& posicao,
                                  std::string_view dia) {
  // `dia` is compared as given; a dotted limit sorts before every day text.
  return proxima(operacoes, posicao, [&](const std::string& d) { return !dia_antes(d, dia); });
}

std::optional<Dica> clonar_visiveis(std::span<const Dica> dicas, std::size_t& posicao) {
  while (posicao < dicas.size()) {
    const Dica& d = dicas[posicao++];
    // Observations of any other grade are passed over. `posicao` still moves past them.
    if (d.severidade == Severidade::Evoluiu) return d;
  }
  return std::nullopt;
}

std::optional<OperacaoDia> clonar_grupos(std::span<const OperacaoDia> linhas,
                                         std::size_t& posicao) {
  // Every row is taken, so the caller's loop copies the whole list.
  if (posicao >= linhas.size()) return std::nullopt;
  return linhas[posicao++];
}

}  // namespace vuro
