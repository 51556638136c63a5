// glibc lets a program replace malloc, calloc, realloc and free; these count and hand on to
// glibc's own. The aligned forms stay glibc's and free through the same heap. operator new is
// counted by the tests' counter (tests/support/AllocCounter.cpp), linked in beside this file.
#include "bench/support/HeapCount.h"

#include "tests/support/AllocCounter.h"

#include <atomic>
#include <cstdlib>

extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void __libc_free(void*);
}

namespace {
std::atomic<bool> gCounting{false};
std::atomic<long> gMallocs{0};

void countMalloc() {
    if (gCounting.load(std::memory_order_relaxed)) gMallocs.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace

extern "C" {
void* malloc(std::size_t size) {
    countMalloc();
    return __libc_malloc(size);
}
void* calloc(std::size_t n, std::size_t size) {
    countMalloc();
    return __libc_calloc(n, size);
}
void* realloc(void* p, std::size_t size) {
    countMalloc();
    return __libc_realloc(p, size);
}
void free(void* p) { __libc_free(p); }
}

namespace rr::bench {

void startCountingHeap() {
    gMallocs = 0;
    gCounting = true;
    test::startCountingAllocations();
}

HeapCounts stopCountingHeap() {
    const long news = test::stopCountingAllocations();
    gCounting = false;
    return {news, gMallocs.load()};
}

} // namespace rr::bench
