#pragma once
// Statistics of one list of closed operations: any cut of an account (a period, a robot, an
// asset, a week). One pure function fills the whole record.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "datas.hpp"
#include "metricas/leitura.hpp"
#include "operacao.hpp"
#include "repartir.hpp"

namespace vuro {

// A table by day ("YYYY-MM-DD") or month ("YYYY-MM") text, in the order of the days' numbers.
template <class Valor>
using PorDia = std::map<std::string, Valor, OrdemDosDias>;

// Totals of one group: the value of every table.
struct ResumoGrupo {
  std::uint64_t n = 0;
  double resultado = 0;
  std::uint64_t ganhos = 0;
  friend bool operator==(const ResumoGrupo&, const ResumoGrupo&) = default;
};

// The operations by the market session of their own opening moment in UTC (Ásia, Europa,
// Américas); those that do not know that moment, by their open hour, which the account's offsets
// place (`resumo_por_sessao`).
struct PorSessao {
  std::array<ResumoGrupo, 3> sessoes{};
  std::map<std::uint32_t, ResumoGrupo> pela_hora;
  friend bool operator==(const PorSessao&, const PorSessao&) = default;
};

struct RelogioDaSessao {
  std::int32_t inicio = 0;
  std::int32_t fim = 0;
  friend bool operator==(const RelogioDaSessao&, const RelogioDaSessao&) = default;
};

// The least and the most a clock stood from UTC, in minutes.
struct DesviosDoUtc {
  std::int32_t menor = 0;
  std::int32_t maior = 0;
  friend bool operator==(const DesviosDoUtc&, const DesviosDoUtc&) = default;
};

// One row of the day view.
struct OperacaoDia {
  std::string hora;  // "HH:MM" of the open time; "00:00" when it cannot be read
  std::string dia;   // open date "YYYY-MM-DD", even when the row is filed under its close day
  std::string symbol;
  std::string_view lado;  // "compra" or "venda", static text
  double volume = 0;
  double resultado = 0;
  double preco_ent = 0;
  double preco_sai = 0;
  std::optional<double> sl;  // last stop, else initial; only for operations with stop data
  std::optional<double> tp;
  std::optional<std::uint64_t> duracao_min;
  std::int64_t magic = 0;
  friend bool operator==(const OperacaoDia&, const OperacaoDia&) = default;
};

inline constexpr std::size_t MAX_LINHAS_POR_DIA = 300;

// One day of the statistics: at most MAX_LINHAS_POR_DIA rows, totals over all of its operations.
struct DiaResumo {
  std::vector<OperacaoDia> operacoes;
  std::uint64_t n = 0;
  std::uint64_t ganhos = 0;
  // Counted by the rule of `Metricas::perdas`: a day's operations that net 0,00 are in neither.
  std::uint64_t perdas = 0;
  double resultado = 0;
  std::map<std::string, ResumoGrupo> por_ativo;
  std::map<std::uint32_t, ResumoGrupo> por_hora;
  PorSessao por_sessao;
  // Of each session, how far the clock stood from UTC at the opening of the day's first and last
  // operations in it: the hours that clock showed for the session that day (a change of summer
  // time may fall inside it).
  std::array<std::optional<RelogioDaSessao>, 3> relogio_da_sessao{};
  friend bool operator==(const DiaResumo&, const DiaResumo&) = default;
};

// One point of the result curve: cumulative net result up to and including `dia`.
struct PontoCurva {
  std::string dia;
  double acumulado = 0;
  friend bool operator==(const PontoCurva&, const PontoCurva&) = default;
};

// The magic number with the most revenge and growing-hand events.
struct OperadorDestaque {
  std::int64_t magic = 0;
  std::uint64_t eventos = 0;
  friend bool operator==(const OperadorDestaque&, const OperadorDestaque&) = default;
};

struct Metricas {
  // Counts, sums and ratios.
  std::uint64_t n = 0;
  double resultado = 0;
  std::uint64_t ganhos = 0;
  std::uint64_t perdas = 0;
  std::uint64_t zeradas = 0;
  double ganho_medio = 0;
  double perda_media = 0;  // negative
  double maior_ganho = 0;
  double maior_perda = 0;
  double fator_lucro = 0;  // +inf when nothing was lost
  double expectativa = 0;
  double payoff = 0;
  double payoff_empate = 0;  // +inf without wins
  double custos = 0;
  double pedagio = 0;
  double dependencia = 0;
  double retorno_queda = 0;
  double saldo_base = 0;
  // The balance the cut began with. Where the positions carry the balance each trade opened
  // with, the one the account held when the cut's first trade closed: with what came in or went
  // out before, even while a trade opened earlier was still running. Else `saldo_base` −
  // `resultado`. 0 when it is not known: a balance written as 0 or below, or one worked back
  // that comes to 0 or below anywhere in the cut.
  double saldo_inicio = 0;
  // A deposit or a withdrawal is neither a gain nor a loss. Money put in during the cut: the
  // most the account held apart from the cut's results at the end of any of its days, less
  // `saldo_inicio`. The cut's return is of `saldo_inicio` + `aportes`.
  double aportes = 0;
  // Money in or out from the cut's start to its largest drawdown: what the account held apart
  // from the cut's results at the peak, or more that came in before the bottom, less
  // `saldo_inicio`. The balance at the peak is `saldo_inicio` + this + `queda_pico`.
  double movido_ate_a_queda = 0;

  // Day rows, curve and group tables.
  std::vector<PontoCurva> curva;
  double queda = 0;
  double queda_pct = 0;   // of the profit accumulated at the peak, not of the balance
  double queda_pico = 0;  // the curve's peak the largest drawdown fell from
  PorDia<ResumoGrupo> dias;
  PorDia<DiaResumo> dias_detalhe;
  std::map<std::uint32_t, ResumoGrupo> por_hora;
  PorSessao por_sessao;
  // Of each session, how far the operations' clock stood from UTC at the openings counted in it
  // by their own moment: the hours that clock showed for it along the cut.
  std::array<std::optional<DesviosDoUtc>, 3> desvios_da_sessao{};
  std::array<ResumoGrupo, 7> por_dia_semana{};  // Monday first
  PorDia<ResumoGrupo> por_mes;                  // "YYYY-MM"
  std::map<std::string, ResumoGrupo> por_ativo;
  // By magic number, 0 = manual: the trader and, of the robots, the MAX_ROBOS_POR_ROBO that
  // weigh most on the result (a robot that puts a new magic on every order would make a group
  // per operation); the others summed apart.
  std::map<std::int64_t, ResumoGrupo> por_robo;
  ResumoGrupo outros_robos;
  std::uint64_t n_outros_robos = 0;
  std::uint64_t ops_por_dia_mediana = 0;
  std::uint64_t dias_normais = 0;
  double resultado_dias_normais = 0;
  std::uint64_t dias_cheios = 0;
  double resultado_dias_cheios = 0;
  std::string pior_dia;
  double pior_dia_resultado = 0;
  double perda_media_dia = 0;

  // Behaviour.
  std::uint64_t operadores = 0;
  std::uint64_t maior_seq_ganhos = 0;
  std::uint64_t maior_seq_perdas = 0;
  std::uint64_t vingancas = 0;
  double resultado_vingancas = 0;
  std::uint64_t mao_crescente = 0;
  std::optional<OperadorDestaque> operador_destaque;
  std::optional<std::uint64_t> sem_stop;       // absent when no operation has stop data
  std::optional<std::uint64_t> stop_afastado;  // idem
  // Of `stop_afastado`, those whose stop has no history (a terminal's report): told only by a
  // loss that ran past the initial stop.
  std::uint64_t stop_afastado_pela_perda = 0;
  double duracao_media_ganho = 0;
  double duracao_media_perda = 0;

  // Risk and volume.
  std::uint64_t risco_n = 0;
  double risco_medio = 0;
  double risco_maximo = 0;
  double risco_var = 0;
  double risco_pct = 0;
  double r_medio = 0;
  double r_desvio = 0;
  double qualidade = 0;
  double risco_ruina = 0;
  double volume_medio = 0;
  std::uint64_t volumes_distintos = 0;
  double fracao_volume_minimo = 0;
  double risco_medio_volume_minimo = 0;

  friend bool operator==(const Metricas&, const Metricas&) = default;
};

// Whether the day rows of `dias_detalhe` are made: only the day views and the report document
// read them, and on a long history they are most of the work. Every other field is the same.
enum class DetalheDosDias { com, sem };

using FechadasNosDias =
    std::function<std::vector<const Operacao*>(std::int64_t de, std::int64_t ate)>;

// Which fields are measured: all, or the totals (`n` to `payoff_empate`) and those
// `metricas_comparaveis` reads (the weekly history, the comparisons and the rows of a long list
// of robots measure hundreds of lists for a handful of figures each). Those are then the same as
// in the whole record; other fields may stay as in an empty one.
enum class Medidas { todas, comparaveis };

struct OpcoesMetricas {
  DetalheDosDias detalhe = DetalheDosDias::com;
  // More cores for a long list (the independent passes and the reading of the dates).
  const Paralelo* paralelo = nullptr;
  Medidas medidas = Medidas::todas;
  // The money the cut worked with followed through the balances its trades opened with
  // (`saldo_inicio`, `aportes`, `movido_ate_a_queda`). A list whose shares of the balance no
  // screen shows (a calendar, the robots' figures together) leaves them worked back from the
  // balance given, and skips a walk over its trades in time order.
  bool seguir_o_capital = true;
  // The account's operations, of any list, that closed on the days `de` to `ate` (day numbers of
  // the close, both included), for a list cut from an account: a trade of the list that opened
  // before the list's first close opened with a balance that the account's other trades closed
  // in between still moved before the list began. Absent for a list that is the whole account.
  FechadasNosDias fechadas_nos_dias = nullptr;
};

// `saldo` is the balance right after the latest operation of the list; 0 or less means unknown.
Metricas calcular_metricas(std::span<const Operacao* const> operacoes, double saldo,
                           OpcoesMetricas opcoes = {});

// `lidas` measured: the same record as its operations give on their own.
Metricas calcular_metricas(const OperacoesLidas& lidas, double saldo, OpcoesMetricas opcoes = {});
// Only the day and month tables (`dias`, `por_mes`), equal to those of `calcular_metricas` on
// the same list: what the calendar of a whole history needs, at a fraction of the cost.
Metricas metricas_do_calendario(std::span<const Operacao* const> operacoes,
                                const Paralelo* paralelo = nullptr);
// The same from that list's reading.
Metricas metricas_do_calendario(const OperacoesLidas& lidas, const Paralelo* paralelo = nullptr);
// Same with the count given apart, as the account analysis passes it.
Metricas calcular_metricas(const Operacao* const* operacoes, std::size_t quantidade, double saldo);

// The largest drawdown in % of the balance the account held at its peak (`saldo_inicio`,
// `movido_ate_a_queda` and the curve's peak); absent when that balance is not known.
std::optional<double> queda_sobre_o_saldo(const Metricas& m);
// The gain, in %, that brings back a balance that fell `queda_pct` %; absent from 100 % on.
std::optional<double> ganho_para_recuperar(double queda_pct);

// What the operation would have lost at its initial stop: volume × (point value × distance).
std::optional<double> risco_em_dinheiro(const Operacao& op);
// Both operations carry a money risk and the later one's is at least 20 % higher.
bool risco_subiu(const Operacao& anterior, const Operacao& posterior);
// Net result in multiples of the money risk.
std::optional<double> resultado_em_r(const Operacao& op);
// The edge per operation the chance of losing half of the balance is measured from (the hit rate
// against the payoff); absent where that chance is not measured. At 0 or below no size keeps the
// account from halving.
std::optional<double> vantagem_da_ruina(const Metricas& m);

// Robots kept by name in `por_robo`.
inline constexpr std::size_t MAX_ROBOS_POR_ROBO = 20;

// Constants of the behaviour and risk measures.
inline constexpr std::int64_t JANELA_VINGANCA_MIN = 15;
inline constexpr std::uint64_t PERDAS_MAO_CRESCENTE = 2;
inline constexpr double FATOR_RISCO_SUBIU = 1.2;
inline constexpr double FATOR_STOP_ROMPIDO = 1.3;
inline constexpr double TOLERANCIA_VOLUME = 1.0001;
inline constexpr std::uint64_t MAX_OPS_QUALIDADE = 100;
inline constexpr std::uint64_t MIN_OPS_RUINA = 20;
inline constexpr double RUINA_PCT_DO_SALDO = 50;

}  // namespace vuro
