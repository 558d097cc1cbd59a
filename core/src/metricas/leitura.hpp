#pragma once
// A reading: a list of closed operations read once for the statistics. Each operation becomes an
// `Item` (its dates, result and risk as numbers, its symbol and robot numbered) and the items
// stand in open order, the order every statistics pass walks. A list and its parts (the trader's
// own operations of a period, the weeks of a history, each robot's operations) are measured
// from one reading: a part is a stretch of the list's items or a copy of those it keeps, and
// measures exactly as its operations read on their own.
//
// Who owns what. The records belong to whoever read them (an open account); the items point
// into them (`Item::op`) and the symbols' names are views of their texts. So the reader is given
// the records' keeper along with the list: any shared owner of them, as a
// `std::shared_ptr<const void>` (the core knows nothing of the account that holds them; an open
// account hands its own, `ContaPreparada::registros`). `OperacoesLidas` is the one owner of a
// reading: it holds the block of its items, and every block holds what the list and all of its
// parts share (that keeper, the symbols and robots numbered). A reading, a copy of it or any
// part of it therefore keeps its records alive by itself, however long it is kept. Nothing is
// copied but the items a part picks out: parts and copies share the rest.
//
// A reading that never leaves the call that makes it (the statistics of a list given by
// pointers, a test's records) may instead borrow records its caller holds for that long:
// `registros_emprestados`.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "datas.hpp"
#include "operacao.hpp"
#include "repartir.hpp"

namespace vuro {

// One operation with what most statistics passes need. A pass walks a contiguous run of these;
// what one pass alone reads (the volume, the stop data) is taken from the record. A million of
// them are alive per long list: kept to 64 bytes.
struct Item {
  const Operacao* op = nullptr;
  Momento momento_abertura;
  Momento momento_fechamento;  // close, else open
  std::int64_t min_abertura = 0;
  // Of `momento_fechamento`; where the operation knows both moments in UTC, the open minute plus
  // the time that really passed (the two may stand on either side of a change of summer time).
  std::int64_t min_fechamento = 0;
  double r = 0;                 // net result
  double risco = 0;             // `risco_em_dinheiro`, when `tem_risco`
  std::uint32_t ativo = 0;      // index of the symbol in `OperacoesLidas::ativos`
  std::uint32_t robo : 27 = 0;  // index of the magic number in `OperacoesLidas::robos`
  // `Sessao` of the open's own moment in UTC; SESSAO_PELA_HORA when the operation does not know it.
  std::uint32_t sessao : 2 = 0;
  std::uint32_t fechamento_lido : 1 = 0;
  std::uint32_t tem_risco : 1 = 0;
  std::uint32_t tem_saldo_de_abertura : 1 = 0;  // the record carries its `saldo_abertura`

  bool abertura_lida() const { return momento_abertura.legivel(); }
  // All zero when the open text cannot be read.
  DataHora abertura() const { return momento_abertura.lido().value_or(DataHora{}); }
  // Close, else open, else all zero.
  DataHora fechamento() const { return momento_fechamento.lido().value_or(DataHora{}); }
};

static_assert(sizeof(Item) == 64);

inline constexpr std::uint32_t SESSAO_PELA_HORA = 3;

// From this length on, a list's reading and its independent passes are worth other cores (the
// reading splits only from two pieces on).
inline constexpr std::size_t ITENS_PARA_OUTROS_NUCLEOS = ITENS_POR_PEDACO / 4;

class OperacoesLidas {
 public:
  OperacoesLidas() = default;  // no operation
  OperacoesLidas(const OperacoesLidas&) = default;
  OperacoesLidas& operator=(const OperacoesLidas&) = default;
  // What is moved from is left empty.
  OperacoesLidas(OperacoesLidas&& outra) noexcept;
  OperacoesLidas& operator=(OperacoesLidas&& outra) noexcept;

  std::span<const Item> itens() const { return itens_; }
  std::size_t size() const { return itens_.size(); }
  bool empty() const { return itens_.empty(); }
  // The whole list's distinct symbols and magic numbers, by `Item::ativo` and `Item::robo`: a
  // part keeps them all, some perhaps with no item of its own.
  std::span<const std::string_view> ativos() const;
  std::span<const std::int64_t> robos() const;
  // The one distance from UTC at which every item that knows its moment in UTC opened, a part's
  // the whole list's; none when they differ.
  std::optional<std::int32_t> desvio_unico() const;

  // Made and read by the reader alone (the type is complete only there).
  struct Bloco;
  OperacoesLidas(std::shared_ptr<const Bloco> bloco, std::span<const Item> itens)
      : bloco_(std::move(bloco)), itens_(itens) {}
  const std::shared_ptr<const Bloco>& bloco() const { return bloco_; }

 private:
  std::shared_ptr<const Bloco> bloco_;  // holds `itens_` and, through it, the records
  std::span<const Item> itens_;
};

// No keeper: for records the caller holds past every reading made of them and all of their
// parts, that is, for a reading that does not leave the call that makes it.
inline std::shared_ptr<const void> registros_emprestados() {
  return nullptr;
}

// `operacoes` point into the records `registros` keeps.
OperacoesLidas ler_para_metricas(std::shared_ptr<const void> registros,
                                 std::span<const Operacao* const> operacoes,
                                 const Paralelo* paralelo = nullptr);

// `Item::min_fechamento` of an operation whose `Item::min_abertura` is `min_abertura`: for the
// account's operations outside a reading, counted as the reading counts its own. In line: the
// reading makes millions.
inline std::int64_t minuto_do_fechamento(const Operacao& op, std::int64_t min_abertura) {
  if (!op.fechamento.legivel()) return min_abertura;
  std::int64_t minuto = minutos_desde_1970(op.fechamento.lido().value_or(DataHora{}));
  // Each end by its own clock: the time that really passed.
  if (op.abertura_menos_utc && op.abertura.legivel() && op.fechamento_menos_utc)
    minuto -= *op.fechamento_menos_utc - *op.abertura_menos_utc;
  return minuto;
}

// What a part or a split of a reading asks of each operation, taken from the reading itself:
// the records are not walked again.
struct CamposLidos {
  std::int64_t magic = 0;
  std::string_view symbol;
  std::optional<DataHora> abertura;  // as `ler_momento` reads it
};
// The operations of `lidas` that `fica` keeps.
OperacoesLidas parte_da_leitura(const OperacoesLidas& lidas,
                                const std::function<bool(const CamposLidos&)>& fica,
                                const Paralelo* paralelo = nullptr);
// `lidas` split by `chave`: each key's operations, keys ascending.
std::vector<std::pair<std::int64_t, OperacoesLidas>> dividir_leitura(
    const OperacoesLidas& lidas, const std::function<std::int64_t(const CamposLidos&)>& chave,
    const Paralelo* paralelo = nullptr);

}  // namespace vuro
