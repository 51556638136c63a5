#pragma once
// What every fuzz target shares: the libFuzzer entry point it defines, and a check that stops the
// run with a message when the code under test broke its promise (a rejected input without a
// message, a result that fails its own validation).

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace rr::fuzz {

/// Prints what failed and where, lets the driver keep the input, then aborts.
[[noreturn]] void fail(std::string_view what, const char* file, int line);

/// Called by fail() before it aborts; the replay driver sets it to save the current input.
using FailureHook = void (*)();
void setFailureHook(FailureHook hook);

/// The input as text (the loaders under test read text).
inline std::string_view asText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

} // namespace rr::fuzz

#define FUZZ_CHECK(condition, what)                                        \
    do {                                                                   \
        if (!(condition)) ::rr::fuzz::fail((what), __FILE__, __LINE__);    \
    } while (false)
