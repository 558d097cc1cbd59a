#pragma once
// Cuts of an account's operations by day text, and the balance at the end of a cut.
// Day texts are "YYYY-MM-DD" (`dia_da_operacao`), compared as `dia_antes` orders them.
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "dicas/dica.hpp"
#include "metricas/metricas.hpp"
#include "operacao.hpp"

namespace vuro {

// A day limit as the cuts compare it: "2024.03.01" and "2024-03-01" are the same limit.
std::string dia_com_hifens(std::string_view dia);
// References to every record of a list, in its order.
std::vector<const Operacao*> referencias(std::span<const Operacao> operacoes);

// Operations whose day lies in [de, ate] (both inclusive, '.' read as '-'), in list order.
// Empty when a limit is empty or `de` comes after `ate`.
std::vector<const Operacao*> filtrar_periodo(std::span<const Operacao* const> operacoes,
                                             std::string_view de, std::string_view ate);

// Step of `filtrar_periodo`: from `posicao` on, the next operation whose day lies in [de, ate]
// as given (already normalised); `posicao` moves past it. nullptr when none is left.
const Operacao* proxima_op_no_periodo(std::span<const Operacao* const> operacoes,
                                      std::size_t& posicao, std::string_view de,
                                      std::string_view ate);

// Balance at the end of `dia` when `saldo` is the balance after the account's last operation;
// 0 when `saldo` is 0 or less.
double saldo_no_inicio(std::span<const Operacao* const> operacoes, double saldo,
                       std::string_view dia);

// Step of a lazy filter: from `posicao` on, the next operation whose day is on or after `dia`
// (`dia` used unchanged); `posicao` moves past it. nullptr when none is left.
const Operacao* primeira_op_desde(std::span<const Operacao* const> operacoes, std::size_t& posicao,
                                  std::string_view dia);

// Step of a lazy filter over observations: the next one graded `Evoluiu`, as a copy.
std::optional<Dica> clonar_visiveis(std::span<const Dica> dicas, std::size_t& posicao);

// Step of a copy over day rows: the next row, as a copy.
std::optional<OperacaoDia> clonar_grupos(std::span<const OperacaoDia> linhas, std::size_t& posicao);

}  // namespace vuro
