#pragma once
// Texts a MetaTrader terminal shows or leaves behind, read without touching the disk: its window
// title, its journal and the version line of a monitor's conta.csv.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vuro {

struct TituloTerminal {
  std::string conta;
  std::string servidor;
  std::string ultima;

  bool operator==(const TituloTerminal&) const = default;
};

// "123 - Servidor-Demo: Demo Account - Hedge - Corretora S.A. - [EURUSD,H1]" → 123,
// Servidor-Demo, Corretora S.A.; nothing when the first part is not all digits.
std::optional<TituloTerminal> ler_titulo_terminal(std::string_view titulo);

// Account, server and company as a journal names them.
struct DadosDoDiario {
  std::string conta;
  std::string servidor;
  std::string empresa;

  bool vazio() const { return conta.empty() && servidor.empty() && empresa.empty(); }
};

// Goes through the lines of one decoded journal: every "authorized on" line sets account and
// server, every "terminal synchronized with" line account and company, the last one winning.
void ler_texto_do_diario(std::string_view texto, DadosDoDiario& dados);

// The value of the first line beginning "ea_versao;" (an unsigned 32-bit number, '+' allowed),
// 0 when there is none or it is not such a number.
std::uint32_t versao_no_texto(std::string_view texto);
// A value alone, trimmed; 0 when it is not such a number.
std::uint32_t ler_versao_do_monitor(std::string_view valor);

}  // namespace vuro
