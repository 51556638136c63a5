#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Synth.h"
#include "engine/core/Engine.h"
#include "tests/support/ScopedEnv.h"

namespace rr::test {


/// How the engine hears sound in a test.
enum class Output { NoDevice, Muted, DummyDriver };

inline const char* outputName(Output o) {
    switch (o) {
    case Output::NoDevice: return "NoDevice";
    case Output::Muted: return "Muted";
    case Output::DummyDriver: return "DummyDriver";
    }
    return "?";
}
inline void PrintTo(Output o, std::ostream* os) { *os << outputName(o); }

/// A quiet engine at the headless frame time, with an audio device opened as the test asks.
struct AudioEngine {
    Log log;
    AudioDevice device{quiet(log)};  // outlives the engine's sources
    Engine engine{log};

    static Log& quiet(Log& l) {
        l.setEcho(false);
        return l;
    }
    /// Opens the output; false when the dummy driver would not open.
    bool start(Output output) {
        if (output == Output::NoDevice) return true;
        engine.provide<AudioDevice>(&device);
        if (output == Output::Muted) {
            device.openMuted();
            return true;
        }
        ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
        return device.open();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame(1.0 / 60.0);
    }
    AudioSource* source(const char* clipName, bool loop = false) {
        SceneObject* o = engine.create(std::string("Sound ") + clipName);
        return o->addComponent<AudioSource>(synthesizeClip(clipName), 1.0f, loop);
    }
};

} // namespace rr::test
