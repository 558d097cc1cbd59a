/*
 * A libcurl client reuses one easy handle, reset before each request. Callbacks collect the body
 * up to a size limit and track whether the last response seen was a redirect with a target. Each
 * request ends either in a whole answer with its status and Content-Type, or in an error. That
 * error is classed as "no answer" or "body cut short" from the curl code, the last status and
 * whether the last response was a redirect with a target.
 */
#include "plataforma/http.hpp"

#include <curl/curl.h>

#include <mutex>

namespace vuro {

namespace {

// Redirects followed, as a browser would, but never more than this.
constexpr long MAXIMO_REDIRECIONAMENTOS = 10;

// What went wrong, in the words the page shows (the library's own are English), as the Windows
// client says it.
std::string descrever(CURLcode codigo) {
  // Codes with no entry of their own are reported by number, e.g. "erro 42 da biblioteca de rede".
  switch (codigo) {
    case CURLE_OPERATION_TIMEDOUT:
      return "tempo esgotado";
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
      return "não achei o servidor";
    case CURLE_COULDNT_CONNECT:
      return "não consegui conectar ao servidor";
    case CURLE_TOO_MANY_REDIRECTS:
      return "redirecionamento recusado";
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_USE_SSL_FAILED:
      return "falha no certificado ou na conexão segura";
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
      return "endereço não suportado";
    case CURLE_GOT_NOTHING:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_PARTIAL_FILE:
      return "a conexão caiu antes do fim";
    case CURLE_OUT_OF_MEMORY:
      return "não há memória livre";
    default:
      return "erro " + std::to_string(static_cast<int>(codigo)) + " da biblioteca de rede";
  }
}

// curl_global_init runs once per process, even when clients are built on several threads. Its
// result is kept, so after a failure every later call reports the same error without trying again.
bool iniciar_curl(std::string& erro) {
  static std::once_flag uma_vez;
  static CURLcode resultado = CURLE_OK;
  std::call_once(uma_vez, [] { resultado = curl_global_init(CURL_GLOBAL_DEFAULT); });
  if (resultado != CURLE_OK) erro = descrever(resultado);
  return resultado == CURLE_OK;
}

// Owns the header list: it is freed on every return from pedir, including the early ones.
struct ListaCabecalhos {
  curl_slist* lista = nullptr;
  ~ListaCabecalhos() { curl_slist_free_all(lista); }
  bool juntar(const std::string& linha) {
    curl_slist* nova = curl_slist_append(lista, linha.c_str());
    // On failure curl_slist_append returns null and leaves the old list intact, so the list is
    // kept and still freed.
    if (nova == nullptr) return false;
    lista = nova;
    return true;
  }
};

// Owns one easy handle and reuses it on every call. pedir reconfigures that shared handle, so one
// client serves one request at a time.
class ClienteCurl : public ClienteHttp {
 public:
  ClienteCurl(CURL* curl, OpcoesHttp opcoes) : curl_(curl), opcoes_(std::move(opcoes)) {}
  ~ClienteCurl() override { curl_easy_cleanup(curl_); }
  ClienteCurl(const ClienteCurl&) = delete;
  ClienteCurl& operator=(const ClienteCurl&) = delete;

  ResultadoHttp get(const std::string& url, std::span<const CabecalhoHttp> cabecalhos) override {
    return pedir(url, cabecalhos, nullptr);
  }

  ResultadoHttp post(const std::string& url, std::span<const CabecalhoHttp> cabecalhos,
                     std::string_view corpo) override {
    return pedir(url, cabecalhos, &corpo);
  }

 private:
  struct Recepcao {
    std::string corpo;
    std::size_t limite = 0;
    bool excedeu = false;
  };

  // Whether the last answer whose headers came is a redirect that curl goes on to follow.
  struct UltimoCabecalho {
    bool algum = false;
    bool com_destino = false;
  };

  // curl calls this once per header line of every response, the intermediate redirects included. A
  // status line starts a new response, so after the transfer `ultimo` describes only the last one.
  static std::size_t ler_cabecalho(char* dados, std::size_t tamanho, std::size_t n, void* usuario) {
    auto& ultimo = *static_cast<UltimoCabecalho*>(usuario);
    const std::string_view linha(dados, tamanho * n);
    if (linha.starts_with("HTTP/")) {
      ultimo = {true, false};
    } else if (linha.size() > 9) {
      std::string nome(linha.substr(0, 9));
      for (char& c : nome) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
      if (nome == "location:") ultimo.com_destino = true;
    }
    return tamanho * n;
  }

  static std::size_t receber(char* dados, std::size_t tamanho, std::size_t n, void* usuario) {
    auto& recepcao = *static_cast<Recepcao*>(usuario);
    std::size_t bytes = tamanho * n;
    // The check runs before appending. With limite 4096 and 4000 bytes held, a 200-byte chunk
    // gives 4200 > 4096, so it is refused and nothing of it is kept.
    if (recepcao.corpo.size() + bytes > recepcao.limite) {
      recepcao.excedeu = true;
      return 0;  // makes curl stop with a write error
    }
    recepcao.corpo.append(dados, bytes);
    return bytes;
  }

  ResultadoHttp pedir(const std::string& url, std::span<const CabecalhoHttp> cabecalhos,
                      const std::string_view* corpo) {
    // Clears every option of the previous request, so fields set by an earlier post do not turn a
    // later get into a POST.
    curl_easy_reset(curl_);
    Recepcao recepcao;
    recepcao.limite = opcoes_.limite_corpo;
    UltimoCabecalho ultimo;
    ListaCabecalhos lista;
    // curl would otherwise add "Expect: 100-continue" to larger bodies and wait for it.
    bool montada = lista.juntar("Expect:");
    for (const auto& c : cabecalhos) montada = montada && lista.juntar(c.nome + ": " + c.valor);
    if (!montada) return ErroHttp{FalhaHttp::envio, "sem memória para os cabeçalhos"};

    // The same list goes to both options, so with so_https a redirect cannot lead to plain http.
    const char* protocolos = opcoes_.so_https ? "https" : "http,https";
    curl_easy_setopt(curl_, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl_, CURLOPT_NOSIGNAL, 1L);  // time-outs without SIGALRM, across threads
    curl_easy_setopt(curl_, CURLOPT_TIMEOUT_MS, static_cast<long>(opcoes_.tempo_limite.count()));
    curl_easy_setopt(curl_, CURLOPT_PROTOCOLS_STR, protocolos);
    curl_easy_setopt(curl_, CURLOPT_REDIR_PROTOCOLS_STR, protocolos);
    curl_easy_setopt(curl_, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl_, CURLOPT_MAXREDIRS, MAXIMO_REDIRECIONAMENTOS);
    curl_easy_setopt(curl_, CURLOPT_WRITEFUNCTION, &ClienteCurl::receber);
    curl_easy_setopt(curl_, CURLOPT_WRITEDATA, &recepcao);
    curl_easy_setopt(curl_, CURLOPT_HEADERFUNCTION, &ClienteCurl::ler_cabecalho);
    curl_easy_setopt(curl_, CURLOPT_HEADERDATA, &ultimo);
    curl_easy_setopt(curl_, CURLOPT_HTTPHEADER, lista.lista);
    if (!opcoes_.agente.empty()) curl_easy_setopt(curl_, CURLOPT_USERAGENT, opcoes_.agente.c_str());
    if (opcoes_.bytes_por_segundo_minimo > 0) {
      curl_easy_setopt(curl_, CURLOPT_LOW_SPEED_LIMIT, opcoes_.bytes_por_segundo_minimo);
      curl_easy_setopt(curl_, CURLOPT_LOW_SPEED_TIME,
                       static_cast<long>(opcoes_.tempo_lento.count()));
    }
    // COPYPOSTFIELDS makes curl copy the body, so `corpo` need not outlive this call. The size is
    // set first so that the copy takes exactly that many bytes, zero bytes included. Setting the
    // body also makes the request a POST.
    if (corpo != nullptr) {
      curl_easy_setopt(curl_, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(corpo->size()));
      curl_easy_setopt(curl_, CURLOPT_COPYPOSTFIELDS, corpo->data());
    }

    CURLcode codigo = curl_easy_perform(curl_);
    long status = 0;
    // This is the status of the last response received, or 0 when none came, e.g. when the
    // connection was refused.
    curl_easy_getinfo(curl_, CURLINFO_RESPONSE_CODE, &status);
    if (codigo != CURLE_OK) {
      std::string descricao = recepcao.excedeu ? "resposta grande demais" : descrever(codigo);
      // Failing while following a redirect (a loop, a target that cannot be reached) means the
      // request got no answer; only an answer that came and was then cut is a body failure.
      const bool seguindo = status >= 300 && status < 400 && ultimo.com_destino;
      // Traces: a redirect loop ends with a 302 that has a Location, so it is envio. A 302 with no
      // Location, then cut, is corpo. A 200 whose body broke off is corpo. A refused connection
      // never saw a status line, so it is envio.
      FalhaHttp tipo = recepcao.excedeu || (ultimo.algum && status > 0 && !seguindo)
                           ? FalhaHttp::corpo
                           : FalhaHttp::envio;
      return ErroHttp{tipo, std::move(descricao)};
    }
    RespostaHttp resposta;
    resposta.status = status;
    char* tipo = nullptr;
    // Without a Content-Type header curl gives null and tipo_conteudo stays empty. The string
    // belongs to the handle, so it is copied here before the next reset.
    if (curl_easy_getinfo(curl_, CURLINFO_CONTENT_TYPE, &tipo) == CURLE_OK && tipo != nullptr) {
      resposta.tipo_conteudo = tipo;
    }
    resposta.corpo = std::move(recepcao.corpo);
    return resposta;
  }

  CURL* curl_;
  OpcoesHttp opcoes_;
};

}  // namespace

// Returns null with `erro` set when either global init or handle creation fails.
std::unique_ptr<ClienteHttp> criar_cliente_http(const OpcoesHttp& opcoes, std::string& erro) {
  if (!iniciar_curl(erro)) return nullptr;
  CURL* curl = curl_easy_init();
  if (curl == nullptr) {
    erro = "não consegui criar o cliente HTTP";
    return nullptr;
  }
  return std::make_unique<ClienteCurl>(curl, opcoes);
}

}  // namespace vuro
