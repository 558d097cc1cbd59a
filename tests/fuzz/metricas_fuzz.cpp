// Any bytes read as a positions file, then the statistics of the operations and everything
// built on them: dates, hours and offsets are unvalidated here, as they are in the field.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "decodificacao.hpp"
#include "metricas/comparaveis.hpp"
#include "metricas/metricas.hpp"
#include "operacao.hpp"
#include "periodos.hpp"
#include "sessoes.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
  // The first bytes choose the balance and the server offset.
  double saldo = 0;
  std::int32_t fuso = 0;
  if (tamanho >= sizeof saldo + sizeof fuso) {
    std::memcpy(&saldo, dados, sizeof saldo);
    std::memcpy(&fuso, dados + sizeof saldo, sizeof fuso);
  }
  const std::string texto =
      vuro::utf8_substituindo(std::string_view(reinterpret_cast<const char*>(dados), tamanho));
  const std::vector<vuro::Operacao> ops = vuro::ler_posicoes_csv(texto);
  const auto refs = vuro::referencias(ops);
  const vuro::Metricas m = vuro::calcular_metricas(refs, saldo);

  std::uint64_t nos_dias = 0, na_semana = 0;
  for (const auto& [dia, d] : m.dias_detalhe) {
    nos_dias += d.n;
    if (d.operacoes.size() > vuro::MAX_LINHAS_POR_DIA || d.operacoes.size() > d.n) __builtin_trap();
  }
  for (const vuro::ResumoGrupo& g : m.por_dia_semana) na_semana += g.n;
  if (m.n != ops.size() || nos_dias != m.n || na_semana != m.n || m.curva.size() != m.dias.size())
    __builtin_trap();

  (void)vuro::metricas_comparaveis(m);
  if (vuro::resumo_por_sessao(m, fuso, true).size() > 3) __builtin_trap();
  if (!m.curva.empty()) {
    const auto cortadas = vuro::filtrar_periodo(refs, m.curva.front().dia, m.curva.back().dia);
    if (cortadas.size() != ops.size()) __builtin_trap();
    (void)vuro::saldo_no_inicio(refs, saldo, m.curva.front().dia);
  }
  return 0;
}
