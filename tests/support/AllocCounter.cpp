// Every form of the global operator new is replaced, so memory from one form is never freed through
// another's allocator (the GL driver's compiler uses the nothrow form). All stay out of line:
// inlined, g++ 12 sees malloc() paired with operator delete and warns although the pairs match.
#include "tests/support/AllocCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
// Running total for the current count. It is atomic since several threads may add to it at once,
// and relaxed adds are enough because no other data is published through it.
std::atomic<long> gAllocations{0};
std::atomic<bool> gCounting{false};
std::atomic<bool> gEveryThread{false};
// Each thread has its own copy, false until that thread itself calls startCountingAllocations,
// which is how the calling thread is told from the others without comparing ids.
thread_local bool tStartedCounting = false;

// True when counting is on and either this thread began it or every thread is included.
bool counts() {
    return gCounting.load(std::memory_order_relaxed) &&
           (tStartedCounting || gEveryThread.load(std::memory_order_relaxed));
}
}  // namespace

[[gnu::noinline]] void* operator new(std::size_t size) {
    // The request is counted before memory is asked for, so one that then fails and throws is
    // counted too.
    if (counts()) gAllocations.fetch_add(1, std::memory_order_relaxed);
    // A size of 0 asks for 1 byte, because malloc(0) may return null and that would be thrown as
    // bad_alloc.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// Forwards to the single-object form, which does the counting, so an array adds one and not two.
[[gnu::noinline]] void* operator new[](std::size_t size) { return operator new(size); }
[[gnu::noinline]] void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (counts()) gAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
[[gnu::noinline]] void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
[[gnu::noinline]] void* operator new(std::size_t size, std::align_val_t align) {
    if (counts()) gAllocations.fetch_add(1, std::memory_order_relaxed);
    auto a = static_cast<std::size_t>(align);
    // The size is rounded up to a multiple of the alignment, as C11 asks of aligned_alloc: 40
    // bytes at alignment 32 become 71 / 32 * 32 = 64.
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void* operator new[](std::size_t size, std::align_val_t align) { return operator new(size, align); }
[[gnu::noinline]] void* operator new(std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    if (counts()) gAllocations.fetch_add(1, std::memory_order_relaxed);
    auto a = static_cast<std::size_t>(align);
    return std::aligned_alloc(a, (size + a - 1) / a * a);
}
[[gnu::noinline]] void* operator new[](std::size_t size, std::align_val_t align, const std::nothrow_t& tag) noexcept {
    return operator new(size, align, tag);
}
// Plain free() fits every form below, since malloc and aligned_alloc memory are both released by
// it; the size and alignment arguments are not needed.
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }

namespace rr::test {

// The total and the thread choice are set before gCounting, so no allocation is counted under the
// previous settings.
void startCountingAllocations(CountedThreads threads) {
    gAllocations = 0;
    tStartedCounting = true;
    gEveryThread = threads == CountedThreads::Every;
    gCounting = true;
}

// Call it on the thread that started the count: tStartedCounting is cleared for the calling thread
// alone.
long stopCountingAllocations() {
    gCounting = false;
    gEveryThread = false;
    tStartedCounting = false;
    return gAllocations.load();
}

void countAllocation() {
    if (counts()) gAllocations.fetch_add(1, std::memory_order_relaxed);
}

} // namespace rr::test
