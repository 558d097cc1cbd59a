/*
 * Holds the wording of the discipline rules: missing stops, losses past the initial stop, size
 * rising after losses, quick re-entries after a loss, overtrading days and one outsized losing
 * day. Most rules have a title, a text and an action, and several offer variants for a mixed
 * account (MULTI), for the person (VOCE), for a robot (ROBO) and for a report document. Short
 * fragments that open with a space are shaped to fill a slot at the end of a sentence in their
 * rule's text, so the space separates them from the preceding period.
 */
#pragma once
// Texts of the rules on discipline: sem-stop, stop-arrastado, mao-crescente, vinganca,
// dia-pesado, limite-diario.
#include <string_view>

namespace vuro::dicas {

// sem-stop
inline constexpr std::string_view SEM_STOP_TITULO = "O stop é o que transforma risco em número";
// {0} and {1} are counts and {2} their ratio, e.g. 12 of 48 operations gives 25%. {3} is the
// subject paired with "eu" in the sentence.
inline constexpr std::string_view SEM_STOP_TEXTO =
    "{0:n} das {1:n} operações entraram sem stop ({2:%}). Isso tem uma consequência prática "
    "além do risco: sem a distância até o stop não existe cálculo de tamanho de posição — nem eu "
    "nem {3} "
    "conseguimos dizer quanto cada operação estava arriscando. Todo o resto da gestão depende "
    "desse "
    "número existir.";
inline constexpr std::string_view SEM_STOP_ACAO =
    "Coloque o stop na mesma ordem da entrada. Se a distância parecer grande demais para o lote, o "
    "lote é que está grande — não o stop.";

// stop-arrastado
inline constexpr std::string_view ARRASTADO_TITULO =
    "Em algumas operações a perda passou do combinado";
inline constexpr std::string_view ARRASTADO_TEXTO =
    "Em {0:n} operações a perda ficou maior do que o stop inicial autorizava. Isso costuma "
    "significar "
    "que o stop foi afastado no meio da operação.";
// The same when the monitor saw the stop moved: it says so, whatever the operation made.
inline constexpr std::string_view ARRASTADO_AFASTADO_TITULO =
    "Em algumas operações o stop foi afastado";
// Argument 0 is printed and also picks between the singular and plural noun. {1} is shaped to take
// ARRASTADO_PELA_PERDA_TAMBEM, which brings its own leading space.
inline constexpr std::string_view ARRASTADO_AFASTADO_TEXTO =
    "Em {0:n} {0|operação|operações} o stop foi afastado depois da entrada. Mesmo quando a "
    "operação acaba no lucro, nesse tempo a perda ficou sem o limite combinado na entrada.{1}";
// Its own argument 0 picks "Em outra" or "Em outras"; the count itself appears only inside the
// plural branch.
inline constexpr std::string_view ARRASTADO_PELA_PERDA_TAMBEM =
    " {0|Em outra|Em outras {0:n}}, a perda ficou maior do que o stop inicial autorizava.";
inline constexpr std::string_view ARRASTADO_ACAO =
    "O stop só anda a favor. Se ele precisou ser afastado, a entrada é que estava errada.";

// mao-crescente
inline constexpr std::string_view MAO_TITULO = "O tamanho variou logo depois das perdas";
inline constexpr std::string_view MAO_ORIGEM_MANUAL =
    " A maior parte ({0:n}) veio das suas operações manuais.";
// {0} is the number of cases and {1} the robot's magic value.
inline constexpr std::string_view MAO_ORIGEM_ROBO =
    " A maior parte ({0:n}) veio do robô de magic {1}.";
inline constexpr std::string_view MAO_MARTINGALE = " Num robô, esse padrão tem nome: martingale.";
// {1} is shaped to take MAO_ORIGEM_MANUAL or MAO_ORIGEM_ROBO, and {2} to take MAO_MARTINGALE; each
// opens with a space. The 20% and the two losses are fixed wording.
inline constexpr std::string_view MAO_TEXTO =
    "Em {0:n} momentos o valor arriscado até o stop subiu 20% ou mais em relação à operação "
    "anterior, "
    "logo após duas ou mais perdas seguidas do mesmo operador.{1} Pode ser coincidência de setup — "
    "mas vale saber que aconteceu.{2}";
// Unlike MAO_ACAO_VOCE and MAO_ACAO_ROBO, the MULTI actions send the reader to robot mode to split
// the pattern by origin.
inline constexpr std::string_view MAO_ACAO_MULTI =
    "Abra o modo robô (o botão ao lado do título) para ver de onde vem o padrão. Regra que só "
    "existe na cabeça — ou escondida no parâmetro de um robô — vira improviso no dia ruim.";
// The same in a report document, which has no button.
inline constexpr std::string_view MAO_ACAO_MULTI_DOCUMENTO =
    "Abra esta conta no modo robô do CADRIX Vuro para ver de onde vem o padrão. Regra que só "
    "existe na cabeça — ou escondida no parâmetro de um robô — vira improviso no dia ruim.";
inline constexpr std::string_view MAO_ACAO_VOCE =
    "Se você tem um critério que faz o lote crescer nessas horas, ele está escrito em algum lugar? "
    "Regra que só existe na cabeça vira improviso no dia ruim.";
inline constexpr std::string_view MAO_ACAO_ROBO =
    "Vale procurar multiplicação de lote após perda nos parâmetros do robô. Se houver, é uma "
    "escolha de projeto — e dá para testar com lote fixo ao lado.";

// vinganca
inline constexpr std::string_view VINGANCA_TITULO_MULTI =
    "Reentradas rápidas logo depois de uma perda";
// {0} is the subject of the title, unlike VINGANCA_TITULO_MULTI, which has no placeholder.
inline constexpr std::string_view VINGANCA_TITULO = "{0} volta rápido demais depois de perder";
inline constexpr std::string_view VINGANCA_DO_MESMO_OPERADOR = " do mesmo operador";
// {0} is shaped to take VINGANCA_DO_MESMO_OPERADOR, {2} the group's summed result and {3} one of
// the VINGANCA_FECHO closings. The 15 minutes and the 20% are fixed wording.
inline constexpr std::string_view VINGANCA_TEXTO =
    "Depois de uma perda{0}, houve reentrada em até 15 minutos por {1:n} vezes, arriscando até o "
    "stop "
    "20% ou mais do que a operação que acabou de perder. Esse grupo de operações somou {2}. {3}";
inline constexpr std::string_view VINGANCA_FECHO_VOCE =
    "Não é falta de técnica: a decisão tomada em cima de uma perda fresca usa uma parte diferente "
    "da cabeça — e ela quer resolver, não analisar.";
inline constexpr std::string_view VINGANCA_FECHO_ROBO =
    "Num robô isso raramente é sinal novo: é o mesmo sinal ainda válido, disparando de novo sobre "
    "o "
    "preço que acabou de se mover contra.";
inline constexpr std::string_view VINGANCA_ACAO_MULTI =
    "Abra o modo robô para ver de onde vem. Se for seu, combine um tempo mínimo entre uma perda "
    "grande e a próxima ordem; se for de robô, procure o intervalo mínimo entre entradas nos "
    "parâmetros.";
inline constexpr std::string_view VINGANCA_ACAO_VOCE =
    "Combine consigo mesmo um tempo mínimo entre uma perda grande e a próxima ordem. Não precisa "
    "ser longo; precisa ser inegociável.";
inline constexpr std::string_view VINGANCA_ACAO_ROBO =
    "Veja se o robô tem intervalo mínimo entre entradas. Se não tiver, é o parâmetro mais barato "
    "de "
    "testar — não muda a estratégia, só espaça o gatilho.";

// dia-pesado
inline constexpr std::string_view DIA_PESADO_TITULO = "Operar mais não está trazendo mais";
// {0} is the per-day ceiling of the normal pace and also picks the singular or plural noun. {1}
// and {2} are the count and the mean of days within that ceiling, {3} and {5} the count and the
// mean of days above it, and {4} is the subject.
inline constexpr std::string_view DIA_PESADO_TEXTO =
    "No seu ritmo normal — até {0:n} {0|operação|operações} por dia — a média dos {1:n} dias foi "
    "{2}. Nos {3:n} dias em que {4} passou disso, a média foi {5}. Passado certo ponto, cada "
    "operação a mais no dia vale menos que a anterior — porque as boas já foram feitas.";
inline constexpr std::string_view DIA_PESADO_ACAO =
    "Estabeleça um teto de operações por dia e pare ao atingir, mesmo que o dia esteja bom. O teto "
    "vale principalmente nos dias bons; nos ruins você já ia parar.";

// limite-diario: the losses are said with words of losing, so their amounts carry no sign. The
// period's mean losing day is named as such: "perda diária comum" is the milestones' figure.
inline constexpr std::string_view LIMITE_TITULO = "Um único dia pesou muito mais que os outros";
// {3} is the day's loss over the mean losing day, e.g. a loss of 600 against a mean of 150 reads
// as 4 vezes.
inline constexpr std::string_view LIMITE_TEXTO =
    "No dia {0} {1} perdeu {2} — {3:.0} vezes a perda média dos dias negativos do período, que "
    "é de {4}.";
inline constexpr std::string_view LIMITE_ACAO =
    "Defina um limite de perda no dia (por exemplo, {0}) e pare ao atingir. Dias assim são o que "
    "separa uma sequência ruim de um estrago real.";

}  // namespace vuro::dicas
