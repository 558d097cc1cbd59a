#pragma once
// What a command hands to the system's opener once its checks passed, and how its call is then
// answered: when the opener has said how it went, with no thread of the program's waiting for it.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "main/resposta.hpp"
#include "plataforma/abrir.hpp"

namespace vuro {

struct Abertura {
  std::string alvo;                              // a web address, a file or a program
  std::optional<std::filesystem::path> pasta;    // the folder it starts in
  std::optional<std::filesystem::path> prefixo;  // the Wine prefix it belongs to
  Resposta se_abriu;                             // the answer once the system took it
  // What failed, said before the system's reason ("não consegui abrir o MetaTrader: "); empty
  // where the page itself says what could not be opened.
  std::string se_falhou;
};

// The system's reason for a failure it gave a code to: "o Linux respondeu com o código 4".
std::string motivo_do_sistema(int codigo);

// The answer of `abertura` once the opener went as `falha` says: `se_abriu`; for a resource
// the system refused, the sentence every refused resource gets; else `se_falhou` followed by
// the system's reason.
Resposta resposta_da_abertura(const Abertura& abertura, const std::optional<FalhaAoAbrir>& falha);

// Hands `abertura.alvo` to the system (inside its Wine prefix when it has one) and answers
// `responder` once, when the opener has said how it went. Throws only std::bad_alloc, and then
// before starting anything and without answering.
void abrir_pelo_windows(Abertura abertura, std::function<void(const Resposta&)> responder);

}  // namespace vuro
