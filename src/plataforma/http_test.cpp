/*
 * Runs the HTTP client against a local test server over plain http. The tests check the status,
 * type and body of any answer, the method, headers and body sent on a post, the split of failures
 * into envio and corpo, and that https-only refuses http before it connects.
 */
#include "plataforma/http.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

#include "servidor_http.hpp"

namespace vuro {
namespace {

using namespace std::chrono_literals;
using teste::resposta_http;
using teste::ServidorHttp;

// so_https is off because the test server speaks plain http. EXPECT rather than ASSERT, since
// gtest's ASSERT macros only work in functions returning void.
std::unique_ptr<ClienteHttp> cliente_local(std::chrono::milliseconds tempo = 2000ms,
                                           std::size_t limite = 1 << 20) {
  OpcoesHttp opcoes;
  opcoes.tempo_limite = tempo;
  opcoes.limite_corpo = limite;
  opcoes.so_https = false;
  std::string erro;
  auto cliente = criar_cliente_http(opcoes, erro);
  EXPECT_NE(cliente, nullptr) << erro;
  return cliente;
}

TEST(ClienteHttp, GetRecebeStatusTipoECorpoDeQualquerStatus) {
  ServidorHttp servidor([](const teste::PedidoHttp& p) {
    return p.caminho == "/a" ? resposta_http(200, "{\"x\":1}", "application/json; charset=utf-8")
                             : resposta_http(404, "nada", "");
  });
  auto cliente = cliente_local();
  auto r = cliente->get(servidor.base() + "/a");
  ASSERT_TRUE(std::holds_alternative<RespostaHttp>(r));
  EXPECT_EQ(std::get<RespostaHttp>(r).status, 200);
  EXPECT_EQ(std::get<RespostaHttp>(r).tipo_conteudo, "application/json; charset=utf-8");
  EXPECT_EQ(std::get<RespostaHttp>(r).corpo, "{\"x\":1}");

  // A second request on the same client also checks that the reused handle carries nothing over
  // from the first.
  auto r2 = cliente->get(servidor.base() + "/b");
  ASSERT_TRUE(std::holds_alternative<RespostaHttp>(r2));
  EXPECT_EQ(std::get<RespostaHttp>(r2).status, 404);
  EXPECT_EQ(std::get<RespostaHttp>(r2).tipo_conteudo, "");
  EXPECT_EQ(std::get<RespostaHttp>(r2).corpo, "nada");
  // A plain GET carries no headers of the program's own.
  auto pedidos = servidor.pedidos();
  ASSERT_EQ(pedidos.size(), 2u);
  EXPECT_EQ(pedidos[0].metodo, "GET");
  // No User-Agent is sent, since the options leave agente empty.
  EXPECT_EQ(pedidos[0].cabecalhos.count("user-agent"), 0u);
}

TEST(ClienteHttp, PostLevaCabecalhoECorpo) {
  ServidorHttp servidor([](const teste::PedidoHttp&) { return resposta_http(201, "{}"); });
  auto cliente = cliente_local();
  CabecalhoHttp tipo{"Content-Type", "application/json"};
  // {&tipo, 1} is a span over the single header.
  auto r = cliente->post(servidor.base() + "/instalacao", {&tipo, 1}, "{\"de\":\"1\"}");
  ASSERT_TRUE(std::holds_alternative<RespostaHttp>(r));
  EXPECT_EQ(std::get<RespostaHttp>(r).status, 201);
  auto pedidos = servidor.pedidos();
  ASSERT_EQ(pedidos.size(), 1u);
  EXPECT_EQ(pedidos[0].metodo, "POST");
  EXPECT_EQ(pedidos[0].caminho, "/instalacao");
  EXPECT_EQ(pedidos[0].cabecalhos["content-type"], "application/json");
  EXPECT_EQ(pedidos[0].corpo, "{\"de\":\"1\"}");
}

TEST(ClienteHttp, FalhasSeparamEnvioDeCorpo) {
  // The slow answer comes only once the client has given up on it.
  std::promise<void> soltar;
  std::shared_future<void> solto = soltar.get_future().share();
  // The handler waits on the shared future, so /lento answers only once the test releases it.
  ServidorHttp servidor([solto](const teste::PedidoHttp& p) -> std::string {
    if (p.caminho == "/lento") {
      solto.wait();
      return resposta_http(200, "{}");
    }
    if (p.caminho == "/cortado") {
      // 100 bytes are announced but only 10 are sent before the connection closes: a status came,
      // then the body broke off.
      return "HTTP/1.1 200 OK\r\nContent-Length: 100\r\nConnection: close\r\n\r\n0123456789";
    }
    if (p.caminho == "/volta") {
      // Redirects to itself until the limit of 10 redirects is passed.
      return "HTTP/1.1 302 X\r\nLocation: /volta\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    }
    if (p.caminho == "/fechada") {
      // Redirects to a port that refuses connections, so the target cannot be reached.
      return "HTTP/1.1 302 X\r\nLocation: http://127.0.0.1:" +
             std::to_string(teste::porta_fechada()) +
             "/x\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    }
    if (p.caminho == "/redireciona-cortado") {
      // A 302 with no Location is not followed, so it counts as an answer that was cut.
      return "HTTP/1.1 302 X\r\nContent-Length: 100\r\nConnection: close\r\n\r\n0123456789";
    }
    // Any other path, /grande among them, returns 5000 bytes, over the 4096 limit set below.
    return resposta_http(200, std::string(5000, 'x'));
  });
  // An hour-long time-out means only a cut body or the size limit can end these requests.
  auto cliente = cliente_local(std::chrono::hours(1), 4096);

  auto cortado = cliente->get(servidor.base() + "/cortado");
  ASSERT_TRUE(std::holds_alternative<ErroHttp>(cortado));
  EXPECT_EQ(std::get<ErroHttp>(cortado).tipo, FalhaHttp::corpo);

  auto grande = cliente->get(servidor.base() + "/grande");
  ASSERT_TRUE(std::holds_alternative<ErroHttp>(grande));
  EXPECT_EQ(std::get<ErroHttp>(grande).tipo, FalhaHttp::corpo);

  // A redirect that cannot be followed is a request that got no answer; a redirect answer
  // without a target is the answer itself, cut short.
  for (const char* caminho : {"/volta", "/fechada"}) {
    auto r = cliente->get(servidor.base() + caminho);
    ASSERT_TRUE(std::holds_alternative<ErroHttp>(r)) << caminho;
    EXPECT_EQ(std::get<ErroHttp>(r).tipo, FalhaHttp::envio) << caminho;
  }
  auto redireciona_cortado = cliente->get(servidor.base() + "/redireciona-cortado");
  ASSERT_TRUE(std::holds_alternative<ErroHttp>(redireciona_cortado));
  EXPECT_EQ(std::get<ErroHttp>(redireciona_cortado).tipo, FalhaHttp::corpo);

  // No redirect and no status line here, just a refused connection.
  auto recusado =
      cliente->get("http://127.0.0.1:" + std::to_string(teste::porta_fechada()) + "/base.json");
  ASSERT_TRUE(std::holds_alternative<ErroHttp>(recusado));
  EXPECT_EQ(std::get<ErroHttp>(recusado).tipo, FalhaHttp::envio);
  // In the page's words, not the library's.
  EXPECT_EQ(std::get<ErroHttp>(recusado).descricao, "não consegui conectar ao servidor");

  // Last: the server answers one connection at a time.
  auto lento = cliente_local(300ms, 4096)->get(servidor.base() + "/lento");
  // Releases the handler so the server can finish that connection and shut down.
  soltar.set_value();
  ASSERT_TRUE(std::holds_alternative<ErroHttp>(lento));
  EXPECT_EQ(std::get<ErroHttp>(lento).tipo, FalhaHttp::envio);
  EXPECT_EQ(std::get<ErroHttp>(lento).descricao, "tempo esgotado");
}

TEST(ClienteHttp, SoHttpsRecusaEnderecoSemTls) {
  ServidorHttp servidor([](const teste::PedidoHttp&) { return resposta_http(200, "{}"); });
  std::string erro;
  // Default options keep so_https on, so the http address is refused before any connection and the
  // server records no request.
  auto cliente = criar_cliente_http(OpcoesHttp{}, erro);
  ASSERT_NE(cliente, nullptr) << erro;
  auto r = cliente->get(servidor.base() + "/base.json");
  ASSERT_TRUE(std::holds_alternative<ErroHttp>(r));
  EXPECT_EQ(std::get<ErroHttp>(r).tipo, FalhaHttp::envio);
  EXPECT_TRUE(servidor.pedidos().empty());
}

}  // namespace
}  // namespace vuro
