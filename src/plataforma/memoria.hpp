#pragma once

#include <cstddef>

namespace vuro {

// Called first in main. An analysis of a large account builds hundreds of megabytes of records;
// on Linux each fresh 4 KiB page costs a fault, and in a virtual machine a costly one. So the
// heap grows in large steps backed by transparent huge pages, and freed blocks stay in it for
// the next analysis. The allocator reads these settings only at start: when they are not set
// yet, the program starts itself again with them (once; the same arguments and environment),
// and takes them out of its environment again once restarted: what it starts gets the user's.
// In an address space the user bounded (`ulimit -v`) the large steps do not fit: there only
// the one heap for every thread is kept.
void ajustar_memoria(char** argv);

// Backs [inicio, inicio + bytes) with memory now, on the calling thread, its content unchanged
// (nobody may write the block meanwhile). The first touch of fresh memory costs the kernel a
// page cleared (and a virtual machine more): a large block that several threads prepare piece
// by piece pays it on each of them, not on the one thread that fills the block. It is done by a
// write of each page's own byte, which takes only the lock of that part of the process's memory
// (the system's advice for it, or a read into fresh pages, hold the whole memory map while they
// clear, and the window's thread, mapping a buffer, waited behind them).
void preparar_paginas(void* inicio, std::size_t bytes);

// Hands the heap's free pages back to the system. Called between an analysis' large steps: the
// room the finished ones left (a file's text, a reading's passes) would otherwise stay resident,
// and the blocks the next steps take would find it split by small ones and grow the heap past
// it. Each call costs the pages taken again later a fresh clearing, so it is kept to those points.
void devolver_memoria_livre();

}  // namespace vuro
