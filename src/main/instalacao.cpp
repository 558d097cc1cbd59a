#include "main/instalacao.hpp"

#include <filesystem>

#include "mt5/agentes.hpp"
#include "mt5/compilacao.hpp"
#include "mt5/listas.hpp"
#include "mt5/monitor.hpp"
#include "mt5/pasta_app.hpp"
#include "mt5/status.hpp"
#include "plataforma/arquivo_inteiro.hpp"
#include "plataforma/caminho.hpp"
#include "plataforma/processo.hpp"
#include "texto.hpp"

namespace vuro {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view SEM_CTRADER = "não encontrei o cTrader neste computador";
constexpr std::string_view SEM_EXPERTS = "não encontrei a pasta de Experts em ";
constexpr std::string_view SO_METATRADER = "a Valdor é só para MetaTrader 5";
constexpr std::string_view VALDOR_AUSENTE = "a Valdor não faz parte desta versão do CADRIX Vuro";

std::string orientacao_metaeditor(const fs::path& experts) {
  return std::string(INICIO_DA_ORIENTACAO) + "do monitor (CadrixMonitor.mq5) para " +
         texto_do_caminho(experts) +
         ", mas esta versão não traz o monitor já compilado: no MetaTrader, abra o MetaEditor "
         "(tecla F4), abra nele o CadrixMonitor.mq5 da pasta Experts e aperte F7 para compilar; "
         "depois arraste o CadrixMonitor para um gráfico.";
}

std::string orientacao_ctrader(const fs::path& fonte) {
  return std::string(INICIO_DA_ORIENTACAO) + "do robô para " + texto_do_caminho(fonte) +
         ", mas esta versão não traz o pacote pronto para o cTrader: no cTrader, em Algo → "
         "cBots, crie um cBot novo chamado CadrixMonitor, troque todo o código dele pelo "
         "conteúdo desse arquivo e aperte Build (Ctrl+B); depois adicione uma instância num "
         "gráfico da conta e aperte ▶.";
}

std::string_view fonte_carregada(std::string_view nome) {
  // The sources are always carried (see agentes.hpp).
  return arquivo_carregado(nome).value_or(std::string_view());
}

// Written beside its final name and renamed over it, so a link planted under that name is
// replaced, never followed.
std::error_code gravar_em(const fs::path& pasta, std::string_view nome, std::string_view bytes) {
  return gravar_arquivo_atomico_codigo(pasta / std::string(nome), bytes);
}

// The copy-failure sentence. When the system refused the write, the file is left in the app data
// folder for the user to copy by hand, and the sentence says where.
std::string falha_de_copia(const std::string& pasta, const fs::path& experts, std::error_code erro,
                           std::string_view nome, std::string_view bytes) {
  std::optional<fs::path> copia;
  if (permissao_recusada(erro)) {
    const fs::path arquivo = arquivo_do_app(nome);
    if (!gravar_arquivo_atomico(arquivo, bytes)) copia = arquivo;
  }
  return mensagem_falha_copia(experts, erro, nome, eh_portatil(caminho_de_texto(pasta)), copia);
}

}  // namespace

Resposta instalar_monitor_metatrader(const std::string& pasta,
                                     std::optional<std::string_view> ex5) {
  const fs::path experts = caminho_de_texto(pasta) / "MQL5" / "Experts";
  std::error_code erro;
  // A NUL would cut the text short: another folder than the one it spells, and not one to
  // repeat to the user.
  if (tem_nul(pasta)) return resposta_texto(PASTA_INUTILIZAVEL);
  if (!fs::is_directory(experts, erro)) return resposta_texto(std::string(SEM_EXPERTS) + pasta);
  const fs::path fonte = experts / std::string(MONITOR_MQ5);
  const fs::path compilado = experts / std::string(MONITOR_EX5);
  if (ex5) {
    if (auto falha = gravar_em(experts, MONITOR_EX5, *ex5)) {
      return resposta_texto(falha_de_copia(pasta, experts, falha, MONITOR_EX5, *ex5));
    }
    gravar_em(experts, MONITOR_MQ5, fonte_carregada(MONITOR_MQ5));  // a courtesy; ignored
    return resposta_valor(texto_do_caminho(compilado));
  }
  // Without a compiled monitor the source is what gets installed.
  if (auto falha = gravar_em(experts, MONITOR_MQ5, fonte_carregada(MONITOR_MQ5))) {
    return resposta_texto(
        falha_de_copia(pasta, experts, falha, MONITOR_MQ5, fonte_carregada(MONITOR_MQ5)));
  }
  if (auto metaeditor = achar_metaeditor(caminho_de_texto(pasta))) {
    if (compilar_com_metaeditor(*metaeditor, fonte)) {
      return resposta_valor(texto_do_caminho(compilado));
    }
  }
  return resposta_valor(orientacao_metaeditor(experts));
}

Desfecho instalar_monitor_ctrader(std::optional<std::string_view> algo) {
  const fs::path fonte = arquivo_do_app(CBOT_CS);
  const std::error_code falha_fonte =
      gravar_arquivo_atomico_codigo(fonte, fonte_carregada(CBOT_CS));
  const auto ctrader = achar_ctrader_exe();
  if (!ctrader) return resposta_texto(SEM_CTRADER);
  // Both files wait in the app data folder: one it would not keep is a step to say.
  auto nao_preparou = [](std::error_code erro) {
    return resposta_texto("não consegui preparar o cBot: " + pasta_do_app_nao_gravou(erro));
  };
  if (!algo) {
    if (falha_fonte) return nao_preparou(falha_fonte);
    return resposta_valor(orientacao_ctrader(fonte));
  }
  const fs::path pacote = arquivo_do_app(CBOT_ALGO);
  if (const std::error_code erro = gravar_arquivo_atomico_codigo(pacote, *algo)) {
    return nao_preparou(erro);
  }
  // The file association hands the package to cTrader, which asks the user to confirm; under
  // Wine, the association of the prefix that cTrader lives in.
  return Abertura{texto_do_caminho(pacote), std::nullopt, prefixo_wine(*ctrader),
                  resposta_valor("o cTrader vai pedir para confirmar a instalação"),
                  "não consegui entregar o cBot ao cTrader: "};
}

Resposta instalar_ferramenta_valdor(const std::string& pasta, std::optional<std::string_view> ex5) {
  if (pasta.empty() || (!tem_nul(pasta) && eh_conta_ctrader(caminho_de_texto(pasta)))) {
    return resposta_texto(SO_METATRADER);
  }
  if (!ex5) return resposta_texto(VALDOR_AUSENTE);
  const fs::path experts = caminho_de_texto(pasta) / "MQL5" / "Experts";
  std::error_code erro;
  if (tem_nul(pasta)) return resposta_texto(PASTA_INUTILIZAVEL);
  if (!fs::is_directory(experts, erro)) return resposta_texto(std::string(SEM_EXPERTS) + pasta);
  if (auto falha = gravar_em(experts, VALDOR_EX5, *ex5)) {
    return resposta_texto(falha_de_copia(pasta, experts, falha, VALDOR_EX5, *ex5));
  }
  return resposta_valor(texto_do_caminho(experts / std::string(VALDOR_EX5)));
}

}  // namespace vuro
