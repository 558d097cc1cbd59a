// Any bytes, read as a positions file is read: replaced UTF-8, then the reader; plus the date
// functions of every record, which see the same unvalidated texts. The lines are read once more
// with their times moved to a computer's clock, and a moment moved and moved back is the same.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "datas.hpp"
#include "decodificacao.hpp"
#include "operacao.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
  const std::string texto =
      vuro::utf8_substituindo(std::string_view(reinterpret_cast<const char*>(dados), tamanho));
  for (const vuro::Operacao& op : vuro::ler_posicoes_csv(texto)) {
    const vuro::DataHora d = vuro::data_hora_da_operacao(op);
    const std::int64_t dia = vuro::dias_desde_1970(d);
    (void)vuro::dia_da_semana(dia);
    (void)vuro::semana_desde_1970(dia);
    (void)vuro::data_br(vuro::dia_da_operacao(op));
    if (op.tem_dados_stop == false && op.status_stop != vuro::StatusStop::Desconhecido)
      __builtin_trap();
  }
  const std::string_view linhas = std::string_view(texto).substr(vuro::inicio_das_linhas(texto));
  std::vector<vuro::Operacao> movidas(vuro::linhas_possiveis(linhas));
  movidas.resize(vuro::ler_linhas_de_posicoes(linhas, movidas, -330));
  for (const vuro::Operacao& op : movidas) {
    const auto d = op.abertura.lido();
    if (!d) continue;
    if (const auto ida = vuro::somar_minutos(*d, 1439)) {
      const auto volta = vuro::somar_minutos(*ida, -1439);
      if (!volta || !(*volta == *d)) __builtin_trap();
    }
  }
  return 0;
}
