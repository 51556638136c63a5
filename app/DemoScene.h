#pragma once

namespace rr {

class Engine;

/// A small scene that shows the engine's pieces working together: a ball rolling up a lit ramp
/// (physics), a particle burst, a trail behind the ball, and a UI text and slider.
void registerDemoScene(Engine& engine, int buildIndex);

} // namespace rr
