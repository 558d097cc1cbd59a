#pragma once
// Strict reading of the JSON documents the program receives (config.json, the remote
// document): nothing is guessed, and any doubt refuses the whole document.
#include <array>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vuro {

using Json = nlohmann::ordered_json;

// A document or record that does not have the expected form. Its text never reaches the user.
struct ErroFormato : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// One JSON value with only JSON white space around it: a byte-order mark, a key given twice
// in one object, invalid UTF-8 or trailing data throw ErroFormato.
Json ler_json_estrito(std::string_view bytes);

// A file of ours that a crash damaged may hold NULs inside its texts, which JSON refuses, and
// with them the whole document. Each such NUL (with an escape it cut short) becomes the escape
// \u0000, which stays in the text it damaged for the record's reader to drop alone; a NUL
// anywhere else still refuses the document.
std::string nuls_dos_textos_escapados(std::string_view bytes);

// Typed fields: the value must already have the JSON type (null is not an empty text).
std::string texto_do_json(const Json& valor, std::string_view campo);
// A JSON integer from 0 to 4294967295; 1.0 or 1e3 are not integers.
std::uint32_t u32_do_json(const Json& valor, std::string_view campo);
const Json& lista_do_json(const Json& valor, std::string_view campo);

// One field of a record: its key, whether it must be present, and how it is read.
template <class R>
struct Campo {
  std::string_view nome;
  bool obrigatorio;
  void (*ler)(const Json& valor, R& registro);
};

// A record given as an object (keys matched exactly, unknown keys skipped, a missing required
// key refused) or as an array of its values in field order (missing trailing values take their
// defaults when optional, extra values are refused). Fields not given keep R{}'s values. A
// refusal begins with `nome` when there is one: what the record is to whoever reads it.
template <class R, std::size_t N>
R ler_registro(const Json& valor, const std::array<Campo<R>, N>& campos, std::string_view nome) {
  const std::string antes = nome.empty() ? std::string() : std::string(nome) + ": ";
  R registro{};
  std::array<bool, N> lido{};
  if (valor.is_object()) {
    for (auto it = valor.begin(); it != valor.end(); ++it) {
      for (std::size_t i = 0; i < N; ++i) {
        if (it.key() == campos[i].nome) {
          campos[i].ler(it.value(), registro);
          lido[i] = true;
          break;
        }
      }
    }
  } else if (valor.is_array()) {
    if (valor.size() > N) throw ErroFormato(antes + "valores demais");
    for (std::size_t i = 0; i < valor.size(); ++i) {
      campos[i].ler(valor[i], registro);
      lido[i] = true;
    }
  } else {
    throw ErroFormato(antes + "esperava objeto ou lista");
  }
  for (std::size_t i = 0; i < N; ++i) {
    if (!lido[i] && campos[i].obrigatorio) {
      throw ErroFormato(antes + "falta a chave \"" + std::string(campos[i].nome) + "\"");
    }
  }
  return registro;
}

}  // namespace vuro
