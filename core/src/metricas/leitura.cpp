#include "metricas/leitura.hpp"

#include <algorithm>
#include <limits>
#include <memory>
#include <unordered_map>
#include <utility>

#include "datas.hpp"
#include "metricas/metricas.hpp"
#include "ordenacao.hpp"
#include "sessoes.hpp"

namespace vuro {

namespace {

// Items of a block's own, made on every core: one core makes a million in ~40 ms.
class ItensProprios {
 public:
  ItensProprios(std::size_t n, const Paralelo* paralelo)
      : n_(n), itens_(std::allocator<Item>().allocate(n), Devolver{n}) {
    // Made by default, items own nothing: when a piece fails, the block alone goes back.
    repartir_em_pedacos(
        n, ITENS_POR_PEDACO, paralelo, [&](std::size_t, std::size_t de, std::size_t ate) {
          std::uninitialized_default_construct(itens_.get() + de, itens_.get() + ate);
        });
  }
  ItensProprios(const ItensProprios&) = delete;
  ItensProprios& operator=(const ItensProprios&) = delete;
  ~ItensProprios() { std::destroy_n(itens_.get(), n_); }
  Item& operator[](std::size_t i) { return itens_.get()[i]; }
  std::span<Item> itens() { return {itens_.get(), n_}; }
  std::span<const Item> itens() const { return {itens_.get(), n_}; }

 private:
  struct Devolver {
    std::size_t n;
    void operator()(Item* itens) const { std::allocator<Item>().deallocate(itens, n); }
  };
  std::size_t n_;
  std::unique_ptr<Item, Devolver> itens_;
};

// What a list's reading and all of its parts share.
struct Lista {
  std::shared_ptr<const void> registros;  // what `Item::op` and `ativos` point into
  std::vector<std::string_view> ativos;   // distinct symbols
  std::vector<std::int64_t> robos;        // distinct magic numbers
  // The one distance from UTC every item that knows its moment in UTC opened at; none when
  // they differ (a clock that changed) or none knows it.
  std::optional<std::int32_t> desvio_unico;
};

}  // namespace

// A block of items and the list they come from. A stretch of a reading shares its block; a part
// that picks items out copies them into a block of its own, of the same list.
struct OperacoesLidas::Bloco {
  Bloco(std::size_t n, const Paralelo* paralelo) : itens(n, paralelo) {}
  std::shared_ptr<const Lista> lista;
  ItensProprios itens;
};

namespace {

using Bloco = OperacoesLidas::Bloco;

// Made by `make_shared`, the small holder comes before its items' room, as a vector's does: a
// small block left above a large one that goes would keep the heap from shrinking.
std::shared_ptr<Bloco> bloco_novo(std::size_t n, const Paralelo* paralelo) {
  return std::make_shared<Bloco>(n, paralelo);
}

// The symbols and robots of one piece of the list, numbered in the order first seen there.
// Records share each symbol's bytes, so the bytes' address finds a symbol already numbered
// without hashing its text.
struct VistosNoPedaco {
  std::vector<std::string_view> ativos;  // by address: one text may appear at two addresses
  std::vector<std::int64_t> robos;
  std::optional<std::int32_t> menor_desvio, maior_desvio;  // of the openings known in UTC
};

VistosNoPedaco numerar_no_pedaco(std::span<Item> itens) {
  VistosNoPedaco v;
  std::unordered_map<const char*, std::uint32_t> por_endereco;
  std::unordered_map<std::int64_t, std::uint32_t> por_magic;
  for (std::size_t i = 0; i < itens.size(); ++i) {
    Item& it = itens[i];
    const std::string_view symbol = it.op->symbol;
    const std::int64_t magic = it.op->magic;
    // Neighbours mostly share the symbol and the robot: no lookup then.
    const Item* anterior = i ? &itens[i - 1] : nullptr;
    if (anterior && symbol.data() == std::string_view(anterior->op->symbol).data()) {
      it.ativo = anterior->ativo;
    } else {
      const auto [pos, novo] =
          por_endereco.try_emplace(symbol.data(), static_cast<std::uint32_t>(v.ativos.size()));
      if (novo) v.ativos.push_back(symbol);
      it.ativo = pos->second;
    }
    if (anterior && magic == anterior->op->magic) {
      it.robo = anterior->robo;
    } else {
      const auto [pos, novo] =
          por_magic.try_emplace(magic, static_cast<std::uint32_t>(v.robos.size()));
      if (novo) v.robos.push_back(magic);
      it.robo = pos->second;
    }
  }
  return v;
}

OperacoesLidas ler_itens(std::shared_ptr<const void> registros,
                         std::span<const Operacao* const> operacoes, const Paralelo* paralelo) {
  const std::size_t n = operacoes.size();
  const std::size_t pedacos = pedacos_de(n);
  // The items' room first: a long list's items then take the room an earlier reading left, and
  // the keys, which go first, cannot split it.
  const std::shared_ptr<Bloco> bloco = bloco_novo(n, paralelo);
  ItensProprios& proprios = bloco->itens;
  // `ordenar_ops_por_abertura` on the open minutes; the items are then made straight in that
  // order.
  std::vector<std::int64_t> chaves(n);
  repartir_em_pedacos(
      n, ITENS_POR_PEDACO, paralelo, [&](std::size_t, std::size_t de, std::size_t ate) {
        for (std::size_t i = de; i < ate; ++i)
          chaves[i] = minutos_desde_1970(operacoes[i]->abertura.lido().value_or(DataHora{}));
      });
  const std::vector<std::uint32_t> ordem = ordem_estavel(chaves, paralelo);
  std::vector<VistosNoPedaco> vistos(pedacos);
  repartir_em_pedacos(
      n, ITENS_POR_PEDACO, paralelo, [&](std::size_t p, std::size_t de, std::size_t ate) {
        std::int32_t menor = std::numeric_limits<std::int32_t>::max(),
                     maior = std::numeric_limits<std::int32_t>::min();
        for (std::size_t k = de; k < ate; ++k) {
          const Operacao* op = operacoes[ordem[k]];
          Item& it = proprios[k];
          it.op = op;
          it.momento_abertura = op->abertura;
          it.fechamento_lido = op->fechamento.legivel();
          it.momento_fechamento = it.fechamento_lido ? op->fechamento : op->abertura;
          it.min_abertura = chaves[ordem[k]];
          it.min_fechamento = minuto_do_fechamento(*op, it.min_abertura);
          it.sessao = SESSAO_PELA_HORA;
          if (op->abertura_menos_utc && it.abertura_lida()) {
            const std::int32_t desvio = *op->abertura_menos_utc;
            menor = std::min(menor, desvio);
            maior = std::max(maior, desvio);
            it.sessao = static_cast<std::uint32_t>(sessao_do_minuto_utc(it.min_abertura - desvio));
          }
          it.r = resultado_liquido(*op);
          const auto risco = risco_em_dinheiro(*op);
          it.tem_risco = risco.has_value();
          it.risco = risco.value_or(0);
          it.tem_saldo_de_abertura = op->saldo_abertura.has_value();
        }
        vistos[p] = numerar_no_pedaco(proprios.itens().subspan(de, ate - de));
        if (menor <= maior) vistos[p].menor_desvio = menor, vistos[p].maior_desvio = maior;
      });
  chaves = {};
  // The pieces' numbers joined; the text decides for an address not met yet. No figure depends
  // on the numbers' order.
  auto lista = std::make_shared<Lista>();
  lista->registros = std::move(registros);
  std::unordered_map<std::string_view, std::uint32_t> ids;
  std::unordered_map<const char*, std::uint32_t> ids_por_endereco;
  std::unordered_map<std::int64_t, std::uint32_t> ids_robo;
  std::vector<std::vector<std::uint32_t>> ativo_de(pedacos), robo_de(pedacos);
  for (std::size_t p = 0; p < pedacos; ++p) {
    for (const std::string_view symbol : vistos[p].ativos) {
      auto endereco = ids_por_endereco.find(symbol.data());
      if (endereco == ids_por_endereco.end()) {
        const auto [pos, novo] = ids.try_emplace(symbol, static_cast<std::uint32_t>(ids.size()));
        if (novo) lista->ativos.push_back(symbol);
        endereco = ids_por_endereco.emplace(symbol.data(), pos->second).first;
      }
      ativo_de[p].push_back(endereco->second);
    }
    for (const std::int64_t magic : vistos[p].robos) {
      const auto [pos, novo] =
          ids_robo.try_emplace(magic, static_cast<std::uint32_t>(ids_robo.size()));
      if (novo) lista->robos.push_back(magic);
      robo_de[p].push_back(pos->second);
    }
  }
  repartir_em_pedacos(n, ITENS_POR_PEDACO, paralelo,
                      [&](std::size_t p, std::size_t de, std::size_t ate) {
                        for (std::size_t k = de; k < ate; ++k) {
                          Item& it = proprios[k];
                          it.ativo = ativo_de[p][it.ativo];
                          it.robo = robo_de[p][it.robo];
                        }
                      });
  std::optional<std::int32_t> menor, maior;
  for (const VistosNoPedaco& v : vistos) {
    if (!v.menor_desvio) continue;
    menor = std::min(menor.value_or(*v.menor_desvio), *v.menor_desvio);
    maior = std::max(maior.value_or(*v.maior_desvio), *v.maior_desvio);
  }
  if (menor && menor == maior) lista->desvio_unico = menor;
  bloco->lista = std::move(lista);
  return OperacoesLidas(bloco, proprios.itens());
}

// A block of `n` items of the list `lidas` comes from, which `copiar(itens)` writes.
template <class F>
std::shared_ptr<Bloco> copia_de(const OperacoesLidas& lidas, std::size_t n,
                                const Paralelo* paralelo, F&& copiar) {
  const std::shared_ptr<Bloco> bloco = bloco_novo(n, paralelo);
  copiar(bloco->itens);
  bloco->lista = lidas.bloco()->lista;
  return bloco;
}

// What `fica` and `chave` are asked of the items of `lidas`.
class Campos {
 public:
  explicit Campos(const OperacoesLidas& lidas) : ativos_(lidas.ativos()), robos_(lidas.robos()) {}
  CamposLidos operator()(const Item& it) const {
    return {robos_[it.robo], ativos_[it.ativo], it.momento_abertura.lido()};
  }

 private:
  std::span<const std::string_view> ativos_;
  std::span<const std::int64_t> robos_;
};

}  // namespace

OperacoesLidas::OperacoesLidas(OperacoesLidas&& outra) noexcept
    : bloco_(std::move(outra.bloco_)), itens_(std::exchange(outra.itens_, {})) {}

OperacoesLidas& OperacoesLidas::operator=(OperacoesLidas&& outra) noexcept {
  bloco_ = std::move(outra.bloco_);
  itens_ = std::exchange(outra.itens_, {});
  return *this;
}

std::span<const std::string_view> OperacoesLidas::ativos() const {
  if (!bloco_) return {};
  return bloco_->lista->ativos;
}

std::optional<std::int32_t> OperacoesLidas::desvio_unico() const {
  if (!bloco_) return std::nullopt;
  return bloco_->lista->desvio_unico;
}

std::span<const std::int64_t> OperacoesLidas::robos() const {
  if (!bloco_) return {};
  return bloco_->lista->robos;
}

OperacoesLidas ler_para_metricas(std::shared_ptr<const void> registros,
                                 std::span<const Operacao* const> operacoes,
                                 const Paralelo* paralelo) {
  if (operacoes.empty()) return {};
  if (operacoes.size() < ITENS_PARA_OUTROS_NUCLEOS) paralelo = nullptr;
  return ler_itens(std::move(registros), operacoes, paralelo);
}

// A stable sort of a part of a list is that part of the list's stable sort: filtering the items
// in their order gives what reading the part alone gives.
OperacoesLidas parte_da_leitura(const OperacoesLidas& lidas,
                                const std::function<bool(const CamposLidos&)>& fica,
                                const Paralelo* paralelo) {
  const std::span<const Item> itens = lidas.itens();
  const std::size_t n = itens.size();
  if (n < ITENS_PARA_OUTROS_NUCLEOS) paralelo = nullptr;
  const std::size_t pedacos = pedacos_de(n);
  const Campos campos_de(lidas);
  // Which items stay, then each piece copies its own into place.
  std::vector<std::uint8_t> fica_item(n);
  std::vector<std::size_t> inicio(pedacos + 1);
  repartir_em_pedacos(n, ITENS_POR_PEDACO, paralelo,
                      [&](std::size_t p, std::size_t de, std::size_t ate) {
                        // Counted here, written once: neighbouring pieces' counts share a cache
                        // line.
                        std::size_t ficam_no_pedaco = 0;
                        for (std::size_t i = de; i < ate; ++i) {
                          fica_item[i] = fica(campos_de(itens[i]));
                          ficam_no_pedaco += fica_item[i];
                        }
                        inicio[p + 1] = ficam_no_pedaco;
                      });
  for (std::size_t p = 0; p < pedacos; ++p) inicio[p + 1] += inicio[p];
  const std::size_t ficam = inicio[pedacos];
  // One stretch (a window of time over a list in time order): no copy.
  const std::size_t primeiro = static_cast<std::size_t>(
      std::find(fica_item.begin(), fica_item.end(), 1) - fica_item.begin());
  const std::size_t depois_do_ultimo = static_cast<std::size_t>(
      fica_item.rend() - std::find(fica_item.rbegin(), fica_item.rend(), 1));
  if (ficam == 0 || depois_do_ultimo - primeiro == ficam)
    return OperacoesLidas(lidas.bloco(), itens.subspan(ficam ? primeiro : 0, ficam));
  auto bloco = copia_de(lidas, ficam, paralelo, [&](ItensProprios& copiados) {
    repartir_em_pedacos(n, ITENS_POR_PEDACO, paralelo,
                        [&](std::size_t p, std::size_t de, std::size_t ate) {
                          std::size_t destino = inicio[p];
                          for (std::size_t i = de; i < ate; ++i)
                            if (fica_item[i]) copiados[destino++] = itens[i];
                        });
  });
  const std::span<const Item> copiados = bloco->itens.itens();
  return OperacoesLidas(std::move(bloco), copiados);
}

std::vector<std::pair<std::int64_t, OperacoesLidas>> dividir_leitura(
    const OperacoesLidas& lidas, const std::function<std::int64_t(const CamposLidos&)>& chave,
    const Paralelo* paralelo) {
  const std::span<const Item> itens = lidas.itens();
  const std::size_t n = itens.size();
  if (n < ITENS_PARA_OUTROS_NUCLEOS) paralelo = nullptr;
  const Campos campos_de(lidas);
  std::vector<std::int64_t> chaves(n);
  repartir_em_pedacos(n, ITENS_POR_PEDACO, paralelo,
                      [&](std::size_t, std::size_t de, std::size_t ate) {
                        for (std::size_t i = de; i < ate; ++i)
                          chaves[i] = chave(campos_de(itens[i]));
                      });
  std::vector<std::pair<std::int64_t, OperacoesLidas>> partes;
  // Keys that follow the list's order (weeks and days of the open time) make stretches of it.
  if (std::is_sorted(chaves.begin(), chaves.end())) {
    for (std::size_t i = 0; i < chaves.size();) {
      const std::size_t fim =
          static_cast<std::size_t>(std::upper_bound(chaves.begin() + static_cast<std::ptrdiff_t>(i),
                                                    chaves.end(), chaves[i]) -
                                   chaves.begin());
      partes.emplace_back(chaves[i], OperacoesLidas(lidas.bloco(), itens.subspan(i, fim - i)));
      i = fim;
    }
    return partes;
  }
  // Each key's items copied out in list order, the keys ascending, into one block the parts
  // share: a part per key costs its items, not room of its own (a robot per operation makes a
  // million parts).
  const std::vector<std::uint32_t> ordem = ordem_estavel(chaves, paralelo);
  const std::shared_ptr<const Bloco> bloco =
      copia_de(lidas, n, paralelo, [&](ItensProprios& copiados) {
        repartir_em_pedacos(n, ITENS_POR_PEDACO, paralelo,
                            [&](std::size_t, std::size_t de, std::size_t ate) {
                              for (std::size_t k = de; k < ate; ++k) copiados[k] = itens[ordem[k]];
                            });
      });
  const std::span<const Item> copiados = bloco->itens.itens();
  for (std::size_t i = 0; i < n;) {
    std::size_t fim = i + 1;
    while (fim < n && chaves[ordem[fim]] == chaves[ordem[i]]) ++fim;
    partes.emplace_back(chaves[ordem[i]], OperacoesLidas(bloco, copiados.subspan(i, fim - i)));
    i = fim;
  }
  return partes;
}

}  // namespace vuro
