#pragma once
// An account's operations grouped by their day once, so that a cut or one day's operations
// cost what they hold and not the whole history again.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "operacao.hpp"
#include "repartir.hpp"

namespace vuro {

struct IndiceDeDias {
  std::vector<std::string> dias;         // distinct `dia_da_operacao` texts, in day order
  std::vector<std::uint32_t> dia_da_op;  // for each operation of the list, its day's place
  std::vector<std::uint32_t> inicio;     // day d holds ordem[inicio[d] .. inicio[d + 1])
  std::vector<std::uint32_t> ordem;      // places of the operations, by day, list order inside
  std::vector<double> resultado;         // net result of each day's operations
};

IndiceDeDias indexar_dias(std::span<const Operacao> operacoes, const Paralelo* paralelo = nullptr);

// Place of the first day on or after `dia` / after `dia` (`dia_antes`), or dias.size().
std::size_t primeiro_dia_desde(const IndiceDeDias& indice, std::string_view dia);
std::size_t primeiro_dia_apos(const IndiceDeDias& indice, std::string_view dia);
// Place of `dia` itself, or dias.size() when no operation fell on it.
std::size_t lugar_do_dia(const IndiceDeDias& indice, std::string_view dia);

// The operations whose day's place lies in [de, ate), in list order.
std::vector<const Operacao*> operacoes_dos_dias(std::span<const Operacao> operacoes,
                                                const IndiceDeDias& indice, std::size_t de,
                                                std::size_t ate);
// The operations of one day's place, in list order.
std::vector<const Operacao*> operacoes_do_dia(std::span<const Operacao> operacoes,
                                              const IndiceDeDias& indice, std::size_t dia);

// For each day's place, the net result of all later days, summed from the last day back (the
// balance at the start of a day is the final balance minus this).
std::vector<double> resultados_posteriores(std::span<const Operacao> operacoes,
                                           const IndiceDeDias& indice);

// `saldo`, the balance after an account's last operation, when the balance worked back from it
// day by day (`resultado_por_dia`, the days in order) stays above 0 at the end of every day and
// before the first; else 0. Money that came in or went out along the way leaves a balance worked
// back from today's that reaches 0 somewhere: then no balance worked back from it is one, on any
// of its periods.
double saldo_conhecido(std::span<const double> resultado_por_dia, double saldo);
// The same for an account's operations (any order).
double saldo_conhecido(std::span<const Operacao> operacoes, double saldo,
                       const Paralelo* paralelo = nullptr);

}  // namespace vuro
