#pragma once
// An open account: what was read from its files and what every analysis of it shares (the
// operations grouped by day, the calendars of the whole history, the views already shown), kept
// while its files stay as they were, so that a new period, a mode change or one day's content
// does not read and group the whole history again.
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "indice_dias.hpp"
#include "main/analise/conta.hpp"
#include "marcos/marco.hpp"
#include "metricas/metricas.hpp"

namespace vuro {

struct EstadoDaVisao;

class ContaPreparada {
 public:
  explicit ContaPreparada(ContaCarregada conta);
  ContaPreparada(const ContaPreparada&) = delete;
  ContaPreparada& operator=(const ContaPreparada&) = delete;

  const ContaCarregada& conta() const { return *conta_; }
  // Keeps the records that `todas` and every list of this account point into: a reading of
  // them for the statistics holds it, and cannot outlive them.
  std::shared_ptr<const void> registros() const { return conta_; }
  const IndiceDeDias& indice() const { return indice_; }
  std::span<const Operacao* const> todas() const { return todas_; }
  // The account's balance, the one every balance of an earlier day is worked back from; 0 when
  // it is none or when, worked back, it reaches 0 somewhere in the history (`saldo_conhecido`).
  double saldo() const { return saldo_; }
  // Its operations closed on some days, as the statistics of a cut of it ask for them.
  FechadasNosDias fechadas_nos_dias() const;

  // Made on first use, once, from any thread.
  const std::vector<double>& resultados_posteriores() const;      // per day, see indice_dias.hpp
  const Metricas& calendario_de_todas() const;                    // `metricas_do_calendario`
  const std::vector<const Operacao*>& operacoes_de_robo() const;  // magic other than 0
  // `lidas`: those operations already read, when the caller has them (the first call decides).
  const Metricas& calendario_dos_robos(const OperacoesLidas* lidas = nullptr) const;
  // The milestones of the trader's own operations on the days before the place `ate_dia` of
  // the index (the later ones are dated after today), in the account's currency; made again
  // only when that place moves.
  std::shared_ptr<const std::vector<Marco>> marcos(std::string_view moeda,
                                                   std::size_t ate_dia) const;

  // What a view (filter and period) needs to answer for one of its days later.
  std::shared_ptr<const EstadoDaVisao> estado(const std::string& chave) const;
  void guardar_estado(const std::string& chave, std::shared_ptr<const EstadoDaVisao> estado) const;

 private:
  std::shared_ptr<const ContaCarregada> conta_;
  IndiceDeDias indice_;
  double saldo_ = 0;
  std::vector<const Operacao*> todas_;

  mutable std::once_flag posteriores_feito_, calendario_feito_, robos_feito_,
      calendario_robos_feito_;
  mutable std::vector<double> posteriores_;
  mutable Metricas calendario_;
  mutable std::vector<const Operacao*> robos_;
  mutable Metricas calendario_robos_;
  mutable std::mutex marcos_mutex_;
  mutable std::size_t marcos_ate_ = 0;
  mutable std::shared_ptr<const std::vector<Marco>> marcos_;

  mutable std::mutex estados_mutex_;
  mutable std::vector<std::pair<std::string, std::shared_ptr<const EstadoDaVisao>>> estados_;
};

// The account of a source ("arquivo" and a chosen file, anything else and a platform folder),
// read again only when a file it came from changed (size, write or change time, or another file
// behind its name); or the loader's sentence. Callers asking for a source while it is being read
// wait for that one load. A few accounts are kept, the least recently used dropped first.
std::variant<std::shared_ptr<const ContaPreparada>, std::string> conta_aberta(
    std::string_view tipo, std::string_view valor);

// Forgets every open account (a cold start, for benchmarks and tests).
void esquecer_contas_abertas();

}  // namespace vuro
