#pragma once
// Counts heap allocations of a test program: linking the alloc_counter object library replaces
// the global operator new, so tests can check that a steady frame makes none.

namespace rr::test {

/// Which threads' allocations count: the frame's own (the default; the save writer and the picture
/// painter work beside it), or every thread's (the sound mixer runs on the audio driver's thread).
enum class CountedThreads { Calling, Every };

/// Starts counting from zero.
void startCountingAllocations(CountedThreads threads = CountedThreads::Calling);
/// Stops counting and returns how many allocations happened since the start.
long stopCountingAllocations();
/// Counts one allocation made outside operator new (e.g. through a library's own allocator hook).
void countAllocation();

} // namespace rr::test
