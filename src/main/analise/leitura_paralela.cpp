#include "main/analise/leitura_paralela.hpp"

#include <algorithm>
#include <cstring>

#include "decodificacao.hpp"
#include "main/paralelo.hpp"

namespace vuro {

namespace {

// Below this a piece costs more to hand over than to read. Above it, a few pieces per core: a
// core slowed by other work leaves its share to the others.
constexpr std::size_t MENOR_PEDACO = 1 << 20;

}  // namespace

std::vector<std::size_t> cortes_em_linhas(std::string_view linhas, std::size_t partes) {
  std::vector<std::size_t> cortes;
  partes = std::max<std::size_t>(partes, 1);
  const std::size_t alvo = linhas.size() / partes;
  std::size_t inicio = 0;
  for (std::size_t i = 1; i < partes && inicio < linhas.size(); ++i) {
    const std::size_t meta = std::max(inicio, i * alvo);
    const auto* nl =
        static_cast<const char*>(std::memchr(linhas.data() + meta, '\n', linhas.size() - meta));
    if (!nl) break;
    inicio = static_cast<std::size_t>(nl - linhas.data()) + 1;
    cortes.push_back(inicio);
  }
  cortes.push_back(linhas.size());
  cortes.erase(std::unique(cortes.begin(), cortes.end()), cortes.end());
  return cortes;
}

std::vector<Operacao> ler_posicoes_em_paralelo(std::string_view bytes, const MoverRelogio& mover,
                                               bool* antes_do_historico) {
  const std::string_view linhas = bytes.substr(inicio_das_linhas(bytes));
  const std::size_t partes =
      std::clamp<std::size_t>(linhas.size() / MENOR_PEDACO, 1, 4 * nucleos_de_calculo());
  const std::vector<std::size_t> cortes = cortes_em_linhas(linhas, partes);
  auto pedaco = [&](std::size_t i) {
    const std::size_t de = i == 0 ? 0 : cortes[i - 1];
    return linhas.substr(de, cortes[i] - de);
  };
  // Each piece reads straight into its own stretch of the one list: no second copy of a
  // million records.
  std::vector<std::size_t> inicio(cortes.size() + 1, 0);
  em_paralelo(cortes.size(), [&](std::size_t i) { inicio[i + 1] = linhas_possiveis(pedaco(i)); });
  for (std::size_t i = 0; i < cortes.size(); ++i) inicio[i + 1] += inicio[i];
  std::vector<Operacao> ops;
  ops.reserve(inicio.back());
  preparar_em_paralelo(ops.data(), ops.capacity() * sizeof(Operacao));
  ops.resize(inicio.back());
  std::vector<std::size_t> lidas(cortes.size());
  std::vector<char> antes(cortes.size(), 0);
  // A '\n' is never inside a UTF-8 sequence, so each piece decodes as it would in the whole.
  em_paralelo(cortes.size(), [&](std::size_t i) {
    const std::span<Operacao> destino(ops.data() + inicio[i], inicio[i + 1] - inicio[i]);
    const std::string_view texto = pedaco(i);
    bool antes_aqui = false;
    lidas[i] = utf8_e_valido(texto)
                   ? ler_linhas_de_posicoes(texto, destino, mover, &antes_aqui)
                   : ler_linhas_de_posicoes(utf8_substituindo(texto), destino, mover, &antes_aqui);
    antes[i] = antes_aqui;
  });
  if (antes_do_historico && std::find(antes.begin(), antes.end(), 1) != antes.end())
    *antes_do_historico = true;
  // Blank or unreadable lines leave room behind their piece: close it up.
  std::size_t fim = lidas.empty() ? 0 : lidas[0];
  for (std::size_t i = 1; i < cortes.size(); ++i) {
    if (fim != inicio[i])
      std::move(ops.begin() + static_cast<std::ptrdiff_t>(inicio[i]),
                ops.begin() + static_cast<std::ptrdiff_t>(inicio[i] + lidas[i]),
                ops.begin() + static_cast<std::ptrdiff_t>(fim));
    fim += lidas[i];
  }
  ops.resize(fim);
  return ops;
}

std::optional<std::vector<Operacao>> ler_posicoes_do_arquivo(std::string_view bytes,
                                                             const MoverRelogio& mover,
                                                             bool* antes_do_historico) {
  switch (forma_do_texto(bytes)) {
    case FormaDoTexto::utf8:
      return ler_posicoes_em_paralelo(bytes.substr(0, fim_do_texto(bytes)), mover,
                                      antes_do_historico);
    case FormaDoTexto::com_marca: {
      std::string texto = decodificar_texto(bytes);
      texto.resize(fim_do_texto(texto));
      return ler_posicoes_em_paralelo(texto, mover, antes_do_historico);
    }
    case FormaDoTexto::nao_e_texto:
      break;
  }
  return std::nullopt;
}

}  // namespace vuro
