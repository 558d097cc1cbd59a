#pragma once
// Installing the monitoring agent into a platform and the order-ticket tool into a MetaTrader.
// The compiled file is passed in: the one this build carries, or nothing when it carries none,
// and then the agent's source is installed with the way to compile it.
#include <optional>
#include <string>
#include <string_view>

#include "main/comandos.hpp"

namespace vuro {

// Every answer that hands the user a source to compile begins with this, so the page can
// show it as guidance and not as a finished installation.
inline constexpr std::string_view INICIO_DA_ORIENTACAO = "copiei o código ";

// MetaTrader (`pasta` a data folder): the full path of the monitor ready to run, or guidance.
Resposta instalar_monitor_metatrader(const std::string& pasta, std::optional<std::string_view> ex5);

// cTrader: the carried package handed to cTrader (answered once the system's opener has said
// how that went), or the source and how to build it there.
Desfecho instalar_monitor_ctrader(std::optional<std::string_view> algo);

// The order-ticket tool; without the carried file nothing is written.
Resposta instalar_ferramenta_valdor(const std::string& pasta, std::optional<std::string_view> ex5);

}  // namespace vuro
