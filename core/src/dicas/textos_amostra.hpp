/*
 * Holds the Portuguese wording, as compile-time string views, of the short-sample warning and of
 * the praise for a positive period with controlled risk. Each rule has a title, a text with
 * numbered placeholders and an action.
 */
#pragma once
// Texts of the rules on the sample and on praise: ainda-juntando, bem-feito.
#include <string_view>

namespace vuro::dicas {

inline constexpr std::string_view JUNTANDO_TITULO = "Amostra curta";
// Placeholder {1} is shaped to take one of the two JUNTANDO_OPERACOES wordings, which carry their
// own noun. The 30 is fixed in the wording, not passed as an argument.
inline constexpr std::string_view JUNTANDO_TEXTO =
    "{0:n} {1} no período selecionado. Abaixo de umas 30, qualquer padrão pode ser sorte — "
    "inclusive "
    "um resultado bom.";
// {0} = the count: "1 operação sua".
inline constexpr std::string_view JUNTANDO_OPERACOES_VOCE =
    "{0|operação sua|operações suas} — as de robô são avaliadas à parte, no modo robô";
inline constexpr std::string_view JUNTANDO_OPERACOES = "{0|operação|operações}";
inline constexpr std::string_view JUNTANDO_ACAO =
    "Aumentar a janela de análise no seletor acima costuma resolver, se houver histórico mais "
    "antigo nesta conta. Se não houver, é só continuar: o tempo resolve sozinho.";
// The same in a report document, which has no selector.
inline constexpr std::string_view JUNTANDO_ACAO_DOCUMENTO =
    "Gerar este relatório de novo com um período mais longo costuma resolver, se houver histórico "
    "mais antigo nesta conta. Se não houver, é só continuar: o tempo resolve sozinho.";

inline constexpr std::string_view BEM_FEITO_TITULO =
    "Você fechou o período no positivo, com o risco sob controle";
// {0} is the subject of the sentence and {1} the period's result. The claim that every operation
// had a stop is fixed wording, not an argument.
inline constexpr std::string_view BEM_FEITO_TEXTO =
    "{0} fechou o período em {1} com {2:n} operações, todas com stop definido e nenhuma perda além "
    "do "
    "combinado. É assim que uma conta cresce sem sustos.";
inline constexpr std::string_view BEM_FEITO_ACAO =
    "Continue exatamente assim. Anote o que está funcionando agora — é o que você vai querer "
    "lembrar "
    "no próximo mês difícil.";

}  // namespace vuro::dicas
