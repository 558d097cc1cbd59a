#pragma once
// The clock as the program counts it: Windows file times (100-ns units since 1601-01-01 UTC)
// and the local zone's bias (UTC minus local time, in minutes, daylight saving included), now
// and over past years.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

namespace vuro {

// 1970-01-01 00:00:00 UTC in file-time units.
inline constexpr std::uint64_t INICIO_DE_1970 = 116444736000000000ULL;
inline constexpr std::uint64_t UNIDADES_POR_SEGUNDO = 10000000ULL;

// Now, from the system clock; 1601 when the clock cannot be read.
std::uint64_t agora_em_tempo_de_arquivo();

// The local zone's current bias: 180 in Brasília (UTC-3), -60 in Lisbon in summer.
std::int32_t vies_do_fuso_em_minutos();

// The local zone's clock minus UTC, in minutes, at a UTC instant (seconds since 1970), by the
// system's rules for that date, summer time of past years included; 0 when it cannot say.
std::int32_t local_menos_utc_em(std::int64_t segundos_utc);

// From `desde_utc_seg` on, the local clock stood `local_menos_utc_min` from UTC.
struct FusoLocalDesde {
  std::int64_t desde_utc_seg = 0;
  std::int32_t local_menos_utc_min = 0;
  bool operator==(const FusoLocalDesde&) const = default;
};

// The local zone over [de, ate] (UTC seconds): the offset at `de`, then each change with the
// second it takes effect. The zone is asked once a day of the span and some twenty times per
// change, never once per moment of an account. Empty when the system does not tell the zone's
// rules for some date of the span (never UTC in their place).
std::vector<FusoLocalDesde> fusos_locais(std::int64_t de_utc_seg, std::int64_t ate_utc_seg);

// The same of any zone, given as its offset at each second (what both systems' zones are
// looked at through): a change is looked for in each day, and found to the second.
std::vector<FusoLocalDesde> sondar_fusos(std::int64_t de_utc_seg, std::int64_t ate_utc_seg,
                                         const std::function<std::int32_t(std::int64_t)>& fuso_em);

// A file's last-write time, or nothing when it cannot be read (links followed).
std::optional<std::uint64_t> escrita_em_tempo_de_arquivo(const std::filesystem::path& caminho);

// What tells one content of a file from another without reading it: its size and write time,
// which a copy or an unzip can put back, and what no program can set back — the time its
// entry last changed and which file it is (volume and index; another file behind the same
// name or link has another).
struct MarcasDoArquivo {
  std::uint64_t tamanho = 0;
  std::uint64_t escrita = 0;  // file time
  std::uint64_t mudanca = 0;  // file time
  std::uint64_t volume = 0;
  std::uint64_t indice = 0;
  bool operator==(const MarcasDoArquivo&) const = default;
};

// The marks of a file (links followed), or nothing when it cannot be looked at.
std::optional<MarcasDoArquivo> marcas_do_arquivo(const std::filesystem::path& caminho);

}  // namespace vuro
