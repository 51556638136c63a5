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
    /// Why progress is not being kept.
    enum class Cause : std::uint8_t { Locked, ReadOnly, DiskFull, Unreadable, HostStorage };
    static constexpr std::size_t kCauses = 5;

    /// The cause fails (true) or works again (false).
    void report(Cause cause, bool failing) { failing_[index(cause)].store(failing); }
    bool failing(Cause cause) const { return failing_[index(cause)].load(); }
    /// True while any cause fails.
    bool anyFailing() const {
        for (const auto& f : failing_)
            if (f.load()) return true;
        return false;
    }
    /// A failing cause the player has not been told of yet this session, marked as told; each cause is
    /// told once.
    std::optional<Cause> takeUntold() {
        for (std::size_t i = 0; i < kCauses; ++i)
            if (failing_[i].load() && !told_[i].exchange(true)) return static_cast<Cause>(i);
        return std::nullopt;
    }

private:
    static std::size_t index(Cause cause) { return static_cast<std::size_t>(cause); }
    std::array<std::atomic<bool>, kCauses> failing_{};
    std::array<std::atomic<bool>, kCauses> told_{};
};

} // namespace rr
