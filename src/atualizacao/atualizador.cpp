/*
 * Finds, downloads and installs signed updates. procurar fetches the configured manifest addresses
 * in order and stops at the first one that answers 204 or yields a readable manifest for this
 * platform. It returns that package only when its version is newer than the running one.
 * baixar_e_instalar downloads the package and checks its minisign signature against the key read
 * in preparar_atualizador; only then are the bytes handed to the configured installer.
 */
#include "atualizacao/atualizador.hpp"

#include "atualizacao/json_estrito.hpp"
#include "atualizacao/minisign.hpp"
#include "atualizacao/versao.hpp"

namespace vuro {

namespace {

const CabecalhoHttp ACEITA_PACOTE{"Accept", "application/octet-stream"};

std::string codigo_http(long status) {
  return "o servidor respondeu com o código " + std::to_string(status);
}

// "v1.2.0" and "1.2.0" name the same version.
std::string_view sem_v(std::string_view versao) {
  if (versao.starts_with('v') || versao.starts_with('V')) versao.remove_prefix(1);
  return versao;
}

// A missing key yields a static null Json that lives for the whole program, so callers test
// is_null or is_object instead of handling absence.
const Json& membro(const Json& objeto, std::string_view chave) {
  static const Json nulo;
  auto it = objeto.find(chave);
  return it == objeto.end() ? nulo : *it;
}

class AtualizadorAssinado : public Atualizador {
 public:
  AtualizadorAssinado(ConfiguracaoAtualizador configuracao, ChaveMinisign chave)
      : configuracao_(std::move(configuracao)), chave_(chave) {}

  ProcuraAtualizacao procurar() override {
    std::string erro;
    std::unique_ptr<ClienteHttp> cliente = configuracao_.cliente_manifesto(erro);
    if (!cliente) return ErroAtualizador{"não consegui preparar a conexão: " + erro};
    // Each failure below overwrites erro, so after the loop it names the last address's failure.
    // This default survives only when no address is tried.
    erro = "nenhum endereço de atualização respondeu";
    for (const std::string& endereco : configuracao_.manifestos) {
      ResultadoHttp r = cliente->get(endereco);
      if (const auto* falha = std::get_if<ErroHttp>(&r)) {
        erro = falha->descricao;
        continue;
      }
      const auto& resposta = std::get<RespostaHttp>(r);
      // A 204 ends the search at once, even when later addresses would offer a manifest.
      if (resposta.status == 204) return SemAtualizacao{};
      if (!status_de_sucesso(resposta.status)) {
        erro = codigo_http(resposta.status);
        continue;
      }
      std::optional<Atualizacao> achada =
          ler_manifesto(resposta.corpo, configuracao_.plataforma, &erro);
      if (!achada) continue;
      // A readable manifest whose version is not newer also ends the search. Only its leading v is
      // stripped, so "v1.1.7" against "1.1.6" counts as newer.
      if (!versao_mais_nova(sem_v(achada->versao), configuracao_.versao_atual)) {
        return SemAtualizacao{};
      }
      return *achada;
    }
    return ErroAtualizador{erro};
  }

  std::optional<std::string> baixar_e_instalar(const Atualizacao& atualizacao) override {
    std::string erro;
    std::unique_ptr<ClienteHttp> cliente = configuracao_.cliente_pacote(erro);
    if (!cliente) return "não consegui preparar o download: " + erro;
    ResultadoHttp r = cliente->get(atualizacao.url, {&ACEITA_PACOTE, 1});
    if (const auto* falha = std::get_if<ErroHttp>(&r))
      return "o download falhou: " + falha->descricao;
    const auto& resposta = std::get<RespostaHttp>(r);
    if (!status_de_sucesso(resposta.status)) return codigo_http(resposta.status);
    // The signature is checked over the exact downloaded bytes, and a refusal returns before the
    // installer sees them.
    if (auto recusa = verificar_minisign(resposta.corpo, atualizacao.assinatura, chave_)) {
      return recusa;
    }
    // The installer's own answer is returned: nothing on success, otherwise its reason.
    return configuracao_.instalar(resposta.corpo, configuracao_.modo_instalador);
  }

  void reiniciar() override { configuracao_.reiniciar(); }

 private:
  ConfiguracaoAtualizador configuracao_;
  ChaveMinisign chave_;
};

}  // namespace

// Any other architecture falls to the i686 key.
std::string plataforma_do_programa() {
#if defined(_WIN32)
  std::string sistema = "windows";
#elif defined(__APPLE__)
  std::string sistema = "darwin";
#else
  std::string sistema = "linux";
#endif
#if defined(__x86_64__) || defined(_M_X64)
  return sistema + "-x86_64";
#elif defined(__aarch64__) || defined(_M_ARM64)
  return sistema + "-aarch64";
#else
  return sistema + "-i686";
#endif
}

// Every ErroFormato raised while reading becomes nothing, with its message in *erro when given.
// Notes that are null or absent leave notas empty. Version must be non-empty text, and the
// platform entry must be an object.
std::optional<Atualizacao> ler_manifesto(std::string_view bytes, std::string_view plataforma,
                                         std::string* erro) {
  try {
    Json manifesto = ler_json_estrito(bytes);
    if (!manifesto.is_object()) throw ErroFormato("manifesto: esperava objeto");
    Atualizacao atualizacao;
    atualizacao.versao = texto_do_json(membro(manifesto, "version"), "version");
    if (atualizacao.versao.empty()) throw ErroFormato("version: vazio");
    const Json& notas = membro(manifesto, "notes");
    if (!notas.is_null()) atualizacao.notas = texto_do_json(notas, "notes");
    const Json& plataformas = membro(manifesto, "platforms");
    if (!plataformas.is_object()) throw ErroFormato("platforms: esperava objeto");
    const Json& pacote = membro(plataformas, plataforma);
    if (!pacote.is_object()) {
      throw ErroFormato("o manifesto não tem pacote para " + std::string(plataforma));
    }
    atualizacao.url = texto_do_json(membro(pacote, "url"), "url");
    atualizacao.assinatura = texto_do_json(membro(pacote, "signature"), "signature");
    return atualizacao;
  } catch (const ErroFormato& e) {
    if (erro != nullptr) *erro = e.what();
    return std::nullopt;
  }
}

std::unique_ptr<Atualizador> preparar_atualizador(ConfiguracaoAtualizador configuracao,
                                                  std::string& erro) {
  // Addresses are checked before the key, so a configuration lacking both reports the addresses.
  if (configuracao.manifestos.empty()) {
    erro = "nenhum endereço de atualização configurado";
    return nullptr;
  }
  std::optional<ChaveMinisign> chave = ler_chave_minisign(configuracao.chave_publica);
  if (!chave) {
    erro = "a chave pública das atualizações não é uma chave minisign";
    return nullptr;
  }
  return std::make_unique<AtualizadorAssinado>(std::move(configuracao), *chave);
}

}  // namespace vuro
