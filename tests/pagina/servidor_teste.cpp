// Test server: the embedded page with the same security policy, and the page's bridge carried
// over HTTP on 127.0.0.1 to the same dispatcher, so a headless browser can drive the page.
//   servidor-teste [porta]   prints "porta N" once listening; ends when its stdin closes.
// Routes: GET /__vuro/ponte.js (the bridge, loaded by the page before its own script),
// POST /__vuro/mensagem (a call or a dialog request), GET /__vuro/entregas?desde=N (long poll
// on the ordered stream of answers and events), GET /__teste/estado (for the tests: every call
// received, in order, and the last zoom applied), POST /__vuro/teste/dialogo (the JSON the next
// file dialog answers: a path or null), POST /__vuro/teste/atrasar (how long the next answers
// of a command wait), GET anything else (the embedded files, a Range answered with that one
// piece).
// VURO_DIALOGO_ARQUIVO, when set, is the path the file dialog answers when no answer is queued
// (else the user cancels).
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <charconv>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <iostream>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "main/atendimento.hpp"
#include "main/execucao.hpp"
#include "main/pagina.hpp"
#include "plataforma/memoria.hpp"
#include "plataforma/ponte.hpp"

namespace vuro {
namespace {

// The ordered stream of everything the program sends the page.
class Entregas {
 public:
  void enviar(Json mensagem) {
    {
      std::lock_guard trava(mutex_);
      mensagens_.push_back(std::move(mensagem));
    }
    sinal_.notify_all();
  }
  // The messages after the first `desde`, waiting a while for one when there are none.
  Json desde(std::size_t desde) {
    std::unique_lock trava(mutex_);
    sinal_.wait_for(trava, std::chrono::seconds(20), [&] { return mensagens_.size() > desde; });
    Json resposta = {{"seq", mensagens_.size()}, {"mensagens", Json::array()}};
    for (std::size_t i = desde; i < mensagens_.size(); ++i)
      resposta["mensagens"].push_back(mensagens_[i]);
    return resposta;
  }

 private:
  std::mutex mutex_;
  std::condition_variable sinal_;
  std::vector<Json> mensagens_;
};

Entregas entregas;
// Inline commands run one at a time, as on the window's event-loop thread.
std::mutex laco_principal;

// What the page asked for, for the tests to read.
std::mutex mutex_estado;
Json chamadas = Json::array();
Json zoom = 1.0;

Json estado_para_testes() {
  std::lock_guard trava(mutex_estado);
  return Json{{"chamadas", chamadas}, {"zoom", zoom}};
}

class AnfitriaoHttp : public Anfitriao {
 public:
  bool definir_zoom(double fator) override {
    std::lock_guard trava(mutex_estado);
    zoom = fator;
    return true;
  }
  void emitir(std::string_view evento, const Json& carga) override {
    entregas.enviar(Json{{"t", "evento"}, {"nome", std::string(evento)}, {"carga", carga}});
  }
};

// What the file dialog answers next, queued by the test through POST /__vuro/teste/dialogo.
std::mutex mutex_escolhas;
std::deque<Json> escolhas;

void enfileirar_escolha(const std::string& corpo) {
  Json escolha = Json::parse(corpo, nullptr, false);
  if (escolha.is_discarded()) return;
  std::lock_guard trava(mutex_escolhas);
  escolhas.push_back(std::move(escolha));
}

Json proxima_escolha() {
  std::lock_guard trava(mutex_escolhas);
  if (escolhas.empty()) {
    const char* escolhido = std::getenv("VURO_DIALOGO_ARQUIVO");
    return escolhido != nullptr ? Json(std::string(escolhido)) : Json(nullptr);
  }
  Json escolha = std::move(escolhas.front());
  escolhas.pop_front();
  return escolha;
}

// How long the next answers of a command wait, queued by the test through POST
// /__vuro/teste/atrasar {"nome": …, "ms": [...]}: a slow analysis, or answers out of order.
std::mutex mutex_atrasos;
std::map<std::string, std::deque<int>> atrasos;

void enfileirar_atrasos(const std::string& corpo) {
  Json pedido = Json::parse(corpo, nullptr, false);
  if (!pedido.is_object() || !pedido.value("nome", Json()).is_string() ||
      !pedido.value("ms", Json()).is_array())
    return;
  std::lock_guard trava(mutex_atrasos);
  for (const Json& ms : pedido["ms"])
    if (ms.is_number_integer()) atrasos[pedido["nome"].get<std::string>()].push_back(ms.get<int>());
}

int proximo_atraso(const std::string& nome) {
  std::lock_guard trava(mutex_atrasos);
  auto it = atrasos.find(nome);
  if (it == atrasos.end() || it->second.empty()) return 0;
  const int ms = it->second.front();
  it->second.pop_front();
  return ms;
}

void responder(std::int64_t id, bool ok, const std::string& valor_json) {
  entregas.enviar(Json{{"t", "resposta"}, {"id", id}, {"ok", ok}, {"v", Json::parse(valor_json)}});
}

// False when the message's id cannot be read: nobody can be answered (the POST's status says so).
bool receber_mensagem(const std::string& corpo) {
  MensagemDaPonte mensagem = ler_mensagem_da_ponte(corpo);
  if (!mensagem.id) return false;
  const std::int64_t id = *mensagem.id;
  if (mensagem.recusa) {
    responder(id, false, Json(*mensagem.recusa).dump());
    return true;
  }
  if (mensagem.tipo == "dialogo") {
    // No native dialog behind a browser: the test's queued answer, else its chosen file, else
    // the user cancels.
    responder(id, true, proxima_escolha().dump());
    return true;
  }
  {
    std::lock_guard trava(mutex_estado);
    chamadas.push_back(Json{{"nome", mensagem.nome}, {"args", mensagem.argumentos}});
  }
  const int atraso = proximo_atraso(mensagem.nome);
  std::lock_guard trava(laco_principal);
  bool conhecido =
      atender_chamada(mensagem.nome, std::move(mensagem.argumentos),
                      std::make_shared<AnfitriaoHttp>(), [id, atraso](bool ok, std::string json) {
                        if (atraso <= 0) return responder(id, ok, json);
                        std::thread([id, atraso, ok, json = std::move(json)] {
                          std::this_thread::sleep_for(std::chrono::milliseconds(atraso));
                          responder(id, ok, json);
                        }).detach();
                      });
  if (!conhecido) responder(id, false, Json(texto_comando_desconhecido(mensagem.nome)).dump());
  return true;
}

struct Pedido {
  std::string metodo;
  std::string caminho;
  std::string corpo;
  std::string faixa;  // the Range header
};

// A count written in decimal with nothing else around it but blanks, or nothing.
std::optional<std::size_t> ler_contagem(std::string_view texto) {
  while (!texto.empty() && (texto.front() == ' ' || texto.front() == '\t')) texto.remove_prefix(1);
  while (!texto.empty() && (texto.back() == ' ' || texto.back() == '\t')) texto.remove_suffix(1);
  std::size_t n = 0;
  const char* fim = texto.data() + texto.size();
  auto [parou, erro] = std::from_chars(texto.data(), fim, n);
  if (texto.empty() || erro != std::errc() || parou != fim) return std::nullopt;
  return n;
}

// A body larger than this is no message of the page.
constexpr std::size_t MAIOR_CORPO = std::size_t{256} << 20;

enum class Leitura { lido, fechado, ilegivel };

Leitura ler_pedido(int fd, Pedido& pedido) {
  std::string dados;
  char bloco[8192];
  std::size_t fim_cabecalho;
  while ((fim_cabecalho = dados.find("\r\n\r\n")) == std::string::npos) {
    ssize_t n = ::recv(fd, bloco, sizeof bloco, 0);
    if (n <= 0 || dados.size() > (1u << 20)) return Leitura::fechado;
    dados.append(bloco, static_cast<std::size_t>(n));
  }
  std::string cabecalho = dados.substr(0, fim_cabecalho);
  auto espaco1 = cabecalho.find(' ');
  auto espaco2 = cabecalho.find(' ', espaco1 + 1);
  if (espaco1 == std::string::npos || espaco2 == std::string::npos) return Leitura::ilegivel;
  pedido.metodo = cabecalho.substr(0, espaco1);
  pedido.caminho = cabecalho.substr(espaco1 + 1, espaco2 - espaco1 - 1);
  std::size_t tamanho = 0;
  for (std::size_t pos = 0; (pos = cabecalho.find("\r\n", pos)) != std::string::npos;) {
    pos += 2;
    std::string linha = cabecalho.substr(pos, cabecalho.find("\r\n", pos) - pos);
    for (auto& c : linha) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (linha.rfind("content-length:", 0) == 0) {
      auto contagem = ler_contagem(std::string_view(linha).substr(15));
      if (!contagem || *contagem > MAIOR_CORPO) return Leitura::ilegivel;
      tamanho = *contagem;
    }
    if (linha.rfind("range:", 0) == 0) pedido.faixa = linha.substr(6);
  }
  pedido.corpo = dados.substr(fim_cabecalho + 4);
  while (pedido.corpo.size() < tamanho) {
    ssize_t n = ::recv(fd, bloco, sizeof bloco, 0);
    if (n <= 0) return Leitura::fechado;
    pedido.corpo.append(bloco, static_cast<std::size_t>(n));
  }
  return Leitura::lido;
}

void enviar_resposta(int fd, int status, const std::string& tipo, const std::string& corpo,
                     const std::string& cabecalhos = {}) {
  std::string texto = "HTTP/1.1 " + std::to_string(status) + (status < 300 ? " OK" : " Erro") +
                      "\r\nContent-Type: " + tipo +
                      "\r\nContent-Length: " + std::to_string(corpo.size()) +
                      "\r\nCache-Control: no-store\r\nConnection: close\r\n" + cabecalhos;
  texto += "\r\n";
  texto += corpo;
  std::size_t enviado = 0;
  while (enviado < texto.size()) {
    ssize_t n = ::send(fd, texto.data() + enviado, texto.size() - enviado, MSG_NOSIGNAL);
    if (n <= 0) return;
    enviado += static_cast<std::size_t>(n);
  }
}

// The value of `nome` in the query of `caminho`, as written.
std::optional<std::string_view> parametro(std::string_view caminho, std::string_view nome) {
  const auto interrogacao = caminho.find('?');
  if (interrogacao == std::string_view::npos) return std::nullopt;
  std::string_view consulta = caminho.substr(interrogacao + 1);
  while (!consulta.empty()) {
    const auto e = consulta.find('&');
    std::string_view par = consulta.substr(0, e);
    if (par.size() > nome.size() && par.starts_with(nome) && par[nome.size()] == '=')
      return par.substr(nome.size() + 1);
    if (e == std::string_view::npos) break;
    consulta.remove_prefix(e + 1);
  }
  return std::nullopt;
}

void atender(int fd) {
  Pedido pedido;
  const Leitura leitura = ler_pedido(fd, pedido);
  if (leitura == Leitura::ilegivel) {
    enviar_resposta(fd, 400, "text/plain", "pedido ilegível");
  } else if (leitura == Leitura::lido) {
    std::string caminho = pedido.caminho.substr(0, pedido.caminho.find('?'));
    if (pedido.metodo == "POST" && caminho == "/__vuro/mensagem") {
      if (receber_mensagem(pedido.corpo)) {
        enviar_resposta(fd, 200, "application/json", "{}");
      } else {
        enviar_resposta(fd, 400, "text/plain", "mensagem sem id legível");
      }
    } else if (pedido.metodo == "POST" && caminho == "/__vuro/teste/atrasar") {
      enfileirar_atrasos(pedido.corpo);
      enviar_resposta(fd, 200, "application/json", "{}");
    } else if (pedido.metodo == "POST" && caminho == "/__vuro/teste/dialogo") {
      enfileirar_escolha(pedido.corpo);
      enviar_resposta(fd, 200, "application/json", "{}");
    } else if (pedido.metodo == "GET" && caminho == "/__vuro/entregas") {
      auto texto = parametro(pedido.caminho, "desde");
      auto desde = texto ? ler_contagem(*texto) : std::optional<std::size_t>(0);
      if (desde) {
        enviar_resposta(fd, 200, "application/json", entregas.desde(*desde).dump());
      } else {
        enviar_resposta(fd, 400, "text/plain", "desde ilegível");
      }
    } else if (pedido.metodo == "GET" && caminho == "/__teste/estado") {
      enviar_resposta(fd, 200, "application/json", estado_para_testes().dump());
    } else if (pedido.metodo == "GET" && caminho == "/__vuro/ponte.js") {
      enviar_resposta(fd, 200, "text/javascript; charset=utf-8", script_da_ponte_http());
    } else if (pedido.metodo == "GET") {
      auto servido = servir_recurso(pedido.caminho, "<script src=\"/__vuro/ponte.js\"></script>",
                                    pedido.faixa);
      std::string cabecalhos =
          "Content-Security-Policy: " + servido.politica + "\r\nAccept-Ranges: bytes\r\n";
      if (!servido.faixa.empty()) cabecalhos += "Content-Range: " + servido.faixa + "\r\n";
      enviar_resposta(fd, servido.status, servido.tipo, servido.corpo, cabecalhos);
    } else {
      enviar_resposta(fd, 405, "text/plain", "método não aceito");
    }
  }
}

// A connection's fault ends that connection, never the server.
void atender_conexao(int fd) {
  try {
    atender(fd);
  } catch (const std::exception& e) {
    enviar_resposta(fd, 500, "text/plain", e.what());
  } catch (...) {
    enviar_resposta(fd, 500, "text/plain", "falha inesperada");
  }
  ::close(fd);
}

}  // namespace
}  // namespace vuro

int main(int argc, char** argv) {
  vuro::ajustar_memoria(argv);
  int porta = argc > 1 ? std::atoi(argv[1]) : 0;
  int servidor = ::socket(AF_INET, SOCK_STREAM, 0);
  int sim = 1;
  ::setsockopt(servidor, SOL_SOCKET, SO_REUSEADDR, &sim, sizeof sim);
  sockaddr_in endereco{};
  endereco.sin_family = AF_INET;
  endereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  endereco.sin_port = htons(static_cast<std::uint16_t>(porta));
  if (::bind(servidor, reinterpret_cast<sockaddr*>(&endereco), sizeof endereco) != 0 ||
      ::listen(servidor, 64) != 0) {
    std::perror("servidor-teste");
    return 1;
  }
  socklen_t tamanho = sizeof endereco;
  ::getsockname(servidor, reinterpret_cast<sockaddr*>(&endereco), &tamanho);
  std::cout << "porta " << ntohs(endereco.sin_port) << std::endl;

  // Whoever started the server ends it by closing its stdin (or by dying).
  std::thread([] {
    char c;
    while (::read(0, &c, 1) > 0) {
    }
    std::_Exit(0);
  }).detach();

  while (true) {
    int conexao = ::accept(servidor, nullptr, nullptr);
    if (conexao < 0) continue;
    std::thread(vuro::atender_conexao, conexao).detach();
  }
}
