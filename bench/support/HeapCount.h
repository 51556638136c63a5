#pragma once
// Counts a benchmark program's heap allocations while switched on, split by who asked: the global
// operator new (our C++ code, and any C++ inside a driver) and every malloc, calloc and realloc of
// the process (the GL driver's C code among them). Linking HeapCount.cpp and tests/support/AllocCounter.cpp replaces both.

namespace rr::bench {

struct HeapCounts {
    long operatorNew = 0;  ///< calls of the global operator new
    long mallocs = 0;      ///< malloc, calloc and realloc calls, those under operator new included
};

void startCountingHeap();
HeapCounts stopCountingHeap();

} // namespace rr::bench
