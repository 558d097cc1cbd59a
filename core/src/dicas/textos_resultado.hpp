/*
 * Holds the wording of the rules on the shape of the result: payoff against hit rate, loss
 * concentrated in one asset, losing streaks, drawdown, dependence on one trade, and return against
 * drawdown. Texts are assembled from pieces: an opening or closing fragment fills a numbered slot
 * of the rule's main text. Titles come in variants by hit rate, or by how the best trade compares
 * with the profit.
 */
#pragma once
// Texts of the rules on the shape of the result: payoff, ativo-sangra, sequencia-perdas,
// recuo-forte, depende-de-uma, retorno-x-queda.
#include <string_view>

namespace vuro::dicas {

// payoff
inline constexpr std::string_view PAYOFF_TITULO_ACERTO_ALTO =
    "O acerto está alto, mas não é ele que paga a conta";
inline constexpr std::string_view PAYOFF_TITULO_ACERTO_MEDIO =
    "O que decide não é quantas vezes {0} acerta";
inline constexpr std::string_view PAYOFF_TITULO_ACERTO_BAIXO =
    "{0} acerta poucas vezes, e cada acerto não compensa";
// The three PAYOFF_ABERTURA openings match the three titles and are shaped to fill {0} of
// PAYOFF_TEXTO. The ALTO and BAIXO openings take the rate as {0}, while the MEDIO opening takes
// the subject first and the rate as {1}.
inline constexpr std::string_view PAYOFF_ABERTURA_ACERTO_ALTO =
    "Acertar {0:%} é bastante — {1} acerta bem mais vezes do que erra, e mesmo assim a conta "
    "não fecha.";
inline constexpr std::string_view PAYOFF_ABERTURA_ACERTO_MEDIO =
    "{0} acerta {1:%} das vezes, quase o mesmo tanto que erra. Esse número sozinho não diz se a "
    "conta fecha.";
inline constexpr std::string_view PAYOFF_ABERTURA_ACERTO_BAIXO =
    "Acertar {0:%} é pouco — e uma frequência assim só fecha a conta se cada acerto valer bem "
    "mais que cada erro.";
// The two ratio wordings fill {4} of PAYOFF_TEXTO. "perda apaga" reads loss over gain and "ganho
// cobre" reads gain over loss, e.g. gains of 50 and losses of 100 read "cada perda apaga 2
// ganhos".
inline constexpr std::string_view PAYOFF_PERDA_APAGA = "cada perda apaga {0} ganhos";
inline constexpr std::string_view PAYOFF_GANHO_COBRE = "cada ganho cobre {0} perdas";
// {5} is the break-even hit rate for the stated averages: with gains of 50 and losses of 100,
// breaking even needs 100 / (50 + 100), about 67%.
inline constexpr std::string_view PAYOFF_TEXTO =
    "{0} O resultado não vem do quanto {1} acerta, vem do tamanho de cada acerto contra o tamanho "
    "de cada erro. Os ganhos valem em média {2} e as perdas {3}: {4}. Com essa proporção, seria "
    "preciso acertar {5:%} para ficar no zero a zero — e cada operação hoje custa, em média, "
    "{6}.";  // {6}: what it costs, without a sign
inline constexpr std::string_view PAYOFF_ACAO =
    "Escolha UMA das duas pontas para mexer neste mês — deixar o ganho correr mais, ou encurtar a "
    "perda. Mexer nas duas ao mesmo tempo impede você de saber qual funcionou.";

// ativo-sangra
inline constexpr std::string_view ATIVO_SANGRA_TITULO =
    "A perda não está espalhada — está num lugar só";
// {1} is the asset's share of the period's loss, e.g. 300 of a 400 loss is 75%.
inline constexpr std::string_view ATIVO_SANGRA_TEXTO =
    "O {0} responde por {1:%} do prejuízo do período, em {2:n} operações ({3}). Isso é uma boa "
    "notícia disfarçada: problema concentrado é problema fácil de testar. Ativos diferentes pedem "
    "stops e tamanhos diferentes, e o que funciona num pode simplesmente não caber no outro.";
inline constexpr std::string_view ATIVO_SANGRA_ACAO =
    "Suspenda o {0} por duas semanas — só ele, sem mudar mais nada. Duas semanas depois a "
    "comparação responde sozinha.";

// sequencia-perdas
inline constexpr std::string_view SEQUENCIA_TITULO = "Sequência ruim não é, por si, um sinal";
// {0} is the hit rate, {1} the number of operations and {2} the expected longest losing run.
inline constexpr std::string_view SEQUENCIA_ACIMA_DO_ESPERADO =
    " Para um acerto de {0:%} em {1:n} operações, o esperado seria algo perto de {2:n} — a sua "
    "passou disso.";
inline constexpr std::string_view SEQUENCIA_DENTRO_DO_ESPERADO =
    " Para um acerto de {0:%} em {1:n} operações, o esperado é justamente algo perto de {2:n}: "
    "essa sequência é ruído estatístico, não um sinal de que algo quebrou.";
// {0} is the longest losing run and {1} the longest winning run; {1} also picks singular or
// plural. {2} takes one of the two SEQUENCIA fragments.
inline constexpr std::string_view SEQUENCIA_TEXTO =
    "A maior sequência de erros no período foi de {0:n} operações — contra {1:n} "
    "{1|acerto seguido|acertos seguidos} no melhor momento.{2} O perigo de uma sequência raramente "
    "é ela: é a reação a ela, que quase "
    "sempre vem junto com aumento de mão.";
inline constexpr std::string_view SEQUENCIA_ACAO =
    "Deixe escrito, hoje, com a conta fria, o que {0} fará na próxima sequência de {1:n}. Decisão "
    "tomada antes vale mais que decisão tomada no meio — e se o valor perdido nessa conta "
    "assustar, "
    "o tamanho da operação é que está grande demais.";

// recuo-forte
inline constexpr std::string_view RECUO_TITULO = "O quanto a conta recuou no pior momento";
// {1} is the gain that undoes a drop d, which is d / (1 − d): a 25% drop needs 0.25 / 0.75, about
// 33%, matching RECUO_TEXTO's own example.
inline constexpr std::string_view RECUO_QUEDA_PCT =
    " A queda foi de {0:%} do melhor saldo, e desfazer isso pediria {1:%} de ganho.";
// The balance went to zero or below at the bottom: no gain brings it back.
inline constexpr std::string_view RECUO_QUEDA_PCT_SEM_VOLTA =
    " A queda foi de {0:%} do melhor saldo.";
// {2} takes RECUO_QUEDA_PCT or RECUO_QUEDA_PCT_SEM_VOLTA. The second form drops the gain because
// at a drop of 100% or more, d / (1 − d) has no finite positive value.
inline constexpr std::string_view RECUO_TEXTO =
    "Em algum momento o resultado recuou {0} desde o ponto mais alto, e o resultado do período "
    "foi {1} — houve um trecho bem pior do que o número final mostra.{2} Esse recuo merece atenção "
    "por uma razão aritmética: cair e voltar não custam a mesma coisa. Uma queda de 25% exige 33% "
    "de ganho para empatar; uma de 50% exige 100%. É por isso que segurar a queda vem antes de "
    "buscar o ganho.";
inline constexpr std::string_view RECUO_ACAO =
    "Defina qual queda você aceita ver sem mudar nada — e qual queda te faz reduzir o tamanho pela "
    "metade. Ter os dois números escritos evita decidir isso no pior dia.";

// depende-de-uma
inline constexpr std::string_view DEPENDE_TITULO_ACIMA_DE_TUDO =
    "Uma única operação rendeu mais que o período inteiro";
// The two titles differ by whether the best trade beat the whole period. The percentage form takes
// the best trade's share of the profit, e.g. 120 of 300 is 40%.
inline constexpr std::string_view DEPENDE_TITULO_PERCENTUAL =
    "{0:%} do lucro veio de uma única operação";
// {2} is the period's result without the best trade, e.g. 300 minus 120 leaves 180.
inline constexpr std::string_view DEPENDE_TEXTO =
    "A melhor operação sozinha rendeu {0}, e o período inteiro fechou em {1}. Sem ela o resultado "
    "seria {2} — o que está medido aqui pode ser mais sorte do que método que se repete.";
inline constexpr std::string_view DEPENDE_ACAO =
    "Olhe o resultado sem a melhor operação. Se o que sobra não paga o trabalho, o que precisa "
    "melhorar é a operação comum, não a excepcional.";

// retorno-x-queda
inline constexpr std::string_view RETORNO_TITULO =
    "O lucro do período é pequeno perto do susto que ele deu";
inline constexpr std::string_view RETORNO_TEXTO =
    "O período fechou em {0}, mas em algum momento o resultado recuou {1} desde o topo. Para cada "
    "{2} de lucro, o caminho teve {3} de queda.";
inline constexpr std::string_view RETORNO_ACAO =
    "Uma conta assim é difícil de aguentar até quando dá certo. Reduzir o tamanho da operação "
    "encolhe a queda mais rápido do que encolhe o lucro.";

}  // namespace vuro::dicas
