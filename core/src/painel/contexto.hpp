#pragma once
// What every page of an account is told about it: whose account, which cut, what today is,
// how its clocks relate; and the two texts that speak about those clocks.
#include <cstdint>
#include <string>

#include "sessoes.hpp"

namespace vuro {

struct Metricas;

// Read-only for the page makers. Texts are plain (escaped on output) except `nota_dicas`.
struct ContextoPainel {
  std::string conta;    // the account's number; may be empty
  std::string arquivo;  // a chosen file's name, which names the account when there is no number
  std::string corretora;
  std::string moeda;
  std::string texto_periodo;
  std::string rotulo_origem;
  std::string hoje;        // "YYYY-MM-DD" on the computer's clock; may be empty
  std::string nota_dicas;  // HTML, shown at the top of the observations drawer
  // HTML, the same said above a report document's observations, in a document's words.
  std::string nota_dicas_documento;
  // HTML, a notice of the page about the cut's operations (those dated after today) that a
  // report document says among what its numbers represent; may be empty.
  std::string aviso_documento;
  // The observations read only the trader's own operations and the cut has none: the notes say
  // so, and no empty list is said to wait for more operations.
  bool nenhuma_operacao_observada = false;
  const Metricas* metricas_historico = nullptr;  // whole history of the origin; only with dias >= 1
  std::int64_t dias = 0;                         // window length; 0 = whole history
  std::string de;  // first day ("YYYY-MM-DD") of a chosen period; empty for a window of days
  FusoConta fuso;
  bool do_relatorio_terminal = false;
  bool modo_robos = false;
};

// Whose account a page or document speaks of, as plain text: "conta 123"; without a number, the
// chosen file ("arquivo posicoes.csv") or "conta não identificada".
std::string quem_e_a_conta(const ContextoPainel& contexto);
// The note under the market-session bars (HTML); with `com_historia`, followed by the account's
// `historia_do_relogio`, where a page says it once.
std::string nota_do_fuso(const FusoConta& fuso, bool com_historia = false);
// What the move to the computer's clock did other than by today's distance, and what it could
// not know (HTML); empty when there is nothing of the kind.
std::string historia_do_relogio(const FusoConta& fuso);
// `nota`, and after `separador` the account's `historia_do_relogio` when there is one.
std::string com_historia_do_relogio(std::string nota, const FusoConta& fuso,
                                    std::string_view separador);
// "Europa · 04h–10h" on the computer's clock when both offsets are known, else the bare name.
std::string rotulo_da_sessao(const FusoConta& fuso, Sessao sessao);
// The same on a clock that stood `no_inicio` minutes from UTC when the session began and
// `no_fim` when it ended.
std::string rotulo_da_sessao(Sessao sessao, std::int64_t no_inicio, std::int64_t no_fim);

}  // namespace vuro
