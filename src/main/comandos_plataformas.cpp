// The page's platform commands: the three listings, the user's choices about each platform
// (accept, refuse, restore, rename, remove), installing the monitor or the order-ticket tool,
// starting a terminal, and the whole-computer search.
#include <algorithm>

#include "main/busca.hpp"
#include "main/execucao.hpp"
#include "main/manipuladores.hpp"
#include "mt5/busca_ampla.hpp"
#include "mt5/descoberta.hpp"
#include "mt5/listas.hpp"
#include "mt5/monitor.hpp"
#include "mt5/pasta_app.hpp"
#include "mt5/status.hpp"

namespace vuro {

namespace fs = std::filesystem;

namespace {

bool eh_plataforma(const fs::path& pasta) {
  return eh_pasta_mt5(pasta) || eh_conta_ctrader(pasta);
}

}  // namespace

VURO_MANIPULADOR(listar_mt5) {
  std::error_code erro;
  if ([[maybe_unused]] auto estado = fs::status(arquivo_do_app("mt5-extras.txt"), erro); erro) {
    // First run: what is found in the usual places, refused ones excluded, becomes the list;
    // from then on only the file decides what is followed.
    std::vector<std::string> extras;
    for (const auto& status : descobrir_plataformas(listar_terminais_abertos(), ler_removidos())) {
      extras.push_back(status.pasta_dados);
    }
    gravar_extras(extras);
  }
  const auto janelas = listar_terminais_abertos();
  std::vector<StatusInstalacao> lista;
  for (const std::string& linha : ler_extras()) {
    const fs::path pasta(linha);
    if (!eh_plataforma(pasta)) continue;
    if (std::any_of(lista.begin(), lista.end(), [&](const StatusInstalacao& s) {
          return mesmo_caminho(std::string_view(s.pasta_dados), linha);
        })) {
      continue;
    }
    StatusInstalacao status = montar_status(pasta, janelas);
    if (manter_status(linha, status.origem, status.aberto)) lista.push_back(std::move(status));
  }
  ordenar_status_por_estado(lista);
  return resposta_valor(lista_em_json(lista));
}

VURO_MANIPULADOR(procurar_no_lugar_de_sempre) {
  return resposta_valor(lista_em_json(descobrir_plataformas(listar_terminais_abertos(), {})));
}

VURO_MANIPULADOR(listar_removidos) {
  const auto janelas = listar_terminais_abertos();
  const auto removidos = ler_removidos();
  std::vector<StatusInstalacao> lista;
  auto atual = removidos.cbegin();
  while (auto pasta = achar_proxima_plataforma(atual, removidos.cend())) {
    lista.push_back(montar_status(fs::path(*pasta), janelas));
  }
  return resposta_valor(lista_em_json(lista));
}

VURO_MANIPULADOR(buscar_mt5_amplo) {
  auto anfitriao = contexto.anfitriao;
  std::vector<StatusInstalacao> achados;
  try {
    achados = esperar_bloqueante([anfitriao] {
      return varrer_computador(
          [&anfitriao](const StatusInstalacao& status) {
            if (!anfitriao) return;
            try {
              anfitriao->emitir("mt5-achado", status_em_json(status));
            } catch (...) {
              // a find the page could not be told about is still in the answer
            }
          },
          BUSCA_CANCELADA);
    });
  } catch (...) {
    // A failed walk answers the empty list, like a search that found nothing.
    achados.clear();
  }
  return resposta_valor(lista_em_json(achados));
}

}  // namespace vuro
