#pragma once
// One call through the dispatcher, as the page makes it, waiting for the answer of inline and
// task commands alike, however long a busy machine takes (a call never answered is the test
// runner's time-out); the host records the events it is asked to send, in order.
#include <future>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "main/comandos.hpp"

namespace vuro::teste {

class AnfitriaoGravador : public Anfitriao {
 public:
  bool definir_zoom(double) override { return true; }
  void emitir(std::string_view evento, const Json& carga) override {
    std::lock_guard trava(mutex_);
    eventos_.emplace_back(std::string(evento), carga);
  }
  std::vector<std::pair<std::string, Json>> eventos() {
    std::lock_guard trava(mutex_);
    return eventos_;
  }

 private:
  std::mutex mutex_;
  std::vector<std::pair<std::string, Json>> eventos_;
};

// Whether the call was answered (not rejected) and the answer's JSON value.
struct Respondido {
  bool ok;
  Json valor;
  bool operator==(const Respondido&) const = default;
};

inline void PrintTo(const Respondido& r, std::ostream* saida) {
  *saida << (r.ok ? "ok " : "recusa ") << r.valor.dump();
}

// What a command's work ends in, once answered: at once, or when the opener it hands a target
// to has said how it went.
inline Respondido respondido(Desfecho desfecho) {
  if (const auto* resposta = std::get_if<Resposta>(&desfecho))
    return {resposta->ok, resposta->valor};
  auto promessa = std::make_shared<std::promise<Resposta>>();
  auto futuro = promessa->get_future();
  abrir_pelo_windows(std::get<Abertura>(std::move(desfecho)),
                     [promessa](const Resposta& r) { promessa->set_value(r); });
  Resposta resposta = futuro.get();
  return {resposta.ok, resposta.valor};
}

inline Respondido chamar_comando(std::string nome, Json argumentos = Json::object(),
                                 std::shared_ptr<Anfitriao> anfitriao = nullptr) {
  if (!anfitriao) anfitriao = std::make_shared<AnfitriaoGravador>();
  auto promessa = std::make_shared<std::promise<Resposta>>();
  auto futuro = promessa->get_future();
  Chamada chamada{std::move(nome), std::move(argumentos), std::move(anfitriao),
                  [promessa](const Resposta& r) { promessa->set_value(r); }};
  if (!despachar_comando(std::move(chamada))) return {false, "comando desconhecido"};
  Resposta resposta = futuro.get();
  return {resposta.ok, resposta.valor};
}

}  // namespace vuro::teste
