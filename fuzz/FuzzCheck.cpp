/*
 * Reports a failed check, runs the optional hook and aborts.
 */
#include "fuzz/FuzzCheck.h"

#include <cstdio>
#include <cstdlib>

namespace rr::fuzz {

namespace {
FailureHook gHook = nullptr;
} // namespace

void setFailureHook(FailureHook hook) { gHook = hook; }

void fail(std::string_view what, const char* file, int line) {
    // The explicit length is needed because a string_view may lack a terminating zero.
    std::fprintf(stderr, "fuzz check failed at %s:%d: %.*s\n", file, line, static_cast<int>(what.size()), what.data());
    if (gHook) gHook();
    std::abort();
}

} // namespace rr::fuzz
