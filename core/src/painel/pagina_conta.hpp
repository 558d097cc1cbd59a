#pragma once
// The account page, "Minha conta": one whole HTML document with its own style sheet. It works
// opened alone in a browser (no script), and the program's window cuts its body out.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "dicas/dica.hpp"
#include "metricas/metricas.hpp"
#include "painel/barras.hpp"
#include "painel/contexto.hpp"
#include "painel/visao_dia.hpp"

namespace vuro {

// Deployment settings shown in the footer beside the maker's name.
inline constexpr std::string_view RODAPE_PERFIL_SOCIAL = "@orvanel";
inline constexpr std::string_view RODAPE_DOMINIO = "orvanel.example.com";

inline constexpr std::string_view TEXTO_SEM_DICAS =
    "Ainda juntando dados. As observações aparecem quando houver operações suficientes para uma "
    "conclusão honesta.";

// `veredito_texto` (HTML) and `farol` as `veredito_periodo` gives them.
std::string pagina_minha_conta(const ContextoPainel& contexto, const Metricas& periodo,
                               const std::vector<Dica>& dicas, std::string_view veredito_texto,
                               std::string_view farol,
                               VisoesDosDias visoes = VisoesDosDias::na_pagina);

// Wins × 100 / operations, 0 without operations.
double taxa_de_acerto(std::uint64_t ganhos, std::uint64_t n);
// The market-session bar rows of a cut, labelled on the computer's clock when it can be.
std::vector<LinhaBarra> linhas_de_sessao(const Metricas& m, const FusoConta& fuso);

}  // namespace vuro
