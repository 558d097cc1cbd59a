// Placeholders for the commands whose work is not part of this build yet: each is a weak
// definition, replaced by the real one as soon as a file of the program defines it.
#include "main/manipuladores.hpp"

namespace vuro {

#define VURO_PENDENTE(nome)                            \
  [[gnu::weak]] VURO_MANIPULADOR(nome) {               \
    return resposta_texto(TEXTO_COMANDO_INDISPONIVEL); \
  }

VURO_PENDENTE(canal)
VURO_PENDENTE(versao_do_app)
VURO_PENDENTE(ler_config)
VURO_PENDENTE(abrir_link)
VURO_PENDENTE(abrir_arquivo)
VURO_PENDENTE(definir_zoom)
VURO_PENDENTE(parar_busca)
VURO_PENDENTE(listar_mt5)
VURO_PENDENTE(procurar_no_lugar_de_sempre)
VURO_PENDENTE(listar_removidos)
VURO_PENDENTE(aceitar_mt5)
VURO_PENDENTE(recusar_mt5)
VURO_PENDENTE(devolver_mt5)
VURO_PENDENTE(renomear_mt5)
VURO_PENDENTE(remover_mt5)
VURO_PENDENTE(instalar_ea)
VURO_PENDENTE(instalar_valdor)
VURO_PENDENTE(abrir_mt5)
VURO_PENDENTE(buscar_mt5_amplo)
VURO_PENDENTE(analisar_pasta)
VURO_PENDENTE(analisar_arquivo)
VURO_PENDENTE(conteudo_do_dia)
VURO_PENDENTE(analisar_ativo)
VURO_PENDENTE(pesquisar_desempenho)
VURO_PENDENTE(exportar_dia)
VURO_PENDENTE(exportar_comparacoes)
VURO_PENDENTE(exportar_relatorio)
VURO_PENDENTE(procurar_base)
VURO_PENDENTE(aplicar_base)
VURO_PENDENTE(procurar_app)
VURO_PENDENTE(aplicar_app)

#undef VURO_PENDENTE

}  // namespace vuro
