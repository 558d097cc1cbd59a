#pragma once
// The whole-computer search for MetaTrader 5 data folders outside the usual places: program and
// user folders and the drives four levels deep, the home folder (and the Wine prefixes met in it)
// to any depth; each find handed on at once.
#include <atomic>
#include <functional>
#include <vector>

#include "mt5/status.hpp"

namespace vuro {

using AoAchar = std::function<void(const StatusInstalacao&)>;

// Clears `cancelada` when it starts and stops at the first folder taken after it was set.
// Answers the finds sorted by name, repeated folders dropped.
std::vector<StatusInstalacao> varrer_computador(const AoAchar& ao_achar,
                                                std::atomic<bool>& cancelada);

}  // namespace vuro
