#pragma once
// One observation about a cut of the account, and the rule engine that produces them.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "formatacao.hpp"
#include "sessoes.hpp"

namespace vuro {

struct Metricas;

enum class CorDica : std::uint8_t { Positiva = 0, Alerta = 1, Negativa = 2 };

enum class Severidade : std::uint8_t {
  Evoluiu = 0,     // progress, built only by the account analysis
  MandouBem = 1,   // praise
  DeOlho = 2,      // worth watching
  Atrapalha = 3,   // costing money now
  Prioridade = 4,  // fix this first
};

struct Dica {
  std::string titulo;
  std::string texto;
  std::string acao;
  std::string_view id;  // the rule's identifier, static text
  CorDica cor = CorDica::Positiva;
  Severidade severidade = Severidade::Evoluiu;
};

// Ids whose cards survive the final filter whatever their grade.
inline constexpr std::array<std::string_view, 3> IDS_SEMPRE_MANTIDOS = {
    "bem-feito", "melhora-recente", "evolucao-boa"};

// The colour every grade implies: 4 red, 2 and 3 amber, 0 and 1 green.
CorDica cor_da_severidade(Severidade s);

// "US$ −1.234,50": the currency text, one blank, `formatar_dinheiro` of the amount; the money of
// every sentence, with the minus of the cards beside it.
std::string valor_com_moeda(std::string_view moeda, double valor);

// Which way a measure gets worse.
enum class Sentido : std::uint8_t { MaiorPior, MenorPior };

// Grade of measure x against the top, middle and low limits, with c operations behind it.
// Below the low limit the result is `MandouBem` (callers that build nothing there skip it).
Severidade grau_por_faixa(double x, double topo, double meio, double baixo, std::uint64_t c,
                          Sentido sentido = Sentido::MaiorPior);

// The action as a report document writes it. A document has no period selector and no robot
// button: an action that sends the reader to one of the page's controls reads, there, as what to
// do with the program; every other action is the page's own.
std::string_view acao_no_documento(const Dica& d);

// Runs the 22 rules in their order, drops praise that is not kept and sorts by grade.
std::vector<Dica> gerar_dicas(const Metricas& m, std::string_view moeda, const Sujeito& sujeito,
                              const FusoConta& fuso);

// ", das 19h às 04h no seu relógio,": a session on the computer's clock as it stands today;
// with `m`, as it stood at the openings of the operations `m` counts in that session (both
// hours when summer time or another change fell between them). Empty when an offset is unknown.
std::string horario_sessao_relogio(const FusoConta& fuso, Sessao sessao,
                                   const Metricas* m = nullptr);

}  // namespace vuro
