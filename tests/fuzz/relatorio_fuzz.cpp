// Any bytes opened as a report: decoded by their mark, then read.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "decodificacao.hpp"
#include "relatorio/relatorio.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
  const std::string texto =
      vuro::decodificar_texto(std::string_view(reinterpret_cast<const char*>(dados), tamanho));
  const vuro::RelatorioTerminal r = vuro::ler_relatorio_html(texto);
  // A position is only ever taken from a row that opens with a date-time.
  for (const auto& p : r.posicoes) {
    if (!vuro::parece_data_hora(p.abertura)) __builtin_trap();
  }
  return 0;
}
