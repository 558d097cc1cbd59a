// The update commands: the rules-and-news document and the program's own update. All four run
// as tasks on the asynchronous runtime.
#include "atualizacao/base_remota.hpp"
#include "atualizacao/instalacao.hpp"
#include "main/configuracao_app.hpp"
#include "main/manipuladores.hpp"
#include "mt5/pasta_app.hpp"
#include "plataforma/instalador.hpp"

namespace vuro {

namespace {

using namespace std::chrono_literals;

// A package is larger than a document: no 6-second cap, but a stalled download is given up.
OpcoesHttp opcoes_do_pacote() {
  OpcoesHttp opcoes;
  opcoes.tempo_limite = 30min;
  opcoes.limite_corpo = std::size_t{512} << 20;
  opcoes.bytes_por_segundo_minimo = 1024;
  opcoes.tempo_lento = 30s;
  opcoes.agente = std::string(app::NOME_PRODUTO) + " atualizador/" + std::string(VERSAO_APP);
  return opcoes;
}

std::unique_ptr<Atualizador> preparar_atualizador_do_app(std::string& erro) {
  ConfiguracaoAtualizador c;
  for (auto& endereco : app::manifestos_de_atualizacao()) c.manifestos.push_back(endereco);
  c.chave_publica = app::CHAVE_PUBLICA_ATUALIZACAO;
  c.modo_instalador = app::MODO_INSTALADOR;
  c.plataforma = plataforma_do_programa();
  c.versao_atual = VERSAO_APP;
  c.cliente_manifesto = fontes_padrao().criar_cliente;
  c.cliente_pacote = [](std::string& e) { return criar_cliente_http(opcoes_do_pacote(), e); };
  c.instalar = executar_instalador;
  c.reiniciar = reiniciar_programa;
  return preparar_atualizador(std::move(c), erro);
}

}  // namespace

VURO_MANIPULADOR(procurar_base) {
  return resposta_valor(json_do_resultado_base(procurar_base(fontes_padrao())));
}

VURO_MANIPULADOR(aplicar_base) {
  auto resultado = aplicar_base(fontes_padrao());
  if (const auto* falha = std::get_if<std::string>(&resultado)) return resposta_texto(*falha);
  return resposta_valor(std::get<std::uint32_t>(resultado));
}

VURO_MANIPULADOR(procurar_app) {
  return resposta_valor(procurar_app(preparar_atualizador_do_app));
}

VURO_MANIPULADOR(aplicar_app) {
  auto falha =
      aplicar_app(preparar_atualizador_do_app, fontes_padrao(), arquivo_do_app(NOME_INSTALACAO));
  // Past a successful install the program has restarted; this answer is never seen.
  return falha ? resposta_texto(*falha) : resposta_valor(nullptr);
}

}  // namespace vuro
