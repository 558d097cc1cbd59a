#pragma once
// The account's clock offsets and the three market sessions by UTC hour.
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

namespace vuro {

struct Metricas;
struct PorSessao;
struct ResumoGrupo;

// How the operations' moments on the computer's clock were found in UTC, and so placed in the
// market sessions, when the server's offset is known.
enum class UtcDosHorarios : std::uint8_t {
  exato,  // written in UTC, or found through the computer's zone for each date
  // By the server's offset of today, for every date (as where the computer's distance is not
  // known):
  fuso_de_hoje,    // the monitor kept no list of distances
  zona_contradiz,  // the computer's zone is not the one the account file notes
  zona_ilegivel,   // the system did not tell the rules of the computer's zone
};

// Server clock minus the computer's clock and minus UTC, in minutes; a value whose flag is
// false is 0 and means nothing.
struct FusoConta {
  std::int32_t servidor_menos_local_min = 0;
  std::int32_t fuso_servidor_min = 0;
  bool tem_servidor_menos_local = false;
  bool tem_fuso_servidor = false;
  // The operations' times were moved to the computer's clock when the account was loaded, so
  // that a trader's day is the day of the clock the pages show (the offsets above still say
  // how the server's clock stands).
  bool registros_no_relogio_local = false;
  // The offsets were looked for in a monitor folder's account file: one missing there is one an
  // older monitor did not write.
  bool pasta_do_monitor = false;
  // That account file comes from a monitor that writes the server's offset, and the offset is
  // missing or unreadable: the file is damaged, not old.
  bool fuso_servidor_danificado = false;
  // The monitor kept the history of the distance and it changed along it: each moment was moved
  // by the distance of its own time, not by today's.
  bool distancia_mudou = false;
  // Operations older than the first distance the monitor saw, moved by that one (nothing knows
  // an earlier one): the day, on the computer's clock, it was first seen.
  std::optional<std::int64_t> dia_da_primeira_distancia = std::nullopt;
  UtcDosHorarios utc_dos_horarios = UtcDosHorarios::exato;
  friend bool operator==(const FusoConta&, const FusoConta&) = default;
};

// The operations' clock minus the computer's clock: the server's offset, or none once they
// were moved.
inline std::int32_t registros_menos_local_min(const FusoConta& f) {
  return f.registros_no_relogio_local ? 0 : f.servidor_menos_local_min;
}
// The operations' clock minus UTC, what the sessions of their hours are found with.
inline std::int32_t registros_menos_utc_min(const FusoConta& f) {
  if (!f.registros_no_relogio_local) return f.fuso_servidor_min;
  const std::int64_t d =
      std::int64_t{f.fuso_servidor_min} - std::int64_t{f.servidor_menos_local_min};
  // Two offsets at the ends of their range: whole days apart change no session.
  return static_cast<std::int32_t>(d < INT32_MIN || d > INT32_MAX ? d % 1440 : d);
}

// Two clocks on Earth are at most 26 hours apart (UTC-12 to UTC+14): a larger distance is
// damage, not a clock.
inline constexpr std::int32_t DISTANCIA_MAXIMA_MIN = 26 * 60;

inline constexpr std::string_view CHAVE_SERVIDOR_MENOS_LOCAL = "servidor_menos_local_min";
inline constexpr std::string_view CHAVE_FUSO_SERVIDOR = "fuso_servidor_min";

// From the two values of the account file (trimmed; absent when the key is missing). Each is
// a signed whole number of minutes, at most DISTANCIA_MAXIMA_MIN from zero; anything else
// leaves its flag false.
FusoConta fuso_da_conta(std::optional<std::string_view> servidor_menos_local,
                        std::optional<std::string_view> fuso_servidor);

// From the account's field map (any map from text to text).
template <class Mapa>
FusoConta fuso_da_conta(const Mapa& campos) {
  auto valor = [&](std::string_view chave) -> std::optional<std::string_view> {
    auto it = campos.find(typename Mapa::key_type(chave));
    if (it == campos.end()) return std::nullopt;
    return std::string_view(it->second);
  };
  return fuso_da_conta(valor(CHAVE_SERVIDOR_MENOS_LOCAL), valor(CHAVE_FUSO_SERVIDOR));
}

enum class Sessao : std::uint8_t { Asia = 0, Europa = 1, Americas = 2, Nenhuma = 255 };

inline constexpr std::array<std::string_view, 3> NOME_SESSAO = {"Ásia", "Europa", "Américas"};
inline constexpr std::array<std::int32_t, 3> INICIO_SESSAO_UTC = {1320, 420, 780};
inline constexpr std::array<std::int32_t, 3> FIM_SESSAO_UTC = {420, 780, 1320};

// Session of a minute of UTC (counted from any midnight of UTC).
Sessao sessao_do_minuto_utc(std::int64_t minuto);

// Session of a server-clock hour; `Nenhuma` when the server offset is not known.
Sessao sessao_da_hora(std::int32_t fuso_servidor_min, bool tem_fuso_servidor, std::uint32_t hora);
// Session of an hour of the account's operations, on whichever clock they are.
inline Sessao sessao_da_hora(const FusoConta& fuso, std::uint32_t hora) {
  return sessao_da_hora(registros_menos_utc_min(fuso), fuso.tem_fuso_servidor, hora);
}

struct ResumoSessao {
  Sessao sessao = Sessao::Asia;
  std::uint64_t operacoes = 0;
  double resultado = 0;
  std::uint64_t certas = 0;
  friend bool operator==(const ResumoSessao&, const ResumoSessao&) = default;
};

// The operations of `p` by session, Ásia first: each by its own moment in UTC, and those that do
// not know it by their hour through `fuso_servidor_min` (those of `por_hora` when `p` counted
// none).
std::array<ResumoGrupo, 3> totais_por_sessao(const PorSessao& p,
                                             const std::map<std::uint32_t, ResumoGrupo>& por_hora,
                                             std::int32_t fuso_servidor_min);

// Per-session totals of the operations (each by its own moment in UTC, `Metricas::por_sessao`;
// those that do not know it by their hour, through `fuso_servidor_min`), sessions without
// operations dropped; empty when fewer than two sessions traded or the server offset is not
// known. Statistics made by hand with only `por_hora` are placed by their hours.
std::vector<ResumoSessao> resumo_por_sessao(const Metricas& m, std::int32_t fuso_servidor_min,
                                            bool tem_fuso_servidor);
// The same for statistics of the account's operations, on whichever clock they are.
inline std::vector<ResumoSessao> resumo_por_sessao(const Metricas& m, const FusoConta& fuso) {
  return resumo_por_sessao(m, registros_menos_utc_min(fuso), fuso.tem_fuso_servidor);
}

}  // namespace vuro
