#pragma once
// What the HTML report of a cut is told: for a day or a symbol the command cuts the account
// itself (manual and robot operations alike); the period report comes whole from the analysis.
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "dicas/dica.hpp"
#include "main/analise/conta.hpp"
#include "metricas/metricas.hpp"
#include "painel/contexto.hpp"
#include "painel/observacoes.hpp"

namespace vuro {

class ContaPreparada;

inline constexpr std::string_view TEXTO_SEM_OPERACOES = "não encontrei operações";
inline constexpr std::string_view TEXTO_RECORTE_VAZIO = "não há operação neste recorte";

// The inputs of the report document for a day ("dia") or a symbol ("ativo").
struct RelatorioDoRecorte {
  ContextoPainel contexto;
  Metricas metricas;
  std::vector<Dica> dicas;
  VereditoPeriodo veredito;
  std::string titulo;
  bool ativo = false;
};
using RecorteOuErro = std::variant<RelatorioDoRecorte, std::string>;

// `alvo` is the day (YYYY-MM-DD) or the symbol (exact bytes); `de` and `ate` bound the symbol's
// days, never after `hoje` (and tomorrow) when it is given, and play no part for a day.
RecorteOuErro montar_recorte(const ContaCarregada& conta, std::string_view escopo,
                             std::string_view alvo, std::string_view de, std::string_view ate,
                             std::string_view hoje = {});
// The same of an account kept open, whose balance is known already.
RecorteOuErro montar_recorte(const ContaPreparada& preparada, std::string_view escopo,
                             std::string_view alvo, std::string_view de, std::string_view ate,
                             std::string_view hoje = {});

// The cut's part of a period report's file name: "<de>-a-<ate>", "<dias>dias" or "historico".
std::string recorte_do_periodo(std::string_view de, std::string_view ate, std::int64_t dias);

// Whose report a file name says: the account's number; without one, the chosen file's name
// without its extension (a monitor folder without a number: "conta").
std::string conta_do_nome_relatorio(const ContaCarregada& conta);

// "cadrix-relatorio-<conta>-<recorte>-<carimbo>", without the collision suffix and extension.
std::string base_do_nome_relatorio(std::string_view conta, std::string_view recorte,
                                   std::string_view carimbo);

}  // namespace vuro
