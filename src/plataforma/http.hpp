#pragma once
// The HTTP client of the update commands, behind a narrow interface so that tests can point the
// same code at a server of their own. The real one is libcurl: TLS, the system's proxy settings
// (the usual proxy environment variables), a total time-out per request.
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace vuro {

struct CabecalhoHttp {
  std::string nome;
  std::string valor;
};

// An answer that came whole, whatever its status.
struct RespostaHttp {
  long status = 0;
  std::string tipo_conteudo;  // the Content-Type header, empty when absent
  std::string corpo;
};

enum class FalhaHttp {
  envio,  // no answer came: name lookup, connection, TLS, time-out before the status line
  corpo,  // an answer began but its body did not arrive whole (time-out, cut, too large)
};

struct ErroHttp {
  FalhaHttp tipo;
  std::string descricao;
};

using ResultadoHttp = std::variant<RespostaHttp, ErroHttp>;

class ClienteHttp {
 public:
  virtual ~ClienteHttp() = default;
  virtual ResultadoHttp get(const std::string& url,
                            std::span<const CabecalhoHttp> cabecalhos = {}) = 0;
  virtual ResultadoHttp post(const std::string& url, std::span<const CabecalhoHttp> cabecalhos,
                             std::string_view corpo) = 0;
};

struct OpcoesHttp {
  // Whole request, from name lookup to the body's last byte.
  std::chrono::milliseconds tempo_limite{6000};
  // Bodies beyond this are refused as incomplete: a misbehaving server cannot fill the memory.
  std::size_t limite_corpo = std::size_t{8} << 20;
  // An answer slower than this many bytes per second for `tempo_lento` is given up (0: off).
  long bytes_por_segundo_minimo = 0;
  std::chrono::seconds tempo_lento{30};
  std::string agente;  // User-Agent; empty sends none
  // Only https, redirects included. Tests alone turn it off, to reach their server on 127.0.0.1.
  bool so_https = true;
};

// The client, or nothing with `erro` holding the reason when it cannot be built.
std::unique_ptr<ClienteHttp> criar_cliente_http(const OpcoesHttp& opcoes, std::string& erro);

// How a command gets its client: the real one, or a test's.
using FabricaHttp = std::function<std::unique_ptr<ClienteHttp>(std::string& erro)>;

// A status from 200 to 299.
inline bool status_de_sucesso(long status) {
  return status >= 200 && status <= 299;
}

}  // namespace vuro
