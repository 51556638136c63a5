#pragma once
// Whether the player's progress is being kept, for a notice on screen. The store reports its save
// file's troubles; a host may report its own (the browser's storage refusing a write). Safe to use
// from any thread.

#include <array>
#include <atomic>
#include <cstdint>
#include <optional>

namespace rr {

class SaveStatus {
public:
    /// Why progress is not being kept. SetAside is news, not a lasting trouble: an unreadable save
    /// was moved aside at the start; it is over once the player has been told.
    enum class Cause : std::uint8_t { Locked, ReadOnly, DiskFull, Unreadable, HostStorage, SetAside };
    static constexpr std::size_t kCauses = 6;

    /// The cause fails (true) or works again (false).
    void report(Cause cause, bool failing) {
        if (failing_[index(cause)].exchange(failing) != failing) generation_.fetch_add(1);
    }
    bool failing(Cause cause) const { return failing_[index(cause)].load(); }
    /// True while any cause fails.
    bool anyFailing() const { return current().has_value(); }
    /// The first failing cause in the order above; none while progress is kept.
    std::optional<Cause> current() const {
        for (std::size_t i = 0; i < kCauses; ++i)
            if (failing_[i].load()) return static_cast<Cause>(i);
        return std::nullopt;
    }
    /// Goes up by one at every change of any cause (from 0): a reader that saw the same number
    /// has missed nothing.
    std::uint64_t generation() const { return generation_.load(); }
    /// A failing cause the player has not been told of yet this session, marked as told; each cause is
    /// told once. SetAside stops failing once taken.
    std::optional<Cause> takeUntold() {
        for (std::size_t i = 0; i < kCauses; ++i) {
            if (!failing_[i].load() || told_[i].exchange(true)) continue;
            const auto cause = static_cast<Cause>(i);
            if (cause == Cause::SetAside) report(cause, false);
            return cause;
        }
        return std::nullopt;
    }

private:
    static std::size_t index(Cause cause) { return static_cast<std::size_t>(cause); }
    std::array<std::atomic<bool>, kCauses> failing_{};
    std::array<std::atomic<bool>, kCauses> told_{};
    std::atomic<std::uint64_t> generation_{0};
};

} // namespace rr
