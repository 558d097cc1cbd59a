#pragma once
// The monitoring agents and the order-ticket tool that the program carries inside itself and
// writes out, byte for byte, on request. The two sources are always carried; the compiled files
// only by a build that was given them (embedded at build time).
#include <optional>
#include <span>
#include <string_view>

namespace vuro {

struct ArquivoCarregado {
  std::string_view nome;
  std::string_view bytes;
};

inline constexpr std::string_view MONITOR_EX5 = "CadrixMonitor.ex5";
inline constexpr std::string_view MONITOR_MQ5 = "CadrixMonitor.mq5";
inline constexpr std::string_view CBOT_CS = "CadrixMonitor.cs";
inline constexpr std::string_view CBOT_ALGO = "CadrixMonitor.algo";
inline constexpr std::string_view VALDOR_EX5 = "ValdorLote.ex5";

std::span<const ArquivoCarregado> arquivos_carregados();

// The bytes of the carried file of that name; nothing when this build does not carry it.
std::optional<std::string_view> arquivo_carregado(std::string_view nome);

}  // namespace vuro
