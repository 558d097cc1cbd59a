/*
 * A WinHTTP client keeps one session and opens a connection and a request for each call. The
 * whole-request time limit is turned into per-step WinHTTP time-outs and backed by a watcher
 * thread (Vigia) that closes the request at the deadline. Failures before the answer's headers are
 * classed as envio or corpo from the status and Location that did come. The body is read in blocks
 * under the size limit, the slowest pace allowed, the deadline and the announced length.
 */
#include <windows.h>
// windows.h first: WinHTTP's header needs its types.
#include <winhttp.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "plataforma/http.hpp"
#include "plataforma/texto_windows.hpp"

namespace vuro {

namespace {

using Relogio = std::chrono::steady_clock;

// Redirects followed, as a browser would, but never more than this.
constexpr DWORD MAXIMO_REDIRECIONAMENTOS = 10;

// Owns one WinHTTP handle and closes it on scope exit. A null handle is skipped, which lets Vigia
// hand back a handle it has already closed.
struct Alca {
  HINTERNET h = nullptr;
  ~Alca() {
    if (h != nullptr) ::WinHttpCloseHandle(h);
  }
};

// Known codes get the page's words. Others are looked up first in winhttp.dll's messages, then in
// the system's, with the trailing line breaks removed. The number is the last fallback.
std::string descrever(DWORD codigo) {
  switch (codigo) {
    case ERROR_WINHTTP_TIMEOUT:
      return "tempo esgotado";
    case ERROR_WINHTTP_NAME_NOT_RESOLVED:
      return "não achei o servidor";
    case ERROR_WINHTTP_CANNOT_CONNECT:
      return "não consegui conectar ao servidor";
    case ERROR_WINHTTP_REDIRECT_FAILED:
      return "redirecionamento recusado";
    case ERROR_WINHTTP_SECURE_FAILURE:
      return "falha no certificado ou na conexão segura";
    case ERROR_WINHTTP_UNRECOGNIZED_SCHEME:
      return "endereço não suportado";
    default:
      break;
  }
  // WinHTTP's own codes are described by its module, not by the system's table.
  wchar_t* texto = nullptr;
  // With ALLOCATE_BUFFER the system allocates the text and writes its address through the pointer
  // passed in; that is why &texto is cast and why the text is freed with LocalFree.
  DWORD n = ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_HMODULE |
                                 FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                             ::GetModuleHandleW(L"winhttp.dll"), codigo, 0,
                             reinterpret_cast<wchar_t*>(&texto), 0, nullptr);
  std::wstring descricao = n > 0 && texto ? std::wstring(texto, n) : std::wstring();
  if (texto) ::LocalFree(texto);
  while (!descricao.empty() && (descricao.back() == L'\n' || descricao.back() == L'\r')) {
    descricao.pop_back();
  }
  if (descricao.empty()) return "erro " + std::to_string(codigo) + " do WinHTTP";
  return utf8_de_utf16(descricao);
}

// WinHTTP's time-outs bound each step, not the whole request: at the end of the whole time
// this closes the request, which ends a call still waiting on it.
class Vigia {
 public:
  // The thread waits until the deadline or until encerrar sets feito_. Only on timeout does it
  // close the handle, copied here by value, which makes a WinHTTP call still blocked on it fail.
  Vigia(Alca& pedido, Relogio::time_point fim)
      : pedido_(pedido), linha_([this, alca = pedido.h, fim] {
          std::unique_lock trava(mutex_);
          if (!sinal_.wait_until(trava, fim, [this] { return feito_; })) {
            esgotou_ = true;
            ::WinHttpCloseHandle(alca);
          }
        }) {}
  ~Vigia() { encerrar(); }
  Vigia(const Vigia&) = delete;
  Vigia& operator=(const Vigia&) = delete;

  // Stops watching; answers whether the time had run out (the request is then closed already).
  bool encerrar() {
    if (linha_.joinable()) {
      {
        std::lock_guard trava(mutex_);
        feito_ = true;
      }
      sinal_.notify_one();
      linha_.join();
      // The watcher already closed the handle, so the Alca is cleared to keep its destructor from
      // closing it a second time.
      if (esgotou_) pedido_.h = nullptr;
    }
    return esgotou_;
  }

 private:
  Alca& pedido_;
  std::mutex mutex_;
  std::condition_variable sinal_;
  bool feito_ = false;
  bool esgotou_ = false;
  // Declared last, so the mutex, condition variable and flags exist before the thread starts using
  // them.
  std::thread linha_;
};

class ClienteWinHttp : public ClienteHttp {
 public:
  ClienteWinHttp(HINTERNET sessao, OpcoesHttp opcoes) : opcoes_(std::move(opcoes)) {
    sessao_.h = sessao;
  }

  ResultadoHttp get(const std::string& url, std::span<const CabecalhoHttp> cabecalhos) override {
    return pedir(L"GET", url, cabecalhos, nullptr);
  }

  ResultadoHttp post(const std::string& url, std::span<const CabecalhoHttp> cabecalhos,
                     std::string_view corpo) override {
    return pedir(L"POST", url, cabecalhos, &corpo);
  }

 private:
  // What is left of the request's whole time, at least one millisecond (WinHTTP reads 0 as
  // "no limit").
  int restante(Relogio::time_point fim) const {
    // Clamped between 1 and INT_MAX. E.g. a deadline already past gives -5 ms, which becomes 1, so
    // WinHTTP never reads 0 as "no limit".
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(fim - Relogio::now()).count();
    return ms < 1 ? 1 : ms > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(ms);
  }

  ResultadoHttp pedir(const wchar_t* metodo, const std::string& url,
                      std::span<const CabecalhoHttp> cabecalhos, const std::string_view* corpo) {
    // Computed once: every time-out below and the watcher share this one deadline.
    const auto fim = Relogio::now() + opcoes_.tempo_limite;
    auto sem_resposta = [](std::string descricao) {
      return ErroHttp{FalhaHttp::envio, std::move(descricao)};
    };

    std::wstring endereco = utf16_de_utf8(url);
    URL_COMPONENTS partes{};
    partes.dwStructSize = sizeof partes;
    // Lengths of -1 with null buffers make WinHttpCrackUrl return pointers into `endereco` rather
    // than copies, so `endereco` must outlive `partes`.
    partes.dwHostNameLength = static_cast<DWORD>(-1);
    partes.dwUrlPathLength = static_cast<DWORD>(-1);
    partes.dwExtraInfoLength = static_cast<DWORD>(-1);
    partes.dwSchemeLength = static_cast<DWORD>(-1);
    if (!::WinHttpCrackUrl(endereco.c_str(), 0, 0, &partes)) {
      return sem_resposta("endereço inválido");
    }
    const bool seguro = partes.nScheme == INTERNET_SCHEME_HTTPS;
    // Any scheme other than http or https is always refused; http passes only when so_https is
    // off.
    if (!seguro && (opcoes_.so_https || partes.nScheme != INTERNET_SCHEME_HTTP)) {
      return sem_resposta("só endereços https são aceitos");
    }
    std::wstring host(partes.lpszHostName, partes.dwHostNameLength);
    std::wstring caminho(partes.lpszUrlPath, partes.dwUrlPathLength);
    // The query string comes in extra info, so it is appended to the path; an empty path becomes
    // "/".
    caminho.append(partes.lpszExtraInfo, partes.dwExtraInfoLength);
    if (caminho.empty()) caminho = L"/";

    // Each step gets the whole remaining time, so no single step can run past the deadline on its
    // own.
    const int ms = restante(fim);
    ::WinHttpSetTimeouts(sessao_.h, ms, ms, ms, ms);
    Alca conexao;
    conexao.h = ::WinHttpConnect(sessao_.h, host.c_str(), partes.nPort, 0);
    if (conexao.h == nullptr) return sem_resposta(descrever(::GetLastError()));
    Alca pedido;
    pedido.h = ::WinHttpOpenRequest(conexao.h, metodo, caminho.c_str(), nullptr, WINHTTP_NO_REFERER,
                                    WINHTTP_DEFAULT_ACCEPT_TYPES, seguro ? WINHTTP_FLAG_SECURE : 0);
    if (pedido.h == nullptr) return sem_resposta(descrever(::GetLastError()));

    DWORD maximo = MAXIMO_REDIRECIONAMENTOS;
    ::WinHttpSetOption(pedido.h, WINHTTP_OPTION_MAX_HTTP_AUTOMATIC_REDIRECTS, &maximo,
                       sizeof maximo);
    // https never falls back to http on a redirect; tests alone allow both.
    DWORD politica = opcoes_.so_https ? WINHTTP_OPTION_REDIRECT_POLICY_DISALLOW_HTTPS_TO_HTTP
                                      : WINHTTP_OPTION_REDIRECT_POLICY_ALWAYS;
    ::WinHttpSetOption(pedido.h, WINHTTP_OPTION_REDIRECT_POLICY, &politica, sizeof politica);

    std::wstring linhas;
    // Each header ends in CRLF. ADD|REPLACE replaces a header of the same name rather than
    // duplicating it.
    for (const auto& c : cabecalhos) linhas += utf16_de_utf8(c.nome + ": " + c.valor) + L"\r\n";
    if (!linhas.empty() &&
        !::WinHttpAddRequestHeaders(pedido.h, linhas.c_str(), static_cast<DWORD>(linhas.size()),
                                    WINHTTP_ADDREQ_FLAG_ADD | WINHTTP_ADDREQ_FLAG_REPLACE)) {
      return sem_resposta(descrever(::GetLastError()));
    }

    ::WinHttpSetTimeouts(pedido.h, ms, ms, ms, ms);
    // The wait for the answer's headers has a limit of its own (90 s unless told).
    DWORD espera_cabecalhos = static_cast<DWORD>(ms);
    ::WinHttpSetOption(pedido.h, WINHTTP_OPTION_RECEIVE_RESPONSE_TIMEOUT, &espera_cabecalhos,
                       sizeof espera_cabecalhos);
    // Declared after `pedido`, so it is destroyed first: its thread is joined before the request's
    // Alca closes the handle.
    Vigia vigia(pedido, fim);
    auto terminar = [&vigia] { return vigia.encerrar(); };
    const void* dados = corpo ? corpo->data() : WINHTTP_NO_REQUEST_DATA;
    const DWORD tamanho = corpo ? static_cast<DWORD>(corpo->size()) : 0;
    // The same size is passed as the optional data and the total length: the whole body goes in
    // this one call.
    if (!::WinHttpSendRequest(pedido.h, WINHTTP_NO_ADDITIONAL_HEADERS, 0, const_cast<void*>(dados),
                              tamanho, tamanho, 0) ||
        !::WinHttpReceiveResponse(pedido.h, nullptr)) {
      const DWORD codigo = ::GetLastError();
      // Checked first: if the watcher closed the request, the error code comes from that closed
      // handle, so the failure is reported as a timeout.
      if (terminar()) return sem_resposta(descrever(ERROR_WINHTTP_TIMEOUT));
      // An answer whose status came but which then broke off (a redirect without a target
      // among them) is a body cut short; a redirect that could not be followed got no answer.
      DWORD status = 0;
      DWORD tamanho_status = sizeof status;
      DWORD bytes_destino = 0;
      const bool com_status =
          ::WinHttpQueryHeaders(pedido.h, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                                WINHTTP_HEADER_NAME_BY_INDEX, &status, &tamanho_status,
                                WINHTTP_NO_HEADER_INDEX) != 0 &&
          status > 0;
      ::WinHttpQueryHeaders(pedido.h, WINHTTP_QUERY_LOCATION, WINHTTP_HEADER_NAME_BY_INDEX,
                            WINHTTP_NO_OUTPUT_BUFFER, &bytes_destino, WINHTTP_NO_HEADER_INDEX);
      // With no output buffer, the Location query only reports the size it needs, which stays 0
      // when there is no Location. E.g. a 302 with a Location counts as a redirect being followed,
      // and one without it does not.
      const bool seguindo = status >= 300 && status < 400 && bytes_destino > 0;
      // A redirect WinHTTP refused to follow is always envio, even when a status came.
      if (com_status && !seguindo && codigo != ERROR_WINHTTP_REDIRECT_FAILED) {
        return ErroHttp{FalhaHttp::corpo, descrever(codigo)};
      }
      return sem_resposta(descrever(codigo));
    }

    RespostaHttp resposta;
    DWORD status = 0;
    DWORD tamanho_status = sizeof status;
    ::WinHttpQueryHeaders(pedido.h, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                          WINHTTP_HEADER_NAME_BY_INDEX, &status, &tamanho_status,
                          WINHTTP_NO_HEADER_INDEX);
    resposta.status = static_cast<long>(status);
    DWORD bytes_tipo = 0;
    ::WinHttpQueryHeaders(pedido.h, WINHTTP_QUERY_CONTENT_TYPE, WINHTTP_HEADER_NAME_BY_INDEX,
                          WINHTTP_NO_OUTPUT_BUFFER, &bytes_tipo, WINHTTP_NO_HEADER_INDEX);
    if (bytes_tipo > 0) {
      std::wstring tipo(bytes_tipo / sizeof(wchar_t), L'\0');
      if (::WinHttpQueryHeaders(pedido.h, WINHTTP_QUERY_CONTENT_TYPE, WINHTTP_HEADER_NAME_BY_INDEX,
                                tipo.data(), &bytes_tipo, WINHTTP_NO_HEADER_INDEX)) {
        tipo.resize(bytes_tipo / sizeof(wchar_t));
        resposta.tipo_conteudo = utf8_de_utf16(tipo);
      }
    }

    // The body, within the whole time, the size limit and the slowest pace allowed.
    auto corpo_falhou = [](std::string descricao) {
      return ErroHttp{FalhaHttp::corpo, std::move(descricao)};
    };
    auto inicio_janela = Relogio::now();
    std::size_t bytes_na_janela = 0;
    char bloco[16384];
    // The length the server announced, when it did: an answer closed before it is cut short.
    DWORD anunciado = 0;
    DWORD tamanho_anunciado = sizeof anunciado;
    // False when no Content-Length came, as with a chunked body, and then the completeness check
    // at the end is skipped.
    const bool com_tamanho =
        ::WinHttpQueryHeaders(pedido.h, WINHTTP_QUERY_CONTENT_LENGTH | WINHTTP_QUERY_FLAG_NUMBER,
                              WINHTTP_HEADER_NAME_BY_INDEX, &anunciado, &tamanho_anunciado,
                              WINHTTP_NO_HEADER_INDEX) != 0;
    for (;;) {
      // Each read may wait only for what is left before the deadline.
      int espera = restante(fim);
      ::WinHttpSetOption(pedido.h, WINHTTP_OPTION_RECEIVE_TIMEOUT, &espera, sizeof espera);
      DWORD lidos = 0;
      if (!::WinHttpReadData(pedido.h, bloco, sizeof bloco, &lidos)) {
        const DWORD codigo = ::GetLastError();
        // If the watcher fired, the read failed because the handle was closed, so a timeout is
        // reported.
        return corpo_falhou(descrever(terminar() ? ERROR_WINHTTP_TIMEOUT : codigo));
      }
      if (lidos == 0) break;
      // Checked before appending. E.g. with a 4096 limit, 4000 bytes held and a 200-byte block,
      // the answer is refused.
      if (resposta.corpo.size() + lidos > opcoes_.limite_corpo) {
        return corpo_falhou("resposta grande demais");
      }
      resposta.corpo.append(bloco, lidos);
      if (opcoes_.bytes_por_segundo_minimo > 0) {
        bytes_na_janela += lidos;
        auto agora = Relogio::now();
        // The pace is judged over windows of at least tempo_lento, and only after a read returns.
        // E.g. a minimum of 1000 B/s and a 31 s window need 31000 bytes; 20000 fails. Whole
        // seconds are used, so fractions are dropped.
        if (agora - inicio_janela >= opcoes_.tempo_lento) {
          auto segundos = std::chrono::duration_cast<std::chrono::seconds>(agora - inicio_janela);
          if (bytes_na_janela <
              static_cast<std::size_t>(opcoes_.bytes_por_segundo_minimo) * segundos.count()) {
            return corpo_falhou("download lento demais");
          }
          inicio_janela = agora;
          bytes_na_janela = 0;
        }
      }
    }
    // Also stops and joins the watcher. If it fired while the last reads were ending, the answer
    // is treated as timed out.
    if (terminar()) return corpo_falhou(descrever(ERROR_WINHTTP_TIMEOUT));
    // E.g. 100 bytes announced but the connection ended after 10: the end of data alone does not
    // show that the body was cut.
    if (com_tamanho && resposta.corpo.size() < anunciado) {
      return corpo_falhou("resposta incompleta do servidor");
    }
    return resposta;
  }

  Alca sessao_;
  OpcoesHttp opcoes_;
};

}  // namespace

// The session belongs to the returned client, whose Alca closes it. An empty agente passes null,
// so WinHTTP sends no User-Agent.
std::unique_ptr<ClienteHttp> criar_cliente_http(const OpcoesHttp& opcoes, std::string& erro) {
  const std::wstring agente = utf16_de_utf8(opcoes.agente);
  // The system's proxy settings (automatic ones included); older systems read the fixed ones.
  HINTERNET sessao =
      ::WinHttpOpen(agente.empty() ? nullptr : agente.c_str(), WINHTTP_ACCESS_TYPE_AUTOMATIC_PROXY,
                    WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0);
  // When the automatic-proxy session cannot be opened, a session with the fixed proxy settings is
  // tried instead.
  if (sessao == nullptr) {
    sessao =
        ::WinHttpOpen(agente.empty() ? nullptr : agente.c_str(), WINHTTP_ACCESS_TYPE_DEFAULT_PROXY,
                      WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0);
  }
  if (sessao == nullptr) {
    erro = "não consegui criar o cliente HTTP: " + descrever(::GetLastError());
    return nullptr;
  }
  return std::make_unique<ClienteWinHttp>(sessao, opcoes);
}

}  // namespace vuro
