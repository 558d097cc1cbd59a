// The two analysis commands: an account fed by a monitor folder, or one file the user chose.
#include "main/analise/analise.hpp"
#include "main/manipuladores.hpp"

namespace vuro {

VURO_MANIPULADOR(analisar_pasta) {
  return resposta_valor(serializar_resultado_analise(analisar_pasta(
      argumentos.texto("pasta"), argumentos.texto("filtro"), argumentos.inteiro("dias"),
      argumentos.texto_opcional("de").value_or(""), argumentos.texto_opcional("ate").value_or(""))));
}

VURO_MANIPULADOR(analisar_arquivo) {
  return resposta_valor(serializar_resultado_analise(analisar_arquivo(
      argumentos.texto("caminho"), argumentos.texto("filtro"), argumentos.inteiro("dias"),
      argumentos.texto_opcional("de").value_or(""), argumentos.texto_opcional("ate").value_or(""))));
}

}  // namespace vuro
