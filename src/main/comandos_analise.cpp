// The analysis commands: an account fed by a monitor folder, or one file the user chose, and
// one day of an analysed view, asked when the page shows it.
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

VURO_MANIPULADOR(conteudo_do_dia) {
  return resposta_valor(serializar_conteudo_do_dia(conteudo_do_dia(
      argumentos.texto("tipo"), argumentos.texto("valor"), argumentos.texto("filtro"),
      argumentos.inteiro("dias"), argumentos.texto_opcional("de").value_or(""),
      argumentos.texto_opcional("ate").value_or(""), argumentos.texto("dia"))));
}

}  // namespace vuro
