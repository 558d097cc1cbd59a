#pragma once
// A chosen period of an account against the period of the same length that ends the day
// before it: the comparison screen's answer and the row the comparisons workbook gets back.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "main/analise/conta.hpp"
#include "painel/comparacao.hpp"

namespace vuro {

class ContaPreparada;

// One compared measure, owned (the comparison page's item points at static texts).
struct DeltaComparacao {
  std::string chave;
  std::string rotulo;
  std::string valor;
  double variacao_pct = 0;  // not a number (null in JSON) when nothing measures a change
  bool melhorou = false;
  double numero = 0;  // the value `valor` shows, for the workbook's number cells
};

struct ResumoComparacao {
  std::string de;  // as the command received them
  std::string ate;
  std::string de_ant;  // YYYY-MM-DD
  std::string ate_ant;
  std::string moeda;
  std::string veredito;
  std::vector<DeltaComparacao> deltas;
  std::uint64_t n = 0;
  std::uint64_t n_ant = 0;
  double resultado = 0;
  double resultado_ant = 0;
  double media_pct = 0;
};

struct ResultadoComparacao {
  bool ok = false;
  std::string erro;  // shown by the page inside a notice box, as HTML
  std::string html;
  std::string cards;
  ResumoComparacao resumo;
};

// The form every refusal takes: the sentence, and everything else empty or zero.
ResultadoComparacao comparacao_com_erro(std::string erro);
std::vector<DeltaComparacao> copiar_deltas(std::span<const DeltaMetrica> deltas);

// `de` and `ate` are the chosen period's first and last day, YYYY-MM-DD. Neither period holds
// a day after `hoje` (and tomorrow), the computer's date, when it is given.
ResultadoComparacao montar_comparacao(const ContaCarregada& conta, std::string_view de,
                                      std::string_view ate, std::string_view hoje = {});
// The same of an account kept open, whose balance is known already.
ResultadoComparacao montar_comparacao(const ContaPreparada& preparada, std::string_view de,
                                      std::string_view ate, std::string_view hoje = {});
ResultadoComparacao pesquisar_desempenho(std::string_view tipo, std::string_view valor,
                                         std::string_view de, std::string_view ate);

// Takes the pages over instead of copying them.
nlohmann::ordered_json serializar_resultado_comparacao(ResultadoComparacao&& r);

}  // namespace vuro
