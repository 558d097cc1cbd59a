#include "main/resposta.hpp"

namespace vuro {

Resposta resposta_texto(std::string_view texto) {
  return Resposta{false, Json(std::string(texto))};
}

std::optional<std::string> escrever_json(const Json& valor, std::string* erro) {
  try {
    return valor.dump();
  } catch (const Json::exception& e) {
    if (erro != nullptr) *erro = e.what();
    return std::nullopt;
  }
}

RespostaEscrita escrever_resposta(const Resposta& resposta) {
  std::string erro;
  if (auto texto = escrever_json(resposta.valor, &erro)) return {resposta.ok, std::move(*texto)};
  // The writer's own text is ASCII, so it always writes.
  return {false, Json(erro).dump()};
}

}  // namespace vuro
