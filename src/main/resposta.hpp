#pragma once
// What a command answers the page: its value, or a rejection carrying one Portuguese sentence.
#include <exception>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace vuro {

using Json = nlohmann::ordered_json;

struct Resposta {
  bool ok = true;
  Json valor;  // the answer; for a rejection, the JSON string of its sentence
};

// A successful answer: a text becomes a JSON string, nothing is null, a record its JSON form.
inline Resposta resposta_valor(Json valor) {
  return Resposta{true, std::move(valor)};
}

// Turns a command's failure text into the rejection, the text unchanged.
Resposta resposta_texto(std::string_view texto);

// The rejection of a command that threw: a sentence, never the name of what ran out (memory
// gone, or a thread or file the system refused, is said in words; another fault keeps its
// description after "falha inesperada: ").
Resposta resposta_de_falha(const std::exception& e);

// The rejection of a request the system refused a resource to (a thread, open files).
Resposta resposta_sem_recursos();

// The rejection for an error that says the system refused a resource (memory, or a thread, a
// process or a file: the sentences above); nothing for another error.
std::optional<Resposta> resposta_de_recurso_recusado(std::error_code erro);

// The compact JSON text of a value, with the keys in the record's order and a float that is
// not finite written as null. Nothing when the value cannot be written (a text that is not
// valid UTF-8); `erro` then holds the writer's description.
std::optional<std::string> escrever_json(const Json& valor, std::string* erro = nullptr);

// The reply as the page's bridge receives it: the answer's JSON text, or a rejection whose
// value is a JSON string; a value that cannot be written becomes a rejection with the
// writer's description.
struct RespostaEscrita {
  bool ok;
  std::string json;
};
RespostaEscrita escrever_resposta(const Resposta& resposta);

}  // namespace vuro
