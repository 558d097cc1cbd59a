/*
 * Holds the milestone texts as compile-time constants: five Tipo values, each with level
 * thresholds, a base weight, a title, an explanation and an action, plus sentence fragments meant
 * for a numbered slot of one Tipo's explanation. Placeholders name arguments by position, and
 * {n|a|b} picks the singular or plural word by argument n.
 */
#pragma once
// Every text of the milestones, byte for byte. Ids and titles are stored per account by the
// program and compared across analyses: never edit a prefix, a level or a title.
#include <array>
#include <cstdint>
#include <string_view>

namespace vuro::textos_marcos {

struct Tipo {
  std::string_view prefixo;
  // RISCO_CONSTANTE, MAO_FIRME and DIA_SOB_CONTROLE have only three levels, so their fourth slot
  // is 0.
  std::array<std::uint32_t, 4> niveis;  // ascending; unused slots are 0
  // Across these types it is 10, 20 or 30.
  std::uint32_t peso_base;
  // At level 25, STOP_EM_TODAS's title begins "25 operações seguidas".
  std::string_view titulo;  // {0} = level
  std::string_view texto;
  std::string_view acao;
};

// {0} and {1} bound the run, {2} counts it, and {3} holds an optional sentence about the
// operations before it.
inline constexpr Tipo STOP_EM_TODAS{
    "stop-em-todas",
    {10, 25, 50, 100},
    10,
    "{0:n} operações seguidas com stop desde a entrada",
    "De {0} a {1}, todas as suas {2:n} últimas operações entraram com o stop já colocado.{3} Sem "
    "stop não existe risco medido — é a partir deste número que todo o resto da gestão passa a "
    "funcionar. E foi você que fez isso.",
    "Isso já virou o seu padrão. O próximo marco desta sequência vem sozinho, desde que nenhuma "
    "ordem saia sem stop.",
};
// The window before a run may hold a single operation, and a single one may have done it.
inline constexpr std::string_view NAS_ANTERIORES =
    " {0|Na|Nas} {0:n} {0|operação anterior|operações anteriores},";
// Its {0} is a phrase like NAS_ANTERIORES, which opens with a space and ends with a comma. {1} is
// the count without a stop and {2} the loss amount.
inline constexpr std::string_view SEM_STOP_ANTES_COM_PREJUIZO =
    "{0} {1:n} {1|tinha|tinham} entrado sem stop — e {1|deixou|juntas deixaram} {2} de prejuízo "
    "sem limite combinado.";
// Used when no loss amount is given.
inline constexpr std::string_view SEM_STOP_ANTES = "{0} {1:n} {1|tinha|tinham} entrado sem stop.";

// {3:%} is the share by which a stop counts as moved, and {4} takes a fragment about earlier moved
// stops.
inline constexpr Tipo STOP_RESPEITADO{
    "stop-respeitado",
    {10, 25, 50, 100},
    20,
    "{0:n} operações seguidas sem afastar o stop",
    "De {0} a {1}, em todas as suas {2:n} últimas operações a perda parou onde você combinou na "
    "entrada — nenhum stop foi afastado {3:%} ou mais.{4} E foi você que fez isso.",
    "Afastar o stop é adiar a perda, e é o hábito mais caro que existe. Vale anotar o que mudou "
    "na sua rotina — é isso que você vai querer repetir.",
};
// {2} is the extra cost of the earlier moved stops.
inline constexpr std::string_view AFASTADO_ANTES_COM_CUSTO =
    "{0} {1:n} {1|teve|tiveram} o stop afastado e {1|custou|custaram juntas} {2} além do "
    "combinado na entrada. Nesta sequência, esse custo foi zero.";
// Used when no cost is given.
inline constexpr std::string_view AFASTADO_ANTES = "{0} {1:n} {1|teve|tiveram} o stop afastado.";

// {1} and {2} bound the risk per operation, {3} is the usual value, and {4} takes
// RISCO_FORA_ANTES.
inline constexpr Tipo RISCO_CONSTANTE{
    "risco-constante",
    {20, 50, 100, 0},
    20,
    "{0:n} operações seguidas com o mesmo risco",
    "As suas {0:n} últimas operações arriscaram entre {1} e {2} até o stop — sempre a menos de 20% "
    "do seu valor habitual, {3}.{4} Com o risco constante, o resultado passa a depender de "
    "QUANTAS operações dão certo, não de quais — e foi você que construiu isso.",
    "É o lote saindo da conta (valor que aceita perder ÷ distância do stop), e não de uma escolha "
    "à parte. Mantenha essa conta.",
};
// {0} counts the earlier operations outside the range out of {1}, and {2} is the largest risk
// among them.
inline constexpr std::string_view RISCO_FORA_ANTES =
    " Antes disso, {0:n} {1|da|das} {1:n} {1|operação anterior|operações anteriores} "
    "{0|tinha|tinham} saído dessa faixa, e a maior chegou a arriscar {2}.";

inline constexpr Tipo MAO_FIRME{
    "mao-firme",
    {4, 8, 12, 0},
    30,
    "{0:n} semanas sem aumentar a mão depois de perder",
    "Nas últimas {0:n} semanas, {1:n} vezes você abriu uma operação logo depois de duas ou mais "
    "perdas seguidas — e em nenhuma delas o valor arriscado até o stop subiu. É exatamente o "
    "momento em que a maioria aumenta a mão para recuperar, e é assim que um dia ruim vira uma "
    "semana ruim. Você não fez isso.",
    "Esse é o comportamento que mais protege a conta, e o mais difícil de manter. Vale escrever o "
    "que você faz nessas horas — é a sua regra, e agora ela tem prova.",
};

// {2} is the usual daily loss, {3} and {4} are the worst day's loss and date, and {5} takes
// DIAS_FORA_ANTES.
inline constexpr Tipo DIA_SOB_CONTROLE{
    "dia-sob-controle",
    {4, 8, 12, 0},
    30,
    "{0:n} semanas sem nenhum dia fora de controle",
    "Nas últimas {0:n} semanas, em {1:n} dias de operação, nenhum dia perdeu mais que o dobro da "
    "sua perda diária comum ({2}). O pior foi {3} em {4}.{5} É o dia que foge do controle que "
    "transforma uma sequência ruim em estrago — e você parou antes dele.",
    "O limite do dia já existe na prática. Vale deixá-lo escrito, com o número, para ele valer "
    "também no dia em que a cabeça estiver quente.",
};
// Starts with a space so it can follow the period before {5}.
inline constexpr std::string_view DIAS_FORA_ANTES =
    " Nas {0:n} semanas anteriores, {1:n} {1|dia passou|dias passaram} desse limite, somando {2}.";

}  // namespace vuro::textos_marcos
