// The stack the program needs, taken before the terminal is: where the
// address space is limited, a stack that grows later cannot, and the crash
// would come deep in a screen with the terminal taken over.
#pragma once

#include <cstddef>

namespace kalip::posix {

// The program's deepest use, with room to spare (it runs in 32 KB).
inline constexpr std::size_t kStackNeed = 64 * 1024;

// Grows the stack by `bytes` now, and gives the pages back to the system
// while keeping their place; false where the limits do not allow it.
bool reserve_stack(std::size_t bytes = kStackNeed);

// The heap the run takes beyond what the start has taken: its buffers grow
// once, in the first frames and inputs.
inline constexpr std::size_t kHeapNeed = 96 * 1024;

// Grows the heap by `bytes` now and frees them, so that they stay the
// heap's own for later (below the size at which freed memory goes back to
// the system); false where the limits do not allow it.
bool reserve_heap(std::size_t bytes = kHeapNeed);

}  // namespace kalip::posix
