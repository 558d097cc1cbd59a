#pragma once
// A tiny HTTP/1.1 server on 127.0.0.1 for tests: one thread, one connection at a time, each
// answered by the test's function with the raw bytes to send (so a test can also cut a body
// short or stay silent). Every request is kept for the test to look at.
#ifndef _WIN32
#include <fcntl.h>
#endif

#include <asio/connect.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/write.hpp>
#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "ambiente_temporario.hpp"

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
    auto antes = ler_variavel(nome);
    definir_variavel(nome, antes && !antes->empty() ? *antes + ",127.0.0.1" : "127.0.0.1");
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

using Tcp = asio::ip::tcp;

inline asio::io_context& contexto_de_rede() {
  static asio::io_context contexto;
  return contexto;
}

inline Tcp::endpoint local(unsigned short porta = 0) {
  return Tcp::endpoint(asio::ip::address_v4::loopback(), porta);
}

// A port on 127.0.0.1 where nothing listens: connecting to it is refused.
inline int porta_fechada() {
  Tcp::acceptor aceitador(contexto_de_rede(), local());
  return aceitador.local_endpoint().port();
}

class ServidorHttp {
 public:
  using Tratador = std::function<std::string(const PedidoHttp&)>;

  explicit ServidorHttp(Tratador tratador)
      : tratador_(std::move(tratador)), escuta_(contexto_de_rede()) {
    asio::error_code erro;
    escuta_.open(Tcp::v4(), erro);
    if (!erro) escuta_.bind(local(), erro);
    if (!erro) escuta_.listen(16, erro);
    if (erro) throw std::runtime_error("servidor de teste não abriu: " + erro.message());
    sem_heranca(escuta_.native_handle());
    porta_ = escuta_.local_endpoint().port();
    linha_ = std::thread([this] { servir(); });
  }

  ~ServidorHttp() {
    parar_ = true;
    // A connection of its own wakes the accept.
    asio::error_code ignorado;
    Tcp::socket despertador(contexto_de_rede());
    despertador.connect(local(static_cast<unsigned short>(porta_)), ignorado);
    linha_.join();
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
      Tcp::socket conexao(contexto_de_rede());
      asio::error_code erro;
      escuta_.accept(conexao, erro);
      if (erro || parar_) break;
      sem_heranca(conexao.native_handle());
      limitar_espera(conexao);
      PedidoHttp pedido;
      if (ler_pedido(conexao, pedido)) {
        {
          std::lock_guard trava(mutex_);
          pedidos_.push_back(pedido);
        }
        std::string saida = tratador_(pedido);
        asio::write(conexao, asio::buffer(saida), erro);
      }
      conexao.shutdown(Tcp::socket::shutdown_both, erro);
      conexao.close(erro);
    }
  }

  // Programs that the tests start do not inherit the server's sockets (on Windows the program
  // starts its children without handing any handle down).
  static void sem_heranca([[maybe_unused]] Tcp::socket::native_handle_type alca) {
#ifndef _WIN32
    ::fcntl(alca, F_SETFD, FD_CLOEXEC);
#endif
  }

  // A client that never finishes its request does not hold the server for long.
  static void limitar_espera(Tcp::socket& conexao) {
#ifdef _WIN32
    DWORD espera = 3000;
    ::setsockopt(conexao.native_handle(), SOL_SOCKET, SO_RCVTIMEO,
                 reinterpret_cast<const char*>(&espera), sizeof espera);
#else
    timeval espera{3, 0};
    ::setsockopt(conexao.native_handle(), SOL_SOCKET, SO_RCVTIMEO, &espera, sizeof espera);
#endif
  }

  // Some bytes of the connection; 0 at its end, on an error or after the wait.
  static std::size_t receber(Tcp::socket& conexao, char* bloco, std::size_t tamanho) {
    asio::error_code erro;
    std::size_t n = conexao.read_some(asio::buffer(bloco, tamanho), erro);
    return erro ? 0 : n;
  }

  static bool ler_pedido(Tcp::socket& conexao, PedidoHttp& pedido) {
    std::string dados;
    char bloco[4096];
    std::size_t fim = std::string::npos;
    while ((fim = dados.find("\r\n\r\n")) == std::string::npos) {
      std::size_t n = receber(conexao, bloco, sizeof bloco);
      if (n == 0 || dados.size() > (1 << 20)) return false;
      dados.append(bloco, n);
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
      std::size_t n = receber(conexao, bloco, sizeof bloco);
      if (n == 0) return false;
      pedido.corpo.append(bloco, n);
    }
    return true;
  }

  Tratador tratador_;
  Tcp::acceptor escuta_;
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
