#pragma once

namespace vuro {

// Lowers the calling thread below the window's: a long analysis on every core must not take the
// processor from the thread that paints the window and answers the page. Idempotent.
void trabalhar_em_segundo_plano();

}  // namespace vuro
