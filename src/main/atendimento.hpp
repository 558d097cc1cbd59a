#pragma once
// A call as a host receives it from its page (a name and the arguments its bridge parsed), handed
// to `despachar_comando`, with the answer written back as JSON text.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "main/comandos.hpp"

namespace vuro {

// False, answering nothing, when the name is not a command; otherwise the call is answered
// through `responder` (once, from the event-loop thread or a task's thread) with the answer's
// JSON text, or with ok false and the rejection's JSON string.
bool atender_chamada(std::string nome, Json argumentos,
                     std::shared_ptr<Anfitriao> anfitriao,
                     std::function<void(bool ok, std::string json)> responder);

}  // namespace vuro
