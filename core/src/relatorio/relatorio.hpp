#pragma once
// Reader of the account report a trading terminal exports as HTML (Portuguese or English).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vuro {

// One closed position of the report: the thirteen fields of `Operacao` the report carries.
struct PosicaoRelatorio {
  std::string abertura;
  std::uint64_t position_id = 0;
  std::string symbol;
  std::string type;
  double volume = 0;
  double preco_ent = 0;
  std::optional<double> sl_inicial;
  std::optional<double> tp;
  std::string fechamento;
  double preco_sai = 0;
  double commission = 0;
  double swap = 0;
  double profit = 0;
  friend bool operator==(const PosicaoRelatorio&, const PosicaoRelatorio&) = default;
};

// Every text is lower-case: the whole report is lower-cased before it is read.
struct RelatorioTerminal {
  std::optional<double> saldo;
  std::string conta;
  std::string empresa;
  std::string moeda;
  std::vector<PosicaoRelatorio> posicoes;
};

// Section of the report the reader is walking; only `Posicoes` rows are read as data.
enum class SecaoRelatorio : std::uint8_t {
  Nenhuma = 0,
  Posicoes = 1,
  Ordens = 2,
  PosicoesAbertas = 3
};

// Any text gives a result; what is not found stays empty or absent.
RelatorioTerminal ler_relatorio_html(std::string_view texto);

// White space and ',' removed, then the number grammar; absent when nothing is left or it
// does not read. A decimal comma is thus taken for a thousands separator.
std::optional<double> ler_numero_celula(std::string_view celula);

// Clean text of a cell's raw content: markup dropped, &nbsp; &amp; &lt; &gt; decoded,
// white space collapsed to single blanks and trimmed.
std::string texto_da_celula(std::string_view bruto);

// "yyyy.mm.dd hh:mm:ss" shape: at least 19 bytes, '.' at 4 and 7, ':' at 13.
bool parece_data_hora(std::string_view texto);

}  // namespace vuro
