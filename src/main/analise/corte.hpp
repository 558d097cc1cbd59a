#pragma once
// The asset view and the period comparison cut an account by day and also need its balance at
// the end of a cut. Both walk the operations once, reading each operation's day a single time:
// on accounts of a million operations every extra pass over the dates shows.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "datas.hpp"
#include "indice_dias.hpp"
#include "metricas/metricas.hpp"
#include "operacao.hpp"

namespace vuro {

struct DiaDaOperacao {
  std::string texto;    // as `dia_da_operacao` writes it
  std::int64_t numero;  // that text's day number
};
DiaDaOperacao ler_dia_da_operacao(const Operacao& op);

// The account's operations closed on some days, as the statistics of a cut of it ask for them
// (`OpcoesMetricas::fechadas_nos_dias`): from its index of days when it is open, else by a walk.
// `operacoes` (and `indice`) outlive the statistics.
FechadasNosDias fechadas_da_conta(std::span<const Operacao> operacoes,
                                  const IndiceDeDias* indice = nullptr);

// A day limit as the cuts compare it: every '.' read as '-'.
std::string limite_de_dia(std::string_view dia);

// The last day a cut by dates holds: `ate` (as `limite_de_dia` writes it), or the last day of
// today (`ultimo_dia_de_hoje`) when that comes first. A later day is a wrong clock's or file's
// and counts only in the whole history. `ate` itself when `hoje` is no day.
std::string ate_hoje(std::string_view ate, std::string_view hoje);

// A real day written as the page writes it (YYYY-MM-DD, or with dots), or nothing at all; a
// sentence never repeats a date text that is neither.
bool eh_dia_ou_vazio(std::string_view texto);
inline constexpr std::string_view DATAS_INVALIDAS = "escolha uma data inicial e uma final válidas";

// A period [de, ate] of day texts, both included, as the account-wide cut takes it: it holds
// nothing when a limit is empty or `de` comes after `ate`.
class PeriodoDeDias {
 public:
  PeriodoDeDias(std::string_view de, std::string_view ate)
      : de_(limite_de_dia(de)), ate_(limite_de_dia(ate)) {
    valido_ = !de_.empty() && !ate_.empty() && !dia_antes(ate_, de_);
  }
  bool contem(std::string_view dia) const {
    return valido_ && !dia_antes(dia, de_) && !dia_antes(ate_, dia);
  }

 private:
  std::string de_;
  std::string ate_;
  bool valido_ = false;
};

// Net results of the operations after a closing day, summed in account order, so that the
// balance at the end of that day matches the account-wide rule to the last bit.
class SaldoNoFim {
 public:
  explicit SaldoNoFim(std::string_view dia) : limite_(limite_de_dia(dia)) {}
  void somar(const Operacao& op, std::string_view dia) {
    if (dia_antes(limite_, dia)) depois_ += resultado_liquido(op);
  }
  // 0 when the account's balance is unknown.
  double saldo(double saldo_atual) const { return saldo_atual > 0 ? saldo_atual - depois_ : 0; }

 private:
  std::string limite_;
  double depois_ = 0;
};

}  // namespace vuro
