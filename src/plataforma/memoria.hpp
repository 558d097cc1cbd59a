#pragma once

namespace vuro {

// An analysis builds and drops page texts of tens of megabytes. Keeping such blocks in the heap
// (instead of a fresh mapping per block, zeroed page by page) saves a third of its time.
void ajustar_memoria();

}  // namespace vuro
