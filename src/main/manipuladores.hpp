#pragma once
// The work of each command, each defined in the file of its subject (comandos_<assunto>.cpp).
// Every one must be defined: the dispatcher's table names them all, so the program does not
// link while one is missing.
#include "main/comandos.hpp"

namespace vuro {

#define VURO_MANIPULADOR(nome) \
  Desfecho comando_##nome(const Argumentos& argumentos, Contexto& contexto)

// Small commands.
VURO_MANIPULADOR(canal);
VURO_MANIPULADOR(versao_do_app);
VURO_MANIPULADOR(ler_config);
VURO_MANIPULADOR(abrir_link);
VURO_MANIPULADOR(abrir_arquivo);
VURO_MANIPULADOR(definir_zoom);
VURO_MANIPULADOR(parar_busca);
// Platform management.
VURO_MANIPULADOR(listar_mt5);
VURO_MANIPULADOR(procurar_no_lugar_de_sempre);
VURO_MANIPULADOR(listar_removidos);
VURO_MANIPULADOR(aceitar_mt5);
VURO_MANIPULADOR(recusar_mt5);
VURO_MANIPULADOR(devolver_mt5);
VURO_MANIPULADOR(renomear_mt5);
VURO_MANIPULADOR(remover_mt5);
VURO_MANIPULADOR(instalar_ea);
VURO_MANIPULADOR(instalar_valdor);
VURO_MANIPULADOR(abrir_mt5);
VURO_MANIPULADOR(buscar_mt5_amplo);
// Account analysis.
VURO_MANIPULADOR(analisar_pasta);
VURO_MANIPULADOR(analisar_arquivo);
VURO_MANIPULADOR(conteudo_do_dia);
VURO_MANIPULADOR(analisar_ativo);
VURO_MANIPULADOR(pesquisar_desempenho);
// Exports.
VURO_MANIPULADOR(exportar_dia);
VURO_MANIPULADOR(exportar_comparacoes);
VURO_MANIPULADOR(exportar_relatorio);
// Updates.
VURO_MANIPULADOR(procurar_base);
VURO_MANIPULADOR(aplicar_base);
VURO_MANIPULADOR(procurar_app);
VURO_MANIPULADOR(aplicar_app);

}  // namespace vuro
