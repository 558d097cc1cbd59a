#pragma once
// A tiny HTTP/1.1 server on 127.0.0.1 for tests: one thread, one connection at a time, each
// answered by the test's function with the raw bytes to send (so a test can also cut a body
// short or stay silent). Every request is kept for the test to look at.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace vuro::teste {

struct PedidoHttp {
  std::string metodo;
  std::string caminho;
  std::map<std::string, std::string> cabecalhos;  // names in lower case
  std::string corpo;
};

// The test servers are reached directly even where the environment names a proxy.
inline const bool SEM_PROXY_LOCAL = [] {
  for (const char* nome : {"no_proxy", "NO_PROXY"}) {
    const char* antes = ::getenv(nome);
    std::string valor = antes != nullptr && *antes != '\0' ? std::string(antes) + ",127.0.0.1"
                                                           : std::string("127.0.0.1");
    ::setenv(nome, valor.c_str(), 1);
  }
  return true;
}();

// A whole answer with Content-Length and the connection closed after it.
inline std::string resposta_http(int status, std::string_view corpo,
                                 std::string_view tipo = "application/json") {
  std::string r = "HTTP/1.1 " + std::to_string(status) + " X\r\n";
  if (!tipo.empty()) r += "Content-Type: " + std::string(tipo) + "\r\n";
  r += "Content-Length: " + std::to_string(corpo.size()) + "\r\nConnection: close\r\n\r\n";
  r += corpo;
  return r;
}

// A port on 127.0.0.1 where nothing listens: connecting to it is refused.
inline int porta_fechada() {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in endereco{};
  endereco.sin_family = AF_INET;
  endereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t tamanho = sizeof endereco;
  ::bind(fd, reinterpret_cast<sockaddr*>(&endereco), sizeof endereco);
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&endereco), &tamanho);
  ::close(fd);
  return ntohs(endereco.sin_port);
}

class ServidorHttp {
 public:
  using Tratador = std::function<std::string(const PedidoHttp&)>;

  explicit ServidorHttp(Tratador tratador) : tratador_(std::move(tratador)) {
    escuta_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in endereco{};
    endereco.sin_family = AF_INET;
    endereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t tamanho = sizeof endereco;
    if (escuta_ < 0 || ::bind(escuta_, reinterpret_cast<sockaddr*>(&endereco), sizeof endereco) ||
        ::listen(escuta_, 16) ||
        ::getsockname(escuta_, reinterpret_cast<sockaddr*>(&endereco), &tamanho)) {
      throw std::runtime_error("servidor de teste não abriu");
    }
    porta_ = ntohs(endereco.sin_port);
    linha_ = std::thread([this] { servir(); });
  }

  ~ServidorHttp() {
    parar_ = true;
    ::shutdown(escuta_, SHUT_RDWR);  // wakes the accept
    linha_.join();
    ::close(escuta_);
  }

  ServidorHttp(const ServidorHttp&) = delete;
  ServidorHttp& operator=(const ServidorHttp&) = delete;

  std::string base() const { return "http://127.0.0.1:" + std::to_string(porta_); }

  std::vector<PedidoHttp> pedidos() const {
    std::lock_guard trava(mutex_);
    return pedidos_;
  }

 private:
  void servir() {
    while (!parar_) {
      int conexao = ::accept4(escuta_, nullptr, nullptr, SOCK_CLOEXEC);
      if (conexao < 0) break;
      timeval espera{3, 0};
      ::setsockopt(conexao, SOL_SOCKET, SO_RCVTIMEO, &espera, sizeof espera);
      PedidoHttp pedido;
      if (ler_pedido(conexao, pedido)) {
        {
          std::lock_guard trava(mutex_);
          pedidos_.push_back(pedido);
        }
        std::string saida = tratador_(pedido);
        std::string_view resto = saida;
        while (!resto.empty()) {
          ssize_t n = ::send(conexao, resto.data(), resto.size(), MSG_NOSIGNAL);
          if (n <= 0) break;
          resto.remove_prefix(static_cast<std::size_t>(n));
        }
      }
      ::close(conexao);
    }
  }

  static bool ler_pedido(int conexao, PedidoHttp& pedido) {
    std::string dados;
    char bloco[4096];
    std::size_t fim = std::string::npos;
    while ((fim = dados.find("\r\n\r\n")) == std::string::npos) {
      ssize_t n = ::recv(conexao, bloco, sizeof bloco, 0);
      if (n <= 0 || dados.size() > (1 << 20)) return false;
      dados.append(bloco, static_cast<std::size_t>(n));
    }
    std::string_view cabeca = std::string_view(dados).substr(0, fim);
    std::size_t quebra = cabeca.find("\r\n");
    std::string_view primeira = cabeca.substr(0, quebra);
    std::size_t e1 = primeira.find(' ');
    std::size_t e2 = primeira.find(' ', e1 + 1);
    pedido.metodo = std::string(primeira.substr(0, e1));
    pedido.caminho = std::string(primeira.substr(e1 + 1, e2 - e1 - 1));
    while (quebra != std::string_view::npos) {
      std::size_t proxima = cabeca.find("\r\n", quebra + 2);
      std::string_view linha = cabeca.substr(quebra + 2, proxima - quebra - 2);
      std::size_t dois_pontos = linha.find(':');
      if (dois_pontos != std::string_view::npos) {
        std::string nome(linha.substr(0, dois_pontos));
        for (char& c : nome) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        std::string_view valor = linha.substr(dois_pontos + 1);
        while (!valor.empty() && valor.front() == ' ') valor.remove_prefix(1);
        pedido.cabecalhos[nome] = std::string(valor);
      }
      quebra = proxima;
    }
    pedido.corpo = dados.substr(fim + 4);
    std::size_t esperado = 0;
    if (auto it = pedido.cabecalhos.find("content-length"); it != pedido.cabecalhos.end()) {
      esperado = std::stoul(it->second);
    }
    while (pedido.corpo.size() < esperado) {
      ssize_t n = ::recv(conexao, bloco, sizeof bloco, 0);
      if (n <= 0) return false;
      pedido.corpo.append(bloco, static_cast<std::size_t>(n));
    }
    return true;
  }

  Tratador tratador_;
  int escuta_ = -1;
  int porta_ = 0;
  std::atomic<bool> parar_{false};
  mutable std::mutex mutex_;
  std::vector<PedidoHttp> pedidos_;
  std::thread linha_;
};

}  // namespace vuro::teste

namespace vuro::teste {

// A server answering each path with fixed bytes, and 404 for any other path. Set `respostas`
// before the first request.
struct ServidorRotas {
  std::map<std::string, std::string> respostas;
  ServidorHttp servidor{[this](const PedidoHttp& p) {
    auto it = respostas.find(p.caminho);
    return it != respostas.end() ? it->second : resposta_http(404, "", "");
  }};

  std::string base() const { return servidor.base(); }
  std::vector<PedidoHttp> pedidos() const { return servidor.pedidos(); }
  // The paths asked for, in order.
  std::vector<std::string> caminhos() const {
    std::vector<std::string> r;
    for (const auto& p : servidor.pedidos()) r.push_back(p.caminho);
    return r;
  }
};

}  // namespace vuro::teste
