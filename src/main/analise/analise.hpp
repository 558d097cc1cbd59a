#pragma once
// The analysis of one loaded account: period cut, statistics, observations, notices and the
// rendered account or robot view, as the answer the page receives.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "formatacao.hpp"
#include "main/analise/conta.hpp"
#include "main/analise/conta_preparada.hpp"
#include "painel/contexto.hpp"
#include "painel/visao_dia.hpp"

namespace vuro {

struct ResultadoAnalise {
  bool ok = false;
  std::string erro;
  std::string html;
  std::string conta;
  std::string corretora;
  std::string periodo;
  std::uint64_t n_manual = 0;
  std::uint64_t n_robo = 0;
  bool tem_magic = false;
  std::string filtro_usado;
  std::string nota;
  std::vector<std::string> ativos;
  std::string relatorio;
};

ResultadoAnalise falha_de_analise(std::string erro);

// Who made a cut's operations: "operações suas" (none by a robot, also when empty), "operações de
// robô" (none by hand) or "todas as operações".
std::string_view rotulo_de_origem(std::uint64_t n_manual, std::uint64_t n_robo);

// `agora_utc_seg` and `hoje` come from the clock of the caller (tests fix them).
struct Relogio {
  std::int64_t agora_utc_seg = 0;
  std::string hoje;  // YYYY-MM-DD on the computer's clock
};
Relogio relogio_do_sistema();

struct OpcoesAnalise {
  bool com_relatorio = false;
  // The program's window asks for each day when it shows it; whole pages (every day written
  // in) are what a page opened alone would carry.
  VisoesDosDias visoes = VisoesDosDias::na_pagina;
};

ResultadoAnalise montar_analise(const ContaPreparada& conta, std::string_view filtro,
                                std::int64_t dias, std::string_view de, std::string_view ate,
                                const OpcoesAnalise& opcoes, const Relogio& relogio);
// The whole page, every day written in, for an account loaded by the caller.
ResultadoAnalise montar_analise(const ContaCarregada& conta, std::string_view filtro,
                                std::int64_t dias, std::string_view de, std::string_view ate,
                                bool com_relatorio, const Relogio& relogio);
ResultadoAnalise montar_analise(const ContaCarregada& conta, std::string_view filtro,
                                std::int64_t dias, std::string_view de, std::string_view ate,
                                bool com_relatorio);

// The robots of a robot page: magic number and name in page order, and each one's place found
// by its magic number.
struct RobosEmOrdem {
  std::vector<std::pair<std::int64_t, std::string>> robos;
  std::vector<std::uint32_t> por_magic;  // places in `robos`, ascending magic
  // The place of `magic` in page order; `robos.size()` when the page has no such robot.
  std::size_t lugar(std::int64_t magic) const;
};

// What a view of an account (filter and period, as the analysis left it) needs to write one of
// its days: the page context, the voice of the day's observations, the robots in page order.
struct EstadoDaVisao {
  ContextoPainel contexto;  // without statistics
  double saldo = 0;
  bool so_manuais = false;  // the day tabs observe only the trader's own operations
  const Sujeito* sujeito = nullptr;
  // Day views cover the days [dia_de, dia_ate) of the index; the account view has a tab of
  // observations for every day, the robot view none.
  std::size_t dia_de = 0;
  std::size_t dia_ate = 0;
  RobosEmOrdem robos;
};

// One day of an analysed view: its view and its observations tab, exactly as the whole page
// carries them (empty texts when the page has none for that day).
struct ConteudoDoDia {
  bool ok = false;
  std::string erro;
  std::string visao;
  std::string aba;
};

ConteudoDoDia conteudo_do_dia(const ContaPreparada& conta, std::string_view filtro,
                              std::int64_t dias, std::string_view de, std::string_view ate,
                              std::string_view dia, const Relogio& relogio);
ConteudoDoDia conteudo_do_dia(std::string_view tipo, std::string_view valor,
                              std::string_view filtro, std::int64_t dias, std::string_view de,
                              std::string_view ate, std::string_view dia);
nlohmann::ordered_json serializar_conteudo_do_dia(ConteudoDoDia&& c);

nlohmann::ordered_json serializar_resultado_analise(const ResultadoAnalise& r);
// The same, taking the texts over instead of copying them (pages can be tens of megabytes).
nlohmann::ordered_json serializar_resultado_analise(ResultadoAnalise&& r);
void serializar_ativos(nlohmann::ordered_json& destino, const std::vector<std::string>& ativos);

ResultadoAnalise analisar_arquivo(std::string_view caminho, std::string_view filtro,
                                  std::int64_t dias, std::string_view de, std::string_view ate);
ResultadoAnalise analisar_pasta(std::string_view pasta, std::string_view filtro, std::int64_t dias,
                                std::string_view de, std::string_view ate);

}  // namespace vuro
