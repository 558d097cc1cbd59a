#include "plataforma/arquivo_grande.hpp"

#include <algorithm>
#include <cstring>
#include <vector>

#include "plataforma/memoria.hpp"
#include "plataforma/relogio.hpp"

namespace vuro {

std::optional<BytesDoArquivo> ler_em_pedacos(std::uint64_t tamanho, const Paralelo* paralelo,
                                             const LerEm& ler_em, std::int64_t& codigo) {
  // One byte more than the file holds: its end is then met without making room again.
  std::size_t espaco = static_cast<std::size_t>(tamanho) + 1;
  auto dados = std::make_unique_for_overwrite<char[]>(espaco);
  // Pieces of at least 8 MiB that end on huge-page boundaries: no two threads fault on one page.
  constexpr std::uintptr_t PAGINA = std::uintptr_t{2} << 20;
  const std::size_t partes =
      paralelo ? std::clamp<std::size_t>(static_cast<std::size_t>(tamanho >> 23), 1, 64) : 1;
  const auto base = reinterpret_cast<std::uintptr_t>(dados.get());
  auto limite = [&](std::size_t i) -> std::size_t {
    if (i == 0) return 0;
    if (i == partes) return static_cast<std::size_t>(tamanho);
    const std::uintptr_t alvo = base + static_cast<std::size_t>(tamanho) / partes * i;
    return std::min<std::size_t>((alvo + PAGINA - 1) / PAGINA * PAGINA - base,
                                 static_cast<std::size_t>(tamanho));
  };
  std::vector<std::size_t> lidos(partes, 0);
  std::vector<std::int64_t> erros(partes, 0);
  repartir(paralelo, partes, [&](std::size_t i) {
    const std::size_t de = limite(i), ate = limite(i + 1);
    // The piece's pages backed here first: a page first met by the system's read takes the lock
    // of the process's whole memory map while it is cleared, and the window's thread waited.
    preparar_paginas(dados.get() + de, ate - de);
    while (de + lidos[i] < ate) {
      const std::int64_t n = ler_em(dados.get() + de + lidos[i], ate - de - lidos[i], de + lidos[i]);
      if (n < 0) {
        erros[i] = n;
        return;
      }
      if (n == 0) return;
      lidos[i] += static_cast<std::size_t>(n);
    }
  });
  for (std::int64_t e : erros)
    if (e != 0) {
      codigo = -e;
      return std::nullopt;
    }
  // A piece that came up short met the file's end (it shrank meanwhile): nothing after it is
  // part of what was read.
  std::size_t lido = 0;
  for (std::size_t i = 0; i < partes; ++i) {
    lido += lidos[i];
    if (lidos[i] < limite(i + 1) - limite(i)) break;
  }
  // What the file gained while it was read.
  for (;;) {
    if (lido == espaco) {
      const std::size_t maior = espaco * 2 + 65536;
      auto novos = std::make_unique_for_overwrite<char[]>(maior);
      std::memcpy(novos.get(), dados.get(), lido);
      dados = std::move(novos);
      espaco = maior;
    }
    const std::int64_t n = ler_em(dados.get() + lido, espaco - lido, lido);
    if (n < 0) {
      codigo = -n;
      return std::nullopt;
    }
    if (n == 0) break;
    lido += static_cast<std::size_t>(n);
  }
  return BytesDoArquivo(std::move(dados), lido);
}

std::optional<BytesDoArquivo> ler_arquivo_grande(const std::filesystem::path& arquivo,
                                                 const Paralelo* paralelo, std::string* erro) {
  // Read again while a reading saw the file change (its marks before and after differ): pieces
  // read before and after an in-place rewrite would mix two contents. A file rewritten in place
  // on and on (a copy over it) is left for a later call.
  constexpr int LEITURAS = 4;
  std::int64_t codigo = 0;
  for (int i = 0; i < LEITURAS && codigo == 0; ++i) {
    const auto antes = marcas_do_arquivo(arquivo);
    const ArquivoAberto aberto = abrir_para_ler_em_pedacos(arquivo);
    codigo = aberto.codigo;
    if (codigo != 0) break;
    auto bytes = ler_em_pedacos(aberto.tamanho, paralelo, aberto.ler_em, codigo);
    if (bytes && marcas_do_arquivo(arquivo) == antes) return bytes;
  }
  if (erro) *erro = descrever_codigo_de_leitura(codigo);
  return std::nullopt;
}

}  // namespace vuro
