#pragma once
// The clock as the program counts it: Windows file times (100-ns units since 1601-01-01 UTC)
// and the local zone's bias (UTC minus local time, in minutes, daylight saving included).
#include <cstdint>
#include <filesystem>
#include <optional>

namespace vuro {

// 1970-01-01 00:00:00 UTC in file-time units.
inline constexpr std::uint64_t INICIO_DE_1970 = 116444736000000000ULL;
inline constexpr std::uint64_t UNIDADES_POR_SEGUNDO = 10000000ULL;

// Now, from the system clock; 1601 when the clock cannot be read.
std::uint64_t agora_em_tempo_de_arquivo();

// The local zone's current bias: 180 in Brasília (UTC-3), -60 in Lisbon in summer.
std::int32_t vies_do_fuso_em_minutos();

// A file's last-write time, or nothing when it cannot be read (links followed).
std::optional<std::uint64_t> escrita_em_tempo_de_arquivo(const std::filesystem::path& caminho);

}  // namespace vuro
