/*
 * Builds the report inputs for a cut of one day or one symbol, and the pieces of a report's file
 * name. Both montar_recorte overloads feed recorte_da_conta and differ only in where the day index
 * and the current balance come from. The loaded account has its balance computed on the program's
 * parallel pool and passes no index, while the prepared account hands over both. recorte_da_conta
 * filters the operations, computes metrics from the balance at the cut's start, then fills
 * context, tips and verdict. Every failure comes back as the string alternative.
 */
#include "main/exportacao/relatorio.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

#include "datas.hpp"
#include "formatacao.hpp"
#include "indice_dias.hpp"
#include "main/analise/analise.hpp"
#include "main/analise/conta_preparada.hpp"
#include "main/analise/corte.hpp"
#include "main/exportacao/arquivos.hpp"
#include "main/paralelo.hpp"
#include "modelo.hpp"
#include "numeros.hpp"
#include "periodos.hpp"
#include "plataforma/caminho.hpp"

namespace vuro {

namespace {

// `saldo_atual`: the account's balance as `saldo_conhecido` tells it; `indice`, its index of
// days when it is open.
RecorteOuErro recorte_da_conta(const ContaCarregada& conta, const IndiceDeDias* indice,
                               double saldo_atual, std::string_view escopo, std::string_view alvo,
                               std::string_view de, std::string_view ate, std::string_view hoje) {
  // This check runs before any date is read, so an account with no operations always gets this
  // text, whatever the scope.
  if (conta.operacoes.empty()) return std::string(TEXTO_SEM_OPERACOES);
  const auto& campos = conta.campos;
  const auto todas = referencias(conta.operacoes);

  RelatorioDoRecorte r;
  r.ativo = escopo == "ativo";
  std::vector<const Operacao*> recorte;
  std::string ultimo_dia;
  if (r.ativo) {
    // A limit that is no day of the calendar would be printed as the period's end.
    if ((!de.empty() && !dia_da_data(de)) || (!ate.empty() && !dia_da_data(ate)))
      return std::string(DATAS_INVALIDAS);
    // As the asset view: a day after today counts only in the whole history.
    ultimo_dia = ate_hoje(ate, hoje);
    recorte = filtrar_periodo(todas, de, ultimo_dia);
    // The symbol match compares bytes exactly, so "win$n" never matches "WIN$N".
    std::erase_if(recorte, [alvo](const Operacao* op) { return op->symbol != alvo; });
    // The period text shows `de` and `ate` as they were given, not the end capped at today.
    r.contexto.texto_periodo = preencher("{0} · {1} a {2}", {alvo, data_br(de), data_br(ate)});
    r.titulo = preencher("Como você foi com o {0}", {alvo});
  } else {
    // A day is a one-day period from `alvo` to `alvo`, so `de` and `ate` are ignored here.
    recorte = filtrar_periodo(todas, alvo, alvo);
    r.contexto.texto_periodo = preencher("dia {0}", {data_br(alvo)});
    r.titulo = preencher("Como foi o dia {0}", {data_br(alvo)});
    ultimo_dia = std::string(alvo);
  }
  // Also reached when `de` falls after `ate`, or when the day or symbol has no operation in the
  // window.
  if (recorte.empty()) return std::string(TEXTO_RECORTE_VAZIO);

  const std::string moeda = moeda_como_esta(campos);
  OpcoesMetricas opcoes;
  opcoes.fechadas_nos_dias = fechadas_da_conta(conta.operacoes, indice);
  // The metrics take only the cut's operations, but the opening balance comes from the whole
  // history, from `saldo_atual` back to the end of `ultimo_dia`.
  r.metricas = calcular_metricas(recorte, saldo_no_inicio(todas, saldo_atual, ultimo_dia), opcoes);
  identificar_conta(r.contexto, conta);
  r.contexto.moeda = moeda;
  // A nonzero magic marks a robot operation; the rest are counted as the user's own, and both
  // counts go into the origin label.
  const auto robos = static_cast<std::uint64_t>(std::count_if(
      recorte.begin(), recorte.end(), [](const Operacao* op) { return op->magic != 0; }));
  r.contexto.rotulo_origem = rotulo_de_origem(recorte.size() - robos, robos);
  r.contexto.fuso = fuso_da_conta(conta, recorte);
  // The subject chosen from the origin label shapes the wording of both the tips and the verdict.
  const Sujeito& sujeito = sujeito_do_recorte(r.contexto.rotulo_origem);
  r.dicas = gerar_dicas(r.metricas, moeda, sujeito, r.contexto.fuso);
  r.veredito = veredito_periodo(r.metricas, moeda, sujeito);
  return r;
}

}  // namespace

RecorteOuErro montar_recorte(const ContaCarregada& conta, std::string_view escopo,
                             std::string_view alvo, std::string_view de, std::string_view ate,
                             std::string_view hoje) {
  return recorte_da_conta(
      conta, nullptr,
      saldo_conhecido(conta.operacoes, saldo_da_conta(conta.campos), &paralelo_do_programa()),
      escopo, alvo, de, ate, hoje);
}

RecorteOuErro montar_recorte(const ContaPreparada& preparada, std::string_view escopo,
                             std::string_view alvo, std::string_view de, std::string_view ate,
                             std::string_view hoje) {
  return recorte_da_conta(preparada.conta(), &preparada.indice(), preparada.saldo(), escopo, alvo,
                          de, ate, hoje);
}

std::string recorte_do_periodo(std::string_view de, std::string_view ate, std::int64_t dias) {
  // Both dates are needed for the date form. Otherwise a positive `dias` wins, so ("2024-05-01",
  // "", 7) gives "7dias", and zero or a negative count gives "historico".
  if (!de.empty() && !ate.empty()) return preencher("{0}-a-{1}", {de, ate});
  if (dias > 0) return preencher("{0}dias", {dias});
  return "historico";
}

std::string conta_do_nome_relatorio(const ContaCarregada& conta) {
  std::string nome = texto_do_campo(conta.campos, "conta", "");
  // An absent or empty "conta" field falls back to the file's stem, so "historico-c.csv" gives
  // "historico-c".
  if (nome.empty()) nome = texto_do_caminho(caminho_de_texto(conta.arquivo).stem());
  return nome.empty() ? std::string("conta") : nome;
}

std::string base_do_nome_relatorio(std::string_view conta, std::string_view recorte,
                                   std::string_view carimbo) {
  // Each part goes through its own cleaner, so the account "12345-6" becomes "12345_6" and the
  // stamp "x/y" becomes "xy".
  return "cadrix-relatorio-" + limpar_conta(conta) + "-" + limpar_trecho(recorte) + "-" +
         limpar_carimbo(carimbo);
}

}  // namespace vuro
