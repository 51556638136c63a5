#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace rr::test {

/// Records what happens, in order, as short words.
struct Trace {
    std::vector<std::string> events;
    void add(std::string e) { events.push_back(std::move(e)); }
    std::string joined() const {
        std::string s;
        for (const auto& e : events) {
            if (!s.empty()) s += ' ';
            s += e;
        }
        return s;
    }
    void clear() { events.clear(); }
};

/// A quiet engine stepped at the headless frame time.
struct EngineFixture : ::testing::Test {
    Log log;
    Trace trace;  // outlives the engine, whose teardown still reports to it
    Engine engine{quietLog(log)};

    static Log& quietLog(Log& l) {
        l.setEcho(false);
        return l;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame(1.0 / 60.0);
    }
};

} // namespace rr::test
