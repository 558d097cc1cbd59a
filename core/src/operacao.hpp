#pragma once
// One closed position of an account, and the reader of the monitor's positions file.
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "campos_compactos.hpp"
#include "distancias.hpp"

namespace vuro {

enum class StatusStop : std::uint8_t { Mantido = 0, Afastado = 1, Desconhecido = 2 };

inline constexpr std::int64_t MAGIC_LIDO_COMO_MANUAL = 240804;
inline constexpr std::string_view COMENTARIO_LIDO_COMO_MANUAL = "Valdor";
inline constexpr double LIMIAR_AFASTAMENTO = 1.2;

// A long account keeps millions of these open: the dates are read once into numbers and the
// texts that repeat (symbol, type, comment) are shared, one copy per distinct text
// (`campos_compactos.hpp`). Readers and tests set the text fields from texts as before.
struct Operacao {
  // Provided, so that a record made without values (a long list's room before it is read into)
  // is written once, by the members' own defaults, and not cleared to zero first.
  Operacao() noexcept {}

  std::uint64_t position_id = 0;
  Momento abertura;    // "YYYY.MM.DD HH:MM:SS" on the broker server's clock, as read
  Momento fechamento;  // same form
  Texto symbol;
  Texto type;  // lower-cased: "buy" / "sell"
  double volume = 0;
  double preco_ent = 0;
  double preco_sai = 0;
  double profit = 0;
  double commission = 0;
  double swap = 0;
  std::int64_t magic = 0;  // 0 = placed by hand
  Texto comment;
  NumeroOpcional sl_inicial;
  NumeroOpcional sl_ultimo;
  NumeroOpcional valor_ponto;
  NumeroOpcional tp;
  std::optional<std::uint32_t> sl_mudancas;
  std::optional<std::uint32_t> sl_afastamentos;
  NumeroOpcional saldo_abertura;
  std::optional<std::uint32_t> posicoes_abertas;
  bool tem_dados_stop = false;
  StatusStop status_stop = StatusStop::Desconhecido;
  // The clock of `abertura` and `fechamento` minus UTC at each of them (a change of summer time
  // may lie between the two), where the account says how its clocks stand: what finds each
  // moment in UTC, for the time that really passed and the market session. In the room the
  // fields above leave, so the record does not grow.
  DesvioDoUtc abertura_menos_utc;
  DesvioDoUtc fechamento_menos_utc;
};

// Net result: profit + commission + swap, added in that order. Parts that cancel out leave the
// addition's rounding behind (1.00 − 1.40 + 0.40 adds up to 1e-16): a net within that rounding
// of its parts is 0, neither a win nor a loss, whatever decimals the parts were written with.
// Reading a decimal part and adding it cost half an epsilon of the parts' size each: twice the
// epsilon leaves room, and stays far below a cent on any amount an account holds.
inline double resultado_liquido(const Operacao& op) {
  const double r = op.profit + op.commission + op.swap;
  const double partes = std::fabs(op.profit) + std::fabs(op.commission) + std::fabs(op.swap);
  // Strict: an infinite part keeps its infinite net.
  return std::fabs(r) < partes * (2 * std::numeric_limits<double>::epsilon()) ? 0.0 : r;
}

// Field readers of one ';'-split line.
std::string ler_campo_texto(const std::vector<std::string_view>& campos, std::size_t i);
double ler_campo_numero(const std::vector<std::string_view>& campos, std::size_t i);
std::optional<double> ler_campo_opcional(const std::vector<std::string_view>& campos,
                                         std::size_t i);
std::optional<std::uint32_t> ler_campo_contagem(const std::vector<std::string_view>& campos,
                                                std::size_t i);

// A field as a number: trimmed, ',' read as '.', then the number grammar.
std::optional<double> ler_numero_de_campo(std::string_view campo);

// Whole text of posicoes.csv (first line is the header) to records, in line order.
std::vector<Operacao> ler_posicoes_csv(std::string_view texto);

// Where the data lines of posicoes.csv start: just after the header's line end (the end of the
// text when it has none).
std::size_t inicio_das_linhas(std::string_view texto);
// Data lines only (no header) to records, in line order. Every line stands alone, so the lines
// cut at any line end read as the same records piece by piece. A line that holds a NUL makes no
// record.
std::vector<Operacao> ler_linhas_de_posicoes(std::string_view linhas);
// How many records `linhas` can hold at most: its lines with the fields of a record. Blank and
// short lines count for nothing, so room follows what the lines hold, not how many there are.
std::size_t linhas_possiveis(std::string_view linhas);
// The same into records already there (every field is written), one per readable line, in line
// order; answers how many were written. `destino` holds `linhas_possiveis` records. The times are
// moved as `mover` says as they are read (`somar_minutos`: the server's clock to the computer's),
// in the same pass; `antes_do_historico`, when given, is set when a moment came before the first
// distance of `mover`'s history.
std::size_t ler_linhas_de_posicoes(std::string_view linhas, std::span<Operacao> destino,
                                   const MoverRelogio& mover = {},
                                   bool* antes_do_historico = nullptr);

}  // namespace vuro
