/*
 * Implements the day helpers behind an account's cuts: reading an operation's day as text and
 * number in one step, looking up the operations closed between two day numbers, and turning day
 * limits into the dashed form the cuts compare. The lookup uses the index of days when one is
 * given, and otherwise walks every operation.
 */
#include "main/analise/corte.hpp"

#include <algorithm>

#include "datas.hpp"
#include "main/analise/conta.hpp"
#include "ordenacao.hpp"
#include "painel/periodo.hpp"

namespace vuro {

DiaDaOperacao ler_dia_da_operacao(const Operacao& op) {
  const DataHora d = momento_da_operacao(op);
  return {texto_do_dia(d), dias_desde_1970(d)};
}

FechadasNosDias fechadas_da_conta(std::span<const Operacao> operacoes, const IndiceDeDias* indice) {
  return [operacoes, indice](std::int64_t de, std::int64_t ate) {
    if (indice) {
      const std::size_t primeiro =
          primeiro_dia_desde(*indice, texto_da_data(dentro_do_calendario(de)));
      const std::size_t depois =
          primeiro_dia_apos(*indice, texto_da_data(dentro_do_calendario(ate)));
      // Day by day: a few days of a long history cost what they hold.
      std::vector<const Operacao*> fechadas;
      // The days in [primeiro, depois) come from the index; for each day, inicio[dia] to
      // inicio[dia + 1] bound its positions in ordem, which point into operacoes.
      for (std::size_t dia = primeiro; dia < depois; ++dia)
        for (std::uint32_t k = indice->inicio[dia]; k < indice->inicio[dia + 1]; ++k)
          fechadas.push_back(&operacoes[indice->ordem[k]]);
      return fechadas;
    }
    // Without an index, both limits are included and each operation's day is read once.
    std::vector<const Operacao*> fechadas;
    for (const Operacao& op : operacoes)
      if (const std::int64_t dia = ler_dia_da_operacao(op).numero; dia >= de && dia <= ate)
        fechadas.push_back(&op);
    return fechadas;
  };
}

std::string limite_de_dia(std::string_view dia) {
  std::string s(dia);
  std::replace(s.begin(), s.end(), '.', '-');
  return s;
}

std::string ate_hoje(std::string_view ate, std::string_view hoje) {
  std::string fim = limite_de_dia(ate);
  std::string amanha = ultimo_dia_de_hoje(hoje);
  // The earlier of the two days wins; an empty amanha leaves fim.
  return !amanha.empty() && dia_antes(amanha, fim) ? amanha : fim;
}

bool eh_dia_ou_vazio(std::string_view texto) {
  if (texto.empty()) return true;
  const auto dia = dia_da_data(texto);
  // Passes only when the parsed day writes back as the text with dots read as dashes, which
  // rejects any day that parses but is written differently.
  return dia && texto_da_data(*dia) == limite_de_dia(texto);
}

}  // namespace vuro
