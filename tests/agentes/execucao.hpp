#pragma once
// Plays a scripted account against each agent and gathers, at every checkpoint, what the
// agent left in its folder and what the program's own status code says of it.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "mt5/status.hpp"
#include "operacao.hpp"
#include "roteiro.hpp"

namespace vuro::agentes {

struct Saida {
  std::optional<std::string> posicoes, conta, stops;
  std::optional<std::string> relogios;     // Expert Advisor: relogios.csv
  std::optional<std::string> diagnostico;  // cBot: diagnostico.txt
  StatusInstalacao status;
  std::vector<std::string> diario;
  std::map<std::string, std::int64_t> idades;  // file -> seconds since written (computer's clock)
  std::string aviso;                           // the chart notice's text
  std::string estado = "rodando";              // cBot: "caiu" when an exception stopped it
  std::vector<std::string> escritas_no_lugar;  // Expert Advisor: final files written in place
  std::vector<std::string> fora_do_sandbox;    // cBot: calls its sandbox would refuse
  bool exibida = true;  // Expert Advisor: false while another account holds its terminal
  // The account as the program opens the agent's folder: its operations with their times on the
  // computer's clock, or the program's sentence when it refuses it.
  std::vector<Operacao> no_programa;
  std::string recusa_do_programa;
};

// Opens `pasta` (a MetaTrader data folder or a cTrader account folder) as the program does.
void abrir_como_o_programa(Saida& saida, const std::filesystem::path& pasta);

// Checkpoint number -> account login -> what was there.
using Resultado = std::map<int, std::map<std::int64_t, Saida>>;

// The Expert Advisor (compiled from CadrixMonitor.mq5 through mql5_para_cpp.py) in a terminal
// of that account mode ("hedging" or "netting"), one data folder per account under `pasta`.
Resultado executar_expert_advisor(const Roteiro& roteiro, const std::string& modo,
                                  const std::filesystem::path& pasta);

// The cBot (compiled with Mono against the stand-in API) run by the stand-in platform, on the
// script's clock (libfaketime, and sono_monotonico.c before it).
struct ProgramasCtrader {
  std::filesystem::path mono, simulador, robo, faketime, sono;
};
Resultado executar_cbot(const Roteiro& roteiro, const ProgramasCtrader& programas,
                        const std::filesystem::path& pasta);

}  // namespace vuro::agentes
