#pragma once
// The analysis of one loaded account: period cut, statistics, observations, notices and the
// rendered account or robot view, as the answer the page receives.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "main/analise/conta.hpp"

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

ResultadoAnalise montar_analise(const ContaCarregada& conta, std::string_view filtro,
                                std::int64_t dias, std::string_view de, std::string_view ate,
                                bool com_relatorio, const Relogio& relogio);
ResultadoAnalise montar_analise(const ContaCarregada& conta, std::string_view filtro,
                                std::int64_t dias, std::string_view de, std::string_view ate,
                                bool com_relatorio);

nlohmann::ordered_json serializar_resultado_analise(const ResultadoAnalise& r);
// The same, taking the texts over instead of copying them (pages can be tens of megabytes).
nlohmann::ordered_json serializar_resultado_analise(ResultadoAnalise&& r);
void serializar_ativos(nlohmann::ordered_json& destino, const std::vector<std::string>& ativos);

ResultadoAnalise analisar_arquivo(std::string_view caminho, std::string_view filtro,
                                  std::int64_t dias, std::string_view de, std::string_view ate);
ResultadoAnalise analisar_pasta(std::string_view pasta, std::string_view filtro, std::int64_t dias,
                                std::string_view de, std::string_view ate);

}  // namespace vuro
