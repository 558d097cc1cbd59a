#pragma once
// A saved period comparison as the page sends it back for the workbook.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vuro {

struct DeltaExport {
  std::string chave;        // "acerto", "payoff", "queda_pct", ...
  std::string valor;        // the metric in the compared period, as display text
  double variacao_pct = 0;  // not a number when no change was measured
  bool melhorou = false;
  std::optional<double> numero;  // the value `valor` shows, as a number
};

struct LinhaExport {
  std::string de;
  std::string ate;
  std::string de_ant;
  std::string ate_ant;
  std::uint32_t n = 0;
  std::uint32_t n_ant = 0;
  double resultado = 0;
  double resultado_ant = 0;
  std::string moeda;
  std::vector<DeltaExport> deltas;
};

}  // namespace vuro
