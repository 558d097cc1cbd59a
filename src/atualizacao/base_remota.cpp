/*
 * Fetches the remote rules-and-news JSON from a list of base URLs and stops at the first base that
 * yields a readable document. procurar_base uses it to report whether the document is newer than
 * the copy stored in dicas.json. aplicar_base uses it to store the document. Both go through
 * primeiro_documento and the client factory in FontesRemotas, and each path passes its own lambda
 * that decides what counts as a usable answer. procurar_base also keeps config's baixar_app in
 * step with the document's new-version notice. aplicar_base writes the decoded text atomically
 * before merging links and videos into the config. The local version is read again from dicas.json
 * on each search, so an apply changes what later searches compare against.
 */
#include "atualizacao/base_remota.hpp"

#include <algorithm>

#include "atualizacao/codificacao_web.hpp"
#include "atualizacao/enderecos.hpp"
#include "atualizacao/versao.hpp"
#include "mt5/pasta_app.hpp"
#include "plataforma/arquivo_inteiro.hpp"

namespace vuro {

namespace {

std::string espelho(std::string_view host) {
  return "https://" + std::string(host) + "/cadrix-vuro";
}

// Appended to every base in primeiro_documento, so each mirror is asked for "<base>/base.json".
constexpr std::string_view CAMINHO_BASE = "/base.json";

// The field table for ler_registro. The boolean is true only for "versao", and the tests reject
// documents without it. The tests show that the record may be an object keyed by these names or an
// array in this order. For example, [7,"ontem",...] gives versao 7 and publicada_em "ontem". An
// array longer than eight entries is rejected.
constexpr std::array<Campo<BaseRemota>, 8> CAMPOS_BASE{{
    {"versao", true, [](const Json& v, BaseRemota& r) { r.versao = u32_do_json(v, "versao"); }},
    {"publicada_em", false,
     [](const Json& v, BaseRemota& r) { r.publicada_em = texto_do_json(v, "publicada_em"); }},
    {"novidades", false,
     [](const Json& v, BaseRemota& r) { r.novidades = texto_do_json(v, "novidades"); }},
    {"app_minimo", false,
     [](const Json& v, BaseRemota& r) { r.app_minimo = texto_do_json(v, "app_minimo"); }},
    {"dicas", false, [](const Json& v, BaseRemota& r) { r.dicas = v; }},
    {"redes", false,
     [](const Json& v, BaseRemota& r) {
       // Entries are parsed, not judged. An entry missing a required key makes the whole document
       // fail, while an http link is kept here and filtered only when applied.
       for (const Json& item : lista_do_json(v, "redes")) r.redes.push_back(ler_rede(item));
     }},
    {"videos", false,
     [](const Json& v, BaseRemota& r) {
       for (const Json& item : lista_do_json(v, "videos")) r.videos.push_back(ler_video(item));
     }},
    {"app", false, [](const Json& v, BaseRemota& r) { r.app = ler_app_novo_opcional(v); }},
}};

// The stored document's version; 1 while there is none readable.
std::uint32_t versao_local() {
  // Reads the stored file through the same strict reader. A byte-order mark, a duplicate key or
  // bytes that are not UTF-8 therefore make the stored version count as 1.
  std::optional<std::string> texto = ler_arquivo_inteiro(caminho_dicas());
  if (!texto) return 1;
  std::optional<BaseRemota> base = ler_base_remota(*texto);
  return base ? base->versao : 1;
}

// The notice of a newer program, when the document brings a sound one.
std::optional<AppNovo> aviso_do_documento(const BaseRemota& base) {
  // Three conditions must hold: a notice is present, it passes app_novo_valido, and its version is
  // strictly newer than the running program's. This holds even when the rest of the base is not
  // offered.
  if (base.app && app_novo_valido(*base.app) && versao_mais_nova(base.app->versao, VERSAO_APP)) {
    return base.app;
  }
  return std::nullopt;
}

// Two absent notices match. Otherwise only versao and url are compared, so a changed label alone
// does not rewrite config.json.
bool mesmo_aviso(const std::optional<AppNovo>& a, const std::optional<AppNovo>& b) {
  if (!a || !b) return !a && !b;
  return a->versao == b->versao && a->url == b->url;
}

// Keeps the entries that pass `valido`, in their original order. The result may be empty.
template <class Lista, class Teste>
Lista so_validos(const Lista& lista, Teste valido) {
  Lista validos;
  std::copy_if(lista.begin(), lista.end(), std::back_inserter(validos), valido);
  return validos;
}

// The first document a base yields, trying the bases in order; `ler` turns an answer into a
// document or gives nothing to move on.
template <class Ler>
auto primeiro_documento(ClienteHttp& cliente, const FontesRemotas& fontes, Ler ler)
    -> std::optional<std::pair<BaseRemota, std::string>> {
  // Bases are tried in list order. The first answer `ler` accepts returns at once, so later bases
  // are never contacted.
  for (const std::string& base : fontes.bases) {
    // Every outcome goes to `ler`, whether it is a transport error or a response of any status.
    if (auto documento = ler(cliente.get(base + std::string(CAMINHO_BASE)))) return documento;
  }
  return std::nullopt;
}

}  // namespace

// Order matters because primeiro_documento tries the bases front to back.
const std::array<std::string, 3> ESPELHOS = {espelho(enderecos::HOST_CONTEUDO_1),
                                             espelho(enderecos::HOST_ESTATICO),
                                             espelho(enderecos::HOST_CONTEUDO_2)};

// The factory fills `erro` with the reason when no client can be built. Callers decide whether to
// show it.
FontesRemotas fontes_padrao() {
  return {std::vector<std::string>(ESPELHOS.begin(), ESPELHOS.end()),
          [](std::string& erro) { return criar_cliente_http(OpcoesHttp{}, erro); }};
}

// Only ErroFormato is caught, so any other exception propagates. `erro` may be null when the
// reason is not wanted.
std::optional<BaseRemota> ler_base_remota(std::string_view texto, std::string* erro) {
  try {
    return ler_registro(ler_json_estrito(texto), CAMPOS_BASE, "BaseRemota");
  } catch (const ErroFormato& e) {
    if (erro != nullptr) *erro = e.what();
    return std::nullopt;
  }
}

// dicas.json in the app folder. It is both the source of versao_local and the target of
// aplicar_base.
std::filesystem::path caminho_dicas() {
  return pasta_do_app() / NOME_DICAS;
}

// Serialises every field under its own name. The tests show the notice written as null when
// absent.
Json json_do_resultado_base(const ResultadoBase& r) {
  Json objeto = Json::object();
  objeto["tem"] = r.tem;
  objeto["versao"] = r.versao;
  objeto["versao_local"] = r.versao_local;
  objeto["publicada_em"] = r.publicada_em;
  objeto["novidades"] = r.novidades;
  escrever_app_novo(objeto, "app", r.app);
  return objeto;
}

// Every failure returns `resultado` early, still holding the local version and no notice.
ResultadoBase procurar_base(const FontesRemotas& fontes) {
  ResultadoBase resultado;
  resultado.versao_local = versao_local();
  // Starts equal to the local version, so a search that offers nothing reports what is already
  // stored.
  resultado.versao = resultado.versao_local;

  std::string erro;
  std::unique_ptr<ClienteHttp> cliente = fontes.criar_cliente(erro);
  // The factory's reason is dropped because this path never reports failures.
  if (!cliente) return resultado;
  // The body's bytes are read as JSON directly, whatever the answer says it holds.
  auto achado = primeiro_documento(
      *cliente, fontes,
      [](const ResultadoHttp& r) -> std::optional<std::pair<BaseRemota, std::string>> {
        // Transport errors and non-success statuses move on to the next base. The body is parsed
        // as raw bytes, so a byte-order mark also fails here.
        const auto* resposta = std::get_if<RespostaHttp>(&r);
        if (resposta == nullptr || !status_de_sucesso(resposta->status)) return std::nullopt;
        auto base = ler_base_remota(resposta->corpo);
        if (!base) return std::nullopt;
        // The text is left empty because the search never stores the document.
        return std::pair{std::move(*base), std::string()};
      });
  if (!achado) return resultado;
  const BaseRemota& base = achado->first;

  // Runs before the offer check, so an old or unusable base still updates the stored notice.
  std::optional<AppNovo> aviso = aviso_do_documento(base);
  Config config = carregar_config();
  if (!mesmo_aviso(config.baixar_app, aviso)) {
    config.baixar_app = aviso;
    gravar_config(config);  // a failure only means the notice is refreshed next time
  }

  // An offer needs two things: app_minimo must not be newer than the program, and the remote
  // version must be strictly greater. Remote 4 against local 4 is not offered. The tests show that
  // an empty app_minimo passes.
  if (!versao_mais_nova(base.app_minimo, VERSAO_APP) && base.versao > resultado.versao_local) {
    resultado.tem = true;
    resultado.versao = base.versao;
    resultado.publicada_em = base.publicada_em;
    resultado.novidades = base.novidades;
  }
  // Returned whether or not the base itself is offered.
  resultado.app = std::move(aviso);
  return resultado;
}

// Client failure, no usable answer and a failed write each return their own sentence. Otherwise
// the result is the applied version, even one older than the stored one.
std::variant<std::uint32_t, std::string> aplicar_base(const FontesRemotas& fontes) {
  std::string erro;
  std::unique_ptr<ClienteHttp> cliente = fontes.criar_cliente(erro);
  if (!cliente) return std::string(FALHA_CONEXAO) + erro;

  // Holds the last known cause. It stays as FALHA_SERVIDOR only if no base ever produced a cut-off
  // body or an unparsable document.
  std::string falha(FALHA_SERVIDOR);
  // Any answer's body is read as text, decoded as a browser would.
  auto achado = primeiro_documento(
      *cliente, fontes,
      [&falha](const ResultadoHttp& r) -> std::optional<std::pair<BaseRemota, std::string>> {
        // Only a body failure changes the cause. Other transport errors, such as endless
        // redirects, keep whatever was recorded before.
        if (const auto* e = std::get_if<ErroHttp>(&r)) {
          if (e->tipo == FalhaHttp::corpo) falha = RESPOSTA_INCOMPLETA;
          return std::nullopt;
        }
        // Any status is read. A 500 page that is not the document therefore ends as
        // FORMATO_INESPERADO.
        const auto& resposta = std::get<RespostaHttp>(r);
        std::string texto =
            decodificar_web(resposta.corpo, charset_do_tipo(resposta.tipo_conteudo));
        auto base = ler_base_remota(texto);
        if (!base) {
          falha = FORMATO_INESPERADO;
          return std::nullopt;
        }
        // The decoded text is kept so it can be written as received, not re-serialised from
        // `base`.
        return std::pair{std::move(*base), std::move(texto)};
      });
  if (!achado) return falha;
  const auto& [base, texto] = *achado;

  // dicas.json is written before config is touched, so a failed write leaves config.json
  // unchanged.
  if (auto erro_gravacao = gravar_arquivo_atomico(caminho_dicas(), texto)) {
    return std::string(ERRO_GRAVAR) + *erro_gravacao;
  }
  // With both lists empty, config.json is neither loaded nor written, and its stored versao is not
  // updated either.
  if (!base.redes.empty() || !base.videos.empty()) {
    Config config = carregar_config();
    // Filtering may empty a list. The tests show that an empty stored list reads back as the
    // defaults.
    if (!base.redes.empty()) config.redes = so_validos(base.redes, rede_valida);
    if (!base.videos.empty()) config.videos = so_validos(base.videos, video_valido);
    config.versao = base.versao;
    gravar_config(config);  // the rules are stored; links and videos follow on the next apply
  }
  return base.versao;
}

}  // namespace vuro
