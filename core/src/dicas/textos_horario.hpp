/*
 * Holds the wording of the timing rules: results by market session, winners held for a shorter
 * time than losers, and results by weekday, plus clock fragments for session hours. The tables are
 * read by position, so their order matters to whatever indexes them.
 */
#pragma once
// Texts of the rules on timing: faixa-horario, corta-ganho, dia-semana, and the session hours.
#include <array>
#include <string_view>

namespace vuro::dicas {

// Index 0 is Asia, 1 Europe and 2 the Americas. Each entry carries its preposition and article, as
// in "a sessão da Ásia" formed by FAIXA_ACAO.
inline constexpr std::array<std::string_view, 3> SESSAO_COM_ARTIGO = {"da Ásia", "da Europa",
                                                                      "das Américas"};
// {0} and {1} are the start and end hours of a span.
inline constexpr std::string_view HORARIO_INTERNO = "das {0:02}h às {1:02}h";
// Opens and closes with a comma so it can sit between a session name and the verb, as in the {1}
// and {5} slots of FAIXA_TEXTO.
inline constexpr std::string_view HORARIO_NO_RELOGIO = ", {0} no seu relógio,";
// The session's operations were opened on the clock's two sides of a change.
inline constexpr std::string_view HORARIOS_NO_RELOGIO =
    ", {0} ou {1} no seu relógio, conforme a data,";

// Weekdays with their articles: Monday to Friday are feminine, Saturday and Sunday masculine.
inline constexpr std::array<std::string_view, 7> NOS_DIAS = {
    "nas segundas", "nas terças",  "nas quartas", "nas quintas",
    "nas sextas",   "nos sábados", "nos domingos"};
// All three weekday tables run from Monday at index 0 to Sunday at index 6. OS_DIAS fits a subject
// before "deram" in DIA_SEMANA_TEXTO, while NOS_DIAS and NO_SEU_DIA fit after "muda" in
// DIA_SEMANA_ACAO.
inline constexpr std::array<std::string_view, 7> OS_DIAS = {
    "as segundas", "as terças",  "as quartas", "as quintas",
    "as sextas",   "os sábados", "os domingos"};
inline constexpr std::array<std::string_view, 7> NO_SEU_DIA = {
    "na sua segunda", "na sua terça",  "na sua quarta", "na sua quinta",
    "na sua sexta",   "no seu sábado", "no seu domingo"};

// faixa-horario; {6} is what the worst session lost, without a sign ("perdeu USD 171,86").
inline constexpr std::string_view FAIXA_TITULO = "O mesmo método rende diferente conforme a hora";
// {2} and {3} are the best session's sum and count, and {6} and {7} the worst session's loss and
// count.
inline constexpr std::string_view FAIXA_TEXTO =
    "Separando por sessão do mercado: {0}{1} somou {2} em {3:n} operações; {4}{5} perdeu {6} em "
    "{7:n}. "
    "É a mesma estratégia nos dois casos — muda a hora em que a ordem entra, e com ela a liquidez, "
    "o tamanho dos movimentos e quem está do outro lado.";
inline constexpr std::string_view FAIXA_ACAO =
    "Antes de mudar o método, teste mudar só a janela: duas semanas sem operar a sessão {0}. Se o "
    "resultado melhorar, você achou o ajuste mais barato possível.";

// corta-ganho
inline constexpr std::string_view CORTA_TITULO_MULTI =
    "As perdas ficam mais tempo abertas que os ganhos";
inline constexpr std::string_view CORTA_TITULO =
    "{0} dá mais tempo para a perda do que para o ganho";
// {0} and {1} are the mean minutes of winners and of losers, and {2} is their ratio, e.g. 10 and
// 35 minutes give 3.5. {3} takes one of the CORTA_FECHO closings.
inline constexpr std::string_view CORTA_TEXTO =
    "As operações vencedoras duram em média {0:n} {0|minuto|minutos}. As perdedoras, {1:n} — {2} "
    "vezes mais.{3}";
inline constexpr std::string_view CORTA_FECHO_MULTI =
    " ⚠ Esta conta tem mais de um operador, e ritmos diferentes se misturam nessa média: confira "
    "no modo robô antes de concluir que é um hábito.";
inline constexpr std::string_view CORTA_FECHO_VOCE =
    " Na prática você fecha o que está dando certo e espera o que está dando errado.";
inline constexpr std::string_view CORTA_FECHO_ROBO =
    " Na prática o robô fecha o que está dando certo e espera o que está dando errado.";
inline constexpr std::string_view CORTA_ACAO_MULTI =
    "Abra o modo robô e compare a duração de cada um separadamente. Se a diferença aparecer dentro "
    "de um só operador, aí sim é hábito.";
inline constexpr std::string_view CORTA_ACAO_VOCE =
    "Dê ao ganho pelo menos o mesmo tempo que você dá à perda. Um alvo definido antes de entrar "
    "resolve isso sem exigir força de vontade.";
inline constexpr std::string_view CORTA_ACAO_ROBO =
    "Veja o alvo e o stop configurados no robô: essa diferença de tempo costuma vir de um alvo "
    "curto demais para um stop largo demais.";

// dia-semana
inline constexpr std::string_view DIA_SEMANA_TITULO = "{0} rende {1}; perde {2}";
inline constexpr std::string_view DIA_SEMANA_TEXTO =
    "Somando o período: {0} deram {1} em {2:n} operações; {3} deram {4} em {5:n}.";
inline constexpr std::string_view DIA_SEMANA_ACAO =
    "Vale olhar o que muda {0} — rotina, horário, cansaço. Muitas vezes não é o mercado, é o dia.";

}  // namespace vuro::dicas
