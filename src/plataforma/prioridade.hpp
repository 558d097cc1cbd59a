#pragma once

namespace vuro {

// Lowers the calling thread below the window's (the program's first thread): a long analysis on
// every core must not take the processor from the thread that paints the window and answers the
// page. Below the window whatever priority the user started the program at; a thread already
// lower stays as it is. Idempotent.
void trabalhar_em_segundo_plano();

}  // namespace vuro
