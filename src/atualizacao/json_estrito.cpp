/*
 * Parses JSON strictly and reads typed fields out of it, turning every problem into ErroFormato.
 * ler_json_estrito refuses a byte-order mark up front. It also watches the parser's events to
 * catch a key repeated within one object. nuls_dos_textos_escapados rewrites damaged bytes so that
 * NULs inside strings become escapes the parser accepts. The three field readers check the JSON
 * type before converting, so they throw rather than coerce.
 */
#include "atualizacao/json_estrito.hpp"

#include <limits>
#include <unordered_set>
#include <vector>

namespace vuro {

Json ler_json_estrito(std::string_view bytes) {
  // The JSON library would skip a byte-order mark silently; the format refuses it.
  if (bytes.starts_with("\xEF\xBB\xBF")) throw ErroFormato("marca de ordem de bytes no início");

  // The library keeps the last of two equal keys; each open object remembers its keys instead.
  std::vector<std::unordered_set<std::string>> chaves;
  // One key set per open object on a stack: a nested object gets its own set, so the same key in
  // parent and child is allowed. Returning true keeps every value.
  auto vigiar = [&chaves](int, Json::parse_event_t evento, Json& lido) {
    switch (evento) {
      case Json::parse_event_t::object_start:
        chaves.emplace_back();
        break;
      case Json::parse_event_t::object_end:
        chaves.pop_back();
        break;
      case Json::parse_event_t::key:
        if (!chaves.back().insert(lido.get_ref<const std::string&>()).second) {
          throw ErroFormato("chave repetida: " + lido.get_ref<const std::string&>());
        }
        break;
      default:
        break;
    }
    return true;
  };
  try {
    // An ErroFormato thrown by the callback is not a Json::exception, so it passes through
    // unchanged. Only the library's own parse errors are rewrapped below.
    return Json::parse(bytes.begin(), bytes.end(), vigiar);
  } catch (const Json::exception& e) {
    throw ErroFormato(e.what());
  }
}

// Bytes are copied one by one, tracking whether the scan is inside a string and where an
// unfinished escape began.
std::string nuls_dos_textos_escapados(std::string_view bytes) {
  std::string saida;
  saida.reserve(bytes.size());
  bool no_texto = false;
  std::size_t escape = std::string::npos;  // where the escape being read began
  for (char c : bytes) {
    if (!no_texto) {
      saida += c;
      // Outside strings every byte, a NUL included, is copied as is, so the parser still refuses a
      // NUL there.
      no_texto = c == '"';
      continue;
    }
    if (c == '\0') {
      if (escape != std::string::npos) saida.resize(escape);
      escape = std::string::npos;
      saida += "\\u0000";
      continue;
    }
    saida += c;
    if (escape != std::string::npos) {
      // A backslash, a letter, and for 'u' four digits.
      const std::size_t lidos = saida.size() - escape;
      // The escape ends at its second byte unless that byte is 'u', and otherwise at its sixth. An
      // escaped quote or backslash therefore neither closes the string nor starts a new escape.
      if ((lidos == 2 && c != 'u') || lidos == 6) escape = std::string::npos;
    } else if (c == '\\') {
      escape = saida.size() - 1;
    } else if (c == '"') {
      no_texto = false;
    }
  }
  return saida;
}

std::string texto_do_json(const Json& valor, std::string_view campo) {
  // Only a JSON string passes; null, numbers and the rest throw with the field's name.
  if (!valor.is_string()) throw ErroFormato(std::string(campo) + ": esperava texto");
  return valor.get<std::string>();
}

std::uint32_t u32_do_json(const Json& valor, std::string_view campo) {
  // The parser stores non-negative integers as unsigned, so anything above 4294967295 falls
  // through to the throw.
  if (valor.is_number_unsigned()) {
    auto n = valor.get<std::uint64_t>();
    if (n <= std::numeric_limits<std::uint32_t>::max()) return static_cast<std::uint32_t>(n);
  } else if (valor.is_number_integer() && valor.get<std::int64_t>() == 0) {
    return 0;  // written as -0
  }
  throw ErroFormato(std::string(campo) + ": esperava inteiro de 0 a 4294967295");
}

const Json& lista_do_json(const Json& valor, std::string_view campo) {
  if (!valor.is_array()) throw ErroFormato(std::string(campo) + ": esperava lista");
  return valor;
}

}  // namespace vuro
