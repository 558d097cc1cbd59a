// The page's platform commands: the three listings, the user's choices about each platform
// (accept, refuse, restore, rename, remove), installing the monitor or the order-ticket tool,
// starting a terminal, and the whole-computer search.
#include <algorithm>

#include "decodificacao.hpp"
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
// What was asked, when the app data folder would not keep it.
constexpr std::string_view NAO_ADICIONOU = "não consegui adicionar esta plataforma: ";
constexpr std::string_view NAO_RECUSOU = "não consegui guardar a sua escolha: ";
constexpr std::string_view NAO_DEVOLVEU =
    "não consegui devolver esta plataforma ao monitoramento: ";
constexpr std::string_view NAO_REMOVEU = "não consegui tirar esta plataforma da lista: ";

bool eh_plataforma(const fs::path& pasta) {
  return eh_pasta_mt5(pasta) || eh_conta_ctrader(pasta);
}

bool contem(const std::vector<std::string>& lista, std::string_view pasta) {
  return std::any_of(lista.begin(), lista.end(),
                     [pasta](const std::string& linha) { return mesmo_caminho(linha, pasta); });
}

// A list of the user's choices, by its reader and writer.
struct Lista {
  std::vector<std::string> (*ler)(std::string*);
  std::error_code (*gravar)(const std::vector<std::string>&);
};
constexpr Lista EXTRAS{ler_extras, gravar_extras};
constexpr Lista REMOVIDOS{ler_removidos, gravar_removidos};

// A choice that could not be kept is no choice made: the page says so, with the folder and
// what to do.
std::optional<Resposta> nao_guardou(std::string_view pedido, std::error_code erro) {
  if (!erro) return std::nullopt;
  if (erro == std::errc::invalid_argument) return resposta_texto(PASTA_INUTILIZAVEL);
  return resposta_texto(std::string(pedido) + pasta_do_app_nao_gravou(erro));
}

// A list edit: `mudar` changes the lines and says whether it did. A list that would not change is
// not written (so a folder that cannot be written fails no edit that needs nothing of it), and
// one that could not be read is not written at all. The answer of an edit not made says why,
// after what was asked (`pedido`).
template <typename Mudanca>
std::optional<Resposta> editar(const Lista& lista, std::string_view pedido, Mudanca mudar) {
  std::string nao_lida;
  auto linhas = lista.ler(&nao_lida);
  if (!nao_lida.empty()) return resposta_texto(std::string(pedido) + nao_lida);
  if (!mudar(linhas)) return std::nullopt;
  return nao_guardou(pedido, lista.gravar(linhas));
}

std::optional<Resposta> tirar(const Lista& lista, std::string_view pasta, std::string_view pedido) {
  return editar(lista, pedido, [pasta](std::vector<std::string>& linhas) {
    return std::erase_if(linhas, [pasta](const std::string& linha) {
             return mesmo_caminho(linha, pasta);
           }) > 0;
  });
}

std::optional<Resposta> por(const Lista& lista, const std::string& pasta, std::string_view pedido) {
  return editar(lista, pedido, [&pasta](std::vector<std::string>& linhas) {
    if (contem(linhas, pasta)) return false;
    linhas.push_back(pasta);
    return true;
  });
}

// A choice kept in both lists reads both before it writes either: one that could not be read
// stops the whole choice, which is then not made by half.
std::optional<Resposta> alguma_nao_lida(std::string_view pedido) {
  for (const Lista* lista : {&REMOVIDOS, &EXTRAS}) {
    std::string nao_lida;
    lista->ler(&nao_lida);
    if (!nao_lida.empty()) return resposta_texto(std::string(pedido) + nao_lida);
  }
  return std::nullopt;
}

// A folder text that no line of a list can hold as it is spelled.
bool lista_nao_guarda(std::string_view pasta) {
  return tem_nul(pasta) || quebra_linha_de_lista(pasta);
}

// How to take a monitor off a terminal whose Experts folder the user cannot change.
std::string como_tirar(std::string_view arquivos) {
  return " Para tirá-lo: no MetaTrader, clique com o botão direito no gráfico → Lista de Expert "
         "Advisors, escolha o CadrixMonitor e aperte Remover; depois apague " +
         std::string(arquivos) + " dessa pasta à mão, com um usuário que possa gravar nela.";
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
  return texto + como_tirar(arquivos.size() > 1 ? "esses arquivos" : "esse arquivo");
}

// The folder left the list, but whether the monitor's files are still in its Experts folder could
// not be seen: where, why, and how to take it off should it be there.
std::string monitor_talvez_ficou(const fs::path& experts, std::error_code motivo) {
  const std::string pasta = texto_do_caminho(experts);
  std::string texto =
      "saiu da lista, mas não consegui ver se o monitor continua na pasta do "
      "MetaTrader: ";
  if (permissao_recusada(motivo)) {
    texto += "o " + std::string(nome_do_sistema()) + " não deixou olhar dentro de " + pasta +
             ", porque o seu usuário não tem permissão para isso.";
  } else {
    texto += "não consegui olhar dentro de " + pasta + " (" + motivo_do_erro(motivo) + ").";
  }
  return texto + " Se ele estiver lá, continua gravando enquanto estiver num gráfico." +
         como_tirar(std::string(MONITOR_EX5) + " e " + std::string(MONITOR_MQ5));
}

}  // namespace

VURO_MANIPULADOR(listar_mt5) {
  // First run: what is found in the usual places, refused ones excluded, becomes the list; from
  // then on only the file decides what is followed. A list that is there but could not be read
  // is neither followed nor written: the usual places are shown until it can be.
  std::string nao_lida;
  std::vector<std::string> seguidas = ler_extras(&nao_lida);
  const bool primeira_vez =
      nao_lida.empty() &&
      presenca_do_arquivo(pasta_do_app(), "mt5-extras.txt").presenca == Presenca::nao;
  if (primeira_vez || !nao_lida.empty()) {
    std::string removidos_nao_lidos;
    const auto removidos = ler_removidos(&removidos_nao_lidos);
    seguidas.clear();
    for (const auto& status : descobrir_plataformas(listar_terminais_abertos(), removidos)) {
      // A folder no line can spell cannot be followed through the file.
      if (!lista_nao_guarda(status.pasta_dados)) seguidas.push_back(status.pasta_dados);
    }
    // Once written, the file is what is followed; a list the app data folder would not keep is
    // followed all the same, for this answer. Without the refused ones it would follow them
    // again, so it is not written then.
    if (primeira_vez && removidos_nao_lidos.empty() && !gravar_extras(seguidas))
      seguidas = ler_extras();
  }
  // The page learns with every listing which of the user's lists could not be read.
  if (contexto.anfitriao) {
    auto frases = Json::array();
    for (std::string& frase : listas_nao_lidas()) frases.push_back(std::move(frase));
    contexto.anfitriao->emitir("listas-nao-lidas", frases);
  }
  const auto janelas = listar_terminais_abertos();
  std::vector<StatusInstalacao> lista;
  for (const std::string& linha : seguidas) {
    // A line whose bytes are not UTF-8 has no text the page could name it by: it stays in the
    // file as it is, unlisted, as discovery leaves such a folder.
    if (!utf8_e_valido(linha)) continue;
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
  if (auto nao = alguma_nao_lida(NAO_ADICIONOU)) return *nao;
  if (auto nao = tirar(REMOVIDOS, pasta, NAO_ADICIONOU)) return *nao;
  if (auto nao = por(EXTRAS, pasta, NAO_ADICIONOU)) return *nao;
  return resposta_valor("adicionado");
}

VURO_MANIPULADOR(recusar_mt5) {
  const std::string& pasta = argumentos.texto("pasta");
  if (lista_nao_guarda(pasta)) return resposta_texto(PASTA_INUTILIZAVEL);
  // Refused first: a folder still followed is a choice not made, which the page can say.
  if (auto nao = alguma_nao_lida(NAO_RECUSOU)) return *nao;
  if (auto nao = por(REMOVIDOS, pasta, NAO_RECUSOU)) return *nao;
  if (auto nao = tirar(EXTRAS, pasta, NAO_RECUSOU)) return *nao;
  return resposta_valor("não será monitorado");
}

VURO_MANIPULADOR(devolver_mt5) {
  const std::string& pasta = argumentos.texto("pasta");
  if (auto nao = tirar(REMOVIDOS, pasta, NAO_DEVOLVEU)) return *nao;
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
  // Remembered as removed first, so a folder that stays in the list is one the page can say was
  // not removed; the monitor's files go only once the removal is kept.
  if (auto nao = alguma_nao_lida(NAO_REMOVEU)) return *nao;
  if (auto nao = por(REMOVIDOS, pasta, NAO_REMOVEU)) return *nao;
  if (auto nao = tirar(EXTRAS, pasta, NAO_REMOVEU)) return *nao;
  renomear_plataforma(pasta, "");
  int apagados = 0;
  std::vector<std::string_view> ficaram;
  std::error_code motivo;
  const fs::path experts = caminho_de_texto(pasta) / "MQL5" / "Experts";
  for (std::string_view nome : {MONITOR_EX5, MONITOR_MQ5}) {
    const PresencaDoArquivo presenca = presenca_do_arquivo(experts, nome);
    // A file that cannot be looked for is not said to be gone.
    if (presenca.presenca == Presenca::nao_sei) {
      return resposta_valor(monitor_talvez_ficou(experts, presenca.motivo));
    }
    if (presenca.presenca == Presenca::nao) continue;
    std::error_code erro;
    if (fs::remove(experts / std::string(nome), erro)) {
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
