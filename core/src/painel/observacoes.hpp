#pragma once
// Observation cards, the per-tab template that carries them, and the verdict of a cut.
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "dicas/dica.hpp"
#include "formatacao.hpp"

namespace vuro {

struct Metricas;

struct VereditoPeriodo {
  std::string texto;       // HTML; the opening clause in bold
  std::string_view farol;  // "verde", "amarelo" or "vermelho"
};

// At most eight cards; `vazio` (HTML, written unchanged) when the list is empty.
std::string cartoes_dicas(std::span<const Dica> dicas, std::string_view vazio);
// An inert <template class='obs-aba'> the page swaps into the drawer for one journal tab.
// Money on the pages: `valor_com_moeda` (the money of the sentences too), escaped.
std::string dinheiro_da_pagina(std::string_view moeda, double valor);
// A period without a win (or a loss) has no average of it: the pages say which it lacks, in the
// words the comparison uses for the measure it cannot take.
inline constexpr std::string_view NENHUM_GANHO = "nenhuma operação deu ganho";
inline constexpr std::string_view NENHUMA_PERDA = "nenhuma operação deu perda";
// The "Quando ganha, leva" card: the average win (or "—") and the line under it.
std::pair<std::string, std::string> ganho_e_perda_da_pagina(const Metricas& m,
                                                            std::string_view moeda);
// "Observações", "1 observação" or "{n} observações".
std::string rotulo_de_observacoes(std::size_t n);

std::string aba_observacoes(std::string_view chave, std::span<const Dica> dicas,
                            std::string_view vazio);
// `nome` is the subject's capitalised name, written unchanged.
VereditoPeriodo veredito_periodo(const Metricas& m, std::string_view moeda, std::string_view nome);
VereditoPeriodo veredito_periodo(const Metricas& m, std::string_view moeda, const Sujeito& sujeito);

// An observation text for a card: escaped, with <b>…</b> pairs and <br> given back, since the
// account's own cards (achievements, milestones) use them; nothing else gets through.
std::string texto_de_observacao(std::string_view texto);

}  // namespace vuro
