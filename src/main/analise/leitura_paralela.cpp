#include "main/analise/leitura_paralela.hpp"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "decodificacao.hpp"
#include "main/paralelo.hpp"

namespace vuro {

namespace {

// Below this a piece costs more to hand over than to read.
constexpr std::size_t MENOR_PEDACO = 1 << 20;

}  // namespace

std::vector<std::size_t> cortes_em_linhas(std::string_view linhas, std::size_t partes) {
  std::vector<std::size_t> cortes;
  partes = std::max<std::size_t>(partes, 1);
  const std::size_t alvo = linhas.size() / partes;
  std::size_t inicio = 0;
  for (std::size_t i = 1; i < partes && inicio < linhas.size(); ++i) {
    const std::size_t meta = std::max(inicio, i * alvo);
    const auto* nl = static_cast<const char*>(
        std::memchr(linhas.data() + meta, '\n', linhas.size() - meta));
    if (!nl) break;
    inicio = static_cast<std::size_t>(nl - linhas.data()) + 1;
    cortes.push_back(inicio);
  }
  cortes.push_back(linhas.size());
  cortes.erase(std::unique(cortes.begin(), cortes.end()), cortes.end());
  return cortes;
}

std::vector<Operacao> ler_posicoes_em_paralelo(std::string_view bytes) {
  const std::string_view linhas = bytes.substr(inicio_das_linhas(bytes));
  const std::size_t partes =
      std::clamp<std::size_t>(linhas.size() / MENOR_PEDACO, 1, nucleos_de_calculo());
  const std::vector<std::size_t> cortes = cortes_em_linhas(linhas, partes);
  std::vector<std::vector<Operacao>> lidas(cortes.size());
  // A '\n' is never inside a UTF-8 sequence, so each piece decodes as it would in the whole.
  em_paralelo(cortes.size(), [&](std::size_t i) {
    const std::size_t de = i == 0 ? 0 : cortes[i - 1];
    const std::string_view pedaco = linhas.substr(de, cortes[i] - de);
    if (utf8_e_valido(pedaco)) {
      lidas[i] = ler_linhas_de_posicoes(pedaco);
    } else {
      lidas[i] = ler_linhas_de_posicoes(utf8_substituindo(pedaco));
    }
  });
  if (lidas.size() == 1) return std::move(lidas.front());
  std::size_t total = 0;
  for (const auto& l : lidas) total += l.size();
  std::vector<Operacao> ops;
  ops.reserve(total);
  for (auto& l : lidas) {
    ops.insert(ops.end(), std::make_move_iterator(l.begin()), std::make_move_iterator(l.end()));
    l = {};
  }
  return ops;
}

}  // namespace vuro
