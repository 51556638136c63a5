/*
 * Rounds each frame size up to a class of 64-byte steps and keeps released blocks on one linked
 * list per class, with the link stored in the block itself.
 */
#include "engine/core/RoutineFrames.h"

#include <array>
#include <new>

namespace rr {

namespace {

constexpr std::size_t kGranule = 64;
constexpr std::size_t kClasses = 32;  // frames up to 2 KiB are recycled; larger ones are rare

struct FreeBlock {
    FreeBlock* next;
};

std::array<FreeBlock*, kClasses>& freeLists() {
    static std::array<FreeBlock*, kClasses> lists{};
    return lists;
}

std::size_t classOf(std::size_t size) { return (size + kGranule - 1) / kGranule; }

} // namespace

void* allocateRoutineFrame(std::size_t size) {
    std::size_t c = classOf(size);
    // Size 100 is class 2; the last recycled class is 31, up to 1984 bytes.
    if (c == 0 || c >= kClasses) return ::operator new(size);
    FreeBlock*& head = freeLists()[c];
    if (head) {
        FreeBlock* b = head;
        head = b->next;
        return b;
    }
    // The whole class size is allocated, so the block fits later requests of its class.
    return ::operator new(c * kGranule);
}

void releaseRoutineFrame(void* block, std::size_t size) noexcept {
    if (!block) return;
    std::size_t c = classOf(size);
    if (c == 0 || c >= kClasses) {
        ::operator delete(block);
        return;
    }
    auto* b = static_cast<FreeBlock*>(block);
    b->next = freeLists()[c];
    freeLists()[c] = b;
}

} // namespace rr
