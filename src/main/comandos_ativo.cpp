// The asset page and the period comparison, both opened from an account the page already shows.
#include "main/analise/ativo.hpp"
#include "main/analise/desempenho.hpp"
#include "main/manipuladores.hpp"

namespace vuro {

VURO_MANIPULADOR(analisar_ativo) {
  return resposta_valor(serializar_resultado_ativo(
      analisar_ativo(argumentos.texto("tipo"), argumentos.texto("valor"), argumentos.texto("ativo"),
                     argumentos.texto("de"), argumentos.texto("ate"))));
}

VURO_MANIPULADOR(pesquisar_desempenho) {
  return resposta_valor(serializar_resultado_comparacao(
      pesquisar_desempenho(argumentos.texto("tipo"), argumentos.texto("valor"),
                           argumentos.texto("de"), argumentos.texto("ate"))));
}

}  // namespace vuro
