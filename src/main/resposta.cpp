#include "main/resposta.hpp"

#include <array>
#include <new>
#include <system_error>

#include "plataforma/erros_do_sistema.hpp"
#include "texto.hpp"

namespace vuro {

namespace {

constexpr std::string_view SEM_MEMORIA = "não há memória livre bastante para terminar este pedido";

// Bytes that end a plain run: quote, backslash, control characters and the start of a UTF-8
// sequence (checked for validity).
constexpr std::array<bool, 256> PARA_CORRIDA = [] {
  std::array<bool, 256> t{};
  for (int c = 0; c < 256; ++c) t[c] = c < 0x20 || c == '"' || c == '\\' || c >= 0x80;
  return t;
}();

// Strings are escaped here rather than by the library's writer: analysis answers carry pages of
// tens of megabytes, and plain runs of bytes can be copied whole. Same output as the library's
// (UTF-8 kept, the usual short escapes, other control characters as \u00XX).
bool anexar_texto_json(std::string& saida, const std::string& texto) {
  static constexpr char HEX[] = "0123456789abcdef";
  saida.push_back('"');
  std::size_t inicio = 0;
  std::size_t i = 0;
  const std::size_t n = texto.size();
  const auto* bytes = reinterpret_cast<const unsigned char*>(texto.data());
  while (i < n) {
    while (i < n && !PARA_CORRIDA[bytes[i]]) ++i;
    if (i == n) break;
    const unsigned char c = bytes[i];
    if (c >= 0x80) {
      std::size_t subparte = 0;
      const std::size_t t = sequencia_utf8(texto, i, subparte);
      if (t == 0) return false;
      i += t;
      continue;
    }
    saida.append(texto, inicio, i - inicio);
    switch (c) {
      case '"':
        saida += "\\\"";
        break;
      case '\\':
        saida += "\\\\";
        break;
      case '\b':
        saida += "\\b";
        break;
      case '\f':
        saida += "\\f";
        break;
      case '\n':
        saida += "\\n";
        break;
      case '\r':
        saida += "\\r";
        break;
      case '\t':
        saida += "\\t";
        break;
      default:
        saida += "\\u00";
        saida.push_back(HEX[c >> 4]);
        saida.push_back(HEX[c & 0xF]);
    }
    inicio = ++i;
  }
  saida.append(texto, inicio, n - inicio);
  saida.push_back('"');
  return true;
}

bool anexar_json(std::string& saida, const Json& valor) {
  switch (valor.type()) {
    case Json::value_t::string:
      return anexar_texto_json(saida, valor.get_ref<const std::string&>());
    case Json::value_t::array: {
      saida.push_back('[');
      bool primeiro = true;
      for (const auto& item : valor) {
        if (!primeiro) saida.push_back(',');
        primeiro = false;
        if (!anexar_json(saida, item)) return false;
      }
      saida.push_back(']');
      return true;
    }
    case Json::value_t::object: {
      saida.push_back('{');
      bool primeiro = true;
      for (const auto& [chave, item] : valor.items()) {
        if (!primeiro) saida.push_back(',');
        primeiro = false;
        if (!anexar_texto_json(saida, chave)) return false;
        saida.push_back(':');
        if (!anexar_json(saida, item)) return false;
      }
      saida.push_back('}');
      return true;
    }
    default:
      // Numbers, booleans and null: the library's own text (a float that is not finite is null).
      saida += valor.dump();
      return true;
  }
}

}  // namespace

Resposta resposta_texto(std::string_view texto) {
  return Resposta{false, Json(std::string(texto))};
}

Resposta resposta_sem_recursos() {
  return resposta_texto("o sistema não liberou recursos bastantes para terminar este pedido");
}

std::optional<Resposta> resposta_de_recurso_recusado(std::error_code erro) {
  if (erro == std::errc::not_enough_memory) return resposta_texto(SEM_MEMORIA);
  // A thread, a process or a file the system would not give (its limits, a full address space).
  if (erro == std::errc::resource_unavailable_try_again || erro == std::errc::too_many_files_open ||
      erro == std::errc::too_many_files_open_in_system)
    return resposta_sem_recursos();
  return std::nullopt;
}

Resposta resposta_de_falha(const std::exception& e) {
  if (dynamic_cast<const std::bad_alloc*>(&e)) return resposta_texto(SEM_MEMORIA);
  if (const auto* sistema = dynamic_cast<const std::system_error*>(&e)) {
    if (auto recusa = resposta_de_recurso_recusado(sistema->code())) return *recusa;
    // The system's own words (a file system error's English) never reach the page.
    return resposta_texto("falha inesperada: " + motivo_do_erro(sistema->code()));
  }
  return resposta_texto(std::string("falha inesperada: ") + e.what());
}

// Room for the texts of a value and a little more: a page-sized answer is written without
// growing its buffer step by step.
std::size_t tamanho_provavel(const Json& valor) {
  switch (valor.type()) {
    case Json::value_t::string:
      return valor.get_ref<const std::string&>().size() +
             valor.get_ref<const std::string&>().size() / 16 + 2;
    case Json::value_t::array:
    case Json::value_t::object: {
      std::size_t total = 2;
      for (const auto& [chave, item] : valor.items())
        total += chave.size() + 4 + tamanho_provavel(item);
      return total;
    }
    default:
      return 24;
  }
}

std::optional<std::string> escrever_json(const Json& valor, std::string* erro) {
  std::string saida;
  saida.reserve(tamanho_provavel(valor));
  if (anexar_json(saida, valor)) return saida;
  // Invalid UTF-8 somewhere: the library says where and why.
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
