#pragma once
// Memory for routine frames. Routines start and end all the time (every pooled obstacle starts
// its slide routine when it is placed), so their frames are recycled through free lists by size
// instead of going back to the heap: once the game has warmed up, starting a routine allocates
// nothing. Main thread only, like everything that runs routines.

#include <cstddef>

namespace rr {

/// A block of at least `size` bytes for a routine frame.
void* allocateRoutineFrame(std::size_t size);
/// Gives a block back; `size` must be the size it was asked with.
void releaseRoutineFrame(void* block, std::size_t size) noexcept;

} // namespace rr
