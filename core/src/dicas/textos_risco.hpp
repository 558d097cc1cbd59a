/*
 * Holds the wording of the risk, quality and cost rules: average risk per operation, its
 * variation, the chance of halving the account, edge against spread, and the share of gains eaten
 * by costs. The risco-alto rule has two variants: one for an asset already at its minimum size and
 * one for a size that was chosen. The risco-de-ruina rule has a separate text and action for when
 * operations have no edge.
 */
#pragma once
// Texts of the rules on risk, quality and costs: risco-alto, risco-inconsistente,
// risco-de-ruina, qualidade-sistema, pedagio.
#include <string_view>

namespace vuro::dicas {

// Wording of a risk level by grade: DeOlho, Atrapalha, Prioridade.
inline constexpr std::string_view FAIXA_DE_RISCO_DE_OLHO = "um pouco fora do saudável";
// The three grades run from mildest to strongest. Each is shaped to fill {2} of RISCO_ALTO_TEXTO
// after "do saldo daquele momento,".
inline constexpr std::string_view FAIXA_DE_RISCO_ATRAPALHA = "bastante fora do saudável";
inline constexpr std::string_view FAIXA_DE_RISCO_PRIORIDADE = "muito fora do saudável";

// risco-alto, heavy asset
inline constexpr std::string_view RISCO_PESADO_TITULO = "O ativo é pesado para o tamanho da conta";
// {0} is the average amount at risk and {1} its share of the balance. {2} is the balance at which
// that amount would be 2%, e.g. 50 at risk gives 50 / 0.02 = 2500.
inline constexpr std::string_view RISCO_PESADO_TEXTO =
    "Cada operação coloca em média {0} em risco — {1:%} do saldo. Só que esse percentual não é "
    "uma escolha: as operações já estão no menor tamanho possível, e não existe meio lote. O que "
    "você vê aqui é a divisão entre um ativo pesado e um capital pequeno — para essa mesma "
    "operação "
    "representar 2% da conta, o saldo precisaria ser de cerca de {2}. Isso não quer dizer que a "
    "operação não deva ser feita; quer dizer que ela expõe mais do que a referência comum, e você "
    "precisa saber disso ao decidir quantas fazer.";
inline constexpr std::string_view RISCO_PESADO_ACAO =
    "Como o tamanho não dá para reduzir, o que resta no seu controle é a quantidade: quantas "
    "operações por dia, e quanto o dia inteiro pode perder. Duas operações erradas seguidas aqui "
    "já "
    "pesam como uma semana em conta maior — vale ter esse limite escrito antes de começar o dia.";

// risco-alto, size chosen
inline constexpr std::string_view RISCO_ALTO_TITULO =
    "O tamanho da aposta decide mais que o método";
inline constexpr std::string_view RISCO_ALTO_TEXTO =
    "Cada operação coloca em média {0} em risco — {1:%} do saldo daquele momento, {2}. Isso "
    "importa mais do que parece: com o MESMO sistema — mesmo acerto, mesmo alvo — a chance de "
    "perder um quarto da conta cresce muito rápido conforme o risco por operação sobe. Não é o "
    "método que quebra a conta, é a dose. Quem opera com resultado auditado trabalha entre 1% e "
    "2%, "
    "e REDUZ esse tamanho quando está perdendo.";
// {0} is 2% of the balance, e.g. 100 for a balance of 5000. The 2% is fixed wording, as in
// RISCO_PESADO_TEXTO and RISCO_ALTO_TEXTO.
inline constexpr std::string_view RISCO_ALTO_ACAO =
    "Defina antes de abrir a tela: cada operação arrisca no máximo um valor fixo. Para ficar em 2% "
    "do saldo, esse valor seria perto de {0} — e o lote passa a ser consequência da distância do "
    "stop, não uma escolha à parte.";

// risco-inconsistente
inline constexpr std::string_view RISCO_VAR_TITULO =
    "O valor arriscado muda muito de uma operação para outra";
// {0} is the mean risk, {1} its variation around the mean and {2} the largest risk in the period.
inline constexpr std::string_view RISCO_VAR_TEXTO =
    "O risco médio é {0}, mas varia {1:~%} em torno disso — a maior aposta do período "
    "foi "
    "{2}. Quando o tamanho oscila, o resultado passa a depender de QUAIS operações deram certo, "
    "não "
    "de quantas.";
inline constexpr std::string_view RISCO_VAR_ACAO =
    "Calcule o lote a partir da distância do stop, para que todas as operações arrisquem o mesmo "
    "dinheiro. Lote fixo com stop variável não é risco fixo.";

// risco-de-ruina
inline constexpr std::string_view RUINA_TITULO = "Risco de perder metade da conta: {0:%}";
// Takes the same figure as {0} of RUINA_TITULO, with a different format spec.
inline constexpr std::string_view RUINA_TEXTO =
    "Mantendo este tamanho de risco e este desempenho, a chance de a conta cair à metade antes de "
    "crescer é de {0:~%}. É uma projeção do padrão atual, não uma previsão — mas ela "
    "responde a uma coisa só: o tamanho da aposta.";
inline constexpr std::string_view RUINA_ACAO =
    "Reduzir o risco por operação pela metade derruba esse número muito mais do que acertar mais "
    "vezes. É o ajuste mais barato que existe.";

// With no edge per operation the account halves at any size: the size is not what changes it.
inline constexpr std::string_view RUINA_SEM_VANTAGEM_TEXTO =
    "Com este desempenho, em média as operações não ganham mais do que perdem: mantido esse "
    "padrão, a conta chega à metade cedo ou tarde, com qualquer tamanho de risco — operar menor "
    "só faz demorar mais. É uma projeção do padrão atual, não uma previsão.";
// Pairs with RUINA_SEM_VANTAGEM_TEXTO in place of RUINA_ACAO, because advice to halve the risk
// does not apply when the account halves at any size.
inline constexpr std::string_view RUINA_SEM_VANTAGEM_ACAO =
    "O que muda esse número é a vantagem de cada operação: mais acertos com o mesmo ganho médio, "
    "ou um ganho médio maior diante da perda média. Até lá, reduzir o risco só compra tempo para "
    "fazer esse ajuste.";

// qualidade-sistema
inline constexpr std::string_view QUALIDADE_TITULO =
    "A vantagem por operação é pequena perto do sobe-e-desce";
// {0} is the mean return per unit risked, {1} its spread and {2} the score. The 1,5 cutoff is
// fixed wording, not an argument.
inline constexpr std::string_view QUALIDADE_TEXTO =
    "Cada operação devolve em média {0:,2} vez o que arriscou, mas o resultado individual varia "
    "{1:,2} para cima e para baixo. Na régua mais usada para isso, o sistema pontua {2:,1} — "
    "abaixo "
    "de 1,5 é considerado difícil de operar, porque a sequência ruim chega antes de a vantagem "
    "aparecer.";
inline constexpr std::string_view QUALIDADE_ACAO =
    "Ou o ganho médio sobe, ou a variação cai (mesmo alvo, mesmo stop, mesma regra). Operar mais "
    "não melhora este número.";

// pedagio
inline constexpr std::string_view PEDAGIO_TITULO = "Custos consumiram {0:%} do que {1} ganhou";
// {0} is the amount of commission and swap, and {1} its share of what the winning operations
// produced, e.g. 80 of 400 is 20%. That share can also fill {0} of PEDAGIO_TITULO.
inline constexpr std::string_view PEDAGIO_TEXTO =
    "Somando corretagem e swap, {0} saíram da conta no período — {1:%} de tudo o que as "
    "operações vencedoras produziram. Quanto mais curta a operação, maior o peso desse pedágio.";
inline constexpr std::string_view PEDAGIO_ACAO =
    "O custo acompanha a quantidade de operações e o tempo que cada uma fica aberta. É por aí que "
    "este número muda — operar menos vezes, ou segurar um pouco mais as operações que estão indo "
    "bem.";

}  // namespace vuro::dicas
