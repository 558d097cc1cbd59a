// The page's platform commands: the three listings, the user's choices about each platform
// (accept, refuse, restore, rename, remove), installing the monitor or the order-ticket tool,
// starting a terminal, and the whole-computer search.
#include <algorithm>

#include "main/busca.hpp"
#include "main/instalacao.hpp"
#include "main/manipuladores.hpp"
#include "mt5/agentes.hpp"
#include "mt5/busca_ampla.hpp"
#include "mt5/descoberta.hpp"
#include "mt5/listas.hpp"
#include "mt5/monitor.hpp"
#include "mt5/pasta_app.hpp"
#include "mt5/status.hpp"
#include "plataforma/ambiente.hpp"
#include "plataforma/arquivo_inteiro.hpp"
#include "plataforma/caminho.hpp"
#include "plataforma/processo.hpp"
#include "texto.hpp"

namespace vuro {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view NAO_EH_PLATAFORMA =
    "este endereço não é (ou não é mais) um MetaTrader nem uma conta cTrader";
constexpr std::string_view SUMIU =
    "esta plataforma não está mais neste endereço — use \"Procurar no computador\" para achá-lo "
    "onde ele está agora";
constexpr std::string_view SEM_CTRADER = "não encontrei o cTrader neste computador";
constexpr std::string_view SEM_TERMINAL = "não encontrei o programa do MetaTrader desta instalação";

bool eh_plataforma(const fs::path& pasta) {
  return eh_pasta_mt5(pasta) || eh_conta_ctrader(pasta);
}

// Drops every line naming the same folder as `pasta`.
std::vector<std::string> sem(std::vector<std::string> lista, std::string_view pasta) {
  std::erase_if(lista, [pasta](const std::string& linha) { return mesmo_caminho(linha, pasta); });
  return lista;
}

bool contem(const std::vector<std::string>& lista, std::string_view pasta) {
  return std::any_of(lista.begin(), lista.end(),
                     [pasta](const std::string& linha) { return mesmo_caminho(linha, pasta); });
}

void tirar_dos_extras(std::string_view pasta) {
  gravar_extras(sem(ler_extras(), pasta));
}

void tirar_dos_removidos(std::string_view pasta) {
  gravar_removidos(sem(ler_removidos(), pasta));
}

void por_nos_removidos(const std::string& pasta) {
  auto removidos = ler_removidos();
  if (contem(removidos, pasta)) return;
  removidos.push_back(pasta);
  gravar_removidos(removidos);
}

// A folder text that no line of a list can hold as it is spelled.
bool lista_nao_guarda(std::string_view pasta) {
  return tem_nul(pasta) || quebra_linha_de_lista(pasta);
}

// The folder left the list but the monitor's files stay: which, where, why, and how to stop it.
std::string monitor_ficou(const fs::path& experts, const std::vector<std::string_view>& arquivos,
                          std::error_code motivo) {
  std::string nomes(arquivos.front());
  for (std::size_t i = 1; i < arquivos.size(); ++i) {
    nomes += (i + 1 == arquivos.size() ? " e " : ", ");
    nomes += arquivos[i];
  }
  const std::string pasta = texto_do_caminho(experts);
  // Without its compiled file the terminal cannot start the monitor again.
  const bool compilado = std::find(arquivos.begin(), arquivos.end(), MONITOR_EX5) != arquivos.end();
  std::string texto = compilado ? "saiu da lista, mas o monitor continua na pasta do MetaTrader: "
                                : "saiu da lista e o monitor foi apagado, mas o código dele ficou "
                                  "na pasta do MetaTrader: ";
  if (permissao_recusada(motivo)) {
    texto += "o " + std::string(nome_do_sistema()) + " não deixou apagar " + nomes + " de " +
             pasta + ", porque o seu usuário não tem permissão para mudar essa pasta.";
  } else {
    texto += "não consegui apagar " + nomes + " de " + pasta + " (" + motivo_do_erro(motivo) + ").";
  }
  texto += compilado ? " Ele continua gravando enquanto estiver num gráfico, também depois de "
                       "reiniciar o MetaTrader."
                     : " Se estiver num gráfico, ele grava até o MetaTrader ser reiniciado.";
  return texto +
         " Para tirá-lo: no MetaTrader, clique com o botão direito no gráfico → Lista "
         "de Expert Advisors, escolha o CadrixMonitor e aperte Remover; depois apague " +
         (arquivos.size() > 1 ? std::string("esses arquivos") : std::string("esse arquivo")) +
         " dessa pasta à mão, com um usuário que possa gravar nela.";
}

}  // namespace

VURO_MANIPULADOR(listar_mt5) {
  std::error_code erro;
  if ([[maybe_unused]] auto estado = fs::status(arquivo_do_app("mt5-extras.txt"), erro); erro) {
    // First run: what is found in the usual places, refused ones excluded, becomes the list;
    // from then on only the file decides what is followed.
    std::vector<std::string> extras;
    for (const auto& status : descobrir_plataformas(listar_terminais_abertos(), ler_removidos())) {
      // A folder no line can spell cannot be followed through the file.
      if (!lista_nao_guarda(status.pasta_dados)) extras.push_back(status.pasta_dados);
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
    lista.push_back(montar_status(caminho_de_texto(*pasta), janelas));
  }
  return resposta_valor(lista_em_json(lista));
}

VURO_MANIPULADOR(aceitar_mt5) {
  const std::string& pasta = argumentos.texto("pasta");
  if (tem_nul(pasta) || !eh_plataforma(caminho_de_texto(pasta)))
    return resposta_texto(NAO_EH_PLATAFORMA);
  // Followed through mt5-extras.txt, a folder that cannot be a line of it would be lost.
  if (quebra_linha_de_lista(pasta)) return resposta_texto(PASTA_INUTILIZAVEL);
  tirar_dos_removidos(pasta);
  auto extras = ler_extras();
  if (!contem(extras, pasta)) {
    extras.push_back(pasta);
    gravar_extras(extras);
  }
  return resposta_valor("adicionado");
}

VURO_MANIPULADOR(recusar_mt5) {
  const std::string& pasta = argumentos.texto("pasta");
  if (lista_nao_guarda(pasta)) return resposta_texto(PASTA_INUTILIZAVEL);
  tirar_dos_extras(pasta);
  por_nos_removidos(pasta);
  return resposta_valor("não será monitorado");
}

VURO_MANIPULADOR(devolver_mt5) {
  const std::string& pasta = argumentos.texto("pasta");
  tirar_dos_removidos(pasta);
  if (tem_nul(pasta) || !eh_plataforma(caminho_de_texto(pasta))) return resposta_texto(SUMIU);
  return resposta_valor("de volta ao monitoramento");
}

VURO_MANIPULADOR(renomear_mt5) {
  ResultadoTexto resultado =
      renomear_plataforma(argumentos.texto("pasta"), argumentos.texto("nome"));
  if (!resultado.ok) return resposta_texto(resultado.texto);
  return resposta_valor(resultado.texto);
}

VURO_MANIPULADOR(remover_mt5) {
  const std::string& pasta = argumentos.texto("pasta");
  if (lista_nao_guarda(pasta)) return resposta_texto(PASTA_INUTILIZAVEL);
  tirar_dos_extras(pasta);
  renomear_plataforma(pasta, "");
  por_nos_removidos(pasta);
  int apagados = 0;
  std::vector<std::string_view> ficaram;
  std::error_code motivo;
  const fs::path experts = caminho_de_texto(pasta) / "MQL5" / "Experts";
  for (std::string_view nome : {MONITOR_EX5, MONITOR_MQ5}) {
    const fs::path arquivo = experts / std::string(nome);
    std::error_code erro;
    if (!fs::is_regular_file(arquivo, erro)) continue;
    if (fs::remove(arquivo, erro)) {
      ++apagados;
    } else if (erro) {
      ficaram.push_back(nome);
      motivo = erro;
    }
  }
  if (!ficaram.empty()) return resposta_valor(monitor_ficou(experts, ficaram, motivo));
  return resposta_valor(apagados > 0 ? "monitor apagado da pasta do MetaTrader"
                                     : "removido do monitoramento");
}

VURO_MANIPULADOR(instalar_ea) {
  const std::string& pasta = argumentos.texto("pasta");
  // An empty folder installs the cBot before any cTrader account exists; a folder text with a
  // NUL names no platform (the MetaTrader way refuses it).
  if (pasta.empty() || (!tem_nul(pasta) && eh_conta_ctrader(caminho_de_texto(pasta)))) {
    return instalar_monitor_ctrader(arquivo_carregado(CBOT_ALGO));
  }
  return instalar_monitor_metatrader(pasta, arquivo_carregado(MONITOR_EX5));
}

VURO_MANIPULADOR(instalar_valdor) {
  return instalar_ferramenta_valdor(argumentos.texto("pasta"), arquivo_carregado(VALDOR_EX5));
}

VURO_MANIPULADOR(abrir_mt5) {
  if (tem_nul(argumentos.texto("pasta"))) return resposta_texto(SEM_TERMINAL);
  const fs::path pasta(argumentos.texto("pasta"));
  const bool ctrader = eh_conta_ctrader(pasta);
  // A folder text that is not absolute names no installation: it would pick a program from
  // wherever this program happens to run.
  std::optional<fs::path> programa = ctrader               ? achar_ctrader_exe()
                                     : pasta.is_absolute() ? achar_terminal64(pasta)
                                                           : std::nullopt;
  if (!programa) {
    return resposta_texto(ctrader ? SEM_CTRADER : SEM_TERMINAL);
  }
  // Only the program found inside the platform's own folders is started, never a page text;
  // one inside a Wine prefix starts in that prefix.
  return Abertura{texto_do_caminho(*programa), programa->parent_path(), prefixo_wine(*programa),
                  resposta_valor(texto_do_caminho(*programa)),
                  ctrader ? "não consegui abrir o cTrader: " : "não consegui abrir o MetaTrader: "};
}

VURO_MANIPULADOR(buscar_mt5_amplo) {
  auto anfitriao = contexto.anfitriao;
  std::vector<StatusInstalacao> achados;
  try {
    achados = varrer_computador(
        [&anfitriao](const StatusInstalacao& status) {
          if (!anfitriao) return;
          try {
            anfitriao->emitir("mt5-achado", status_em_json(status));
          } catch (...) {
            // a find the page could not be told about is still in the answer
          }
        },
        BUSCA_CANCELADA);
  } catch (...) {
    // A failed walk answers the empty list, like a search that found nothing.
    achados.clear();
  }
  return resposta_valor(lista_em_json(achados));
}

}  // namespace vuro
