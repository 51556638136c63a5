#pragma once
// What the built-in player sees of the running game: the car's place, speed, side, jump state and
// buff, the released obstacles of its floor (where they are, how tall, whether they still fall),
// and the boxes on its side, turned into the side coordinates of the player's model.

#include "engine/base/Math.h"
#include "game/flow/AutoplayModel.h"
#include "game/level/Section.h"

namespace rr {

class CharacterControl;
class Engine;
class GameController;

namespace autoplay {

/// Distance along a side from the corner where it starts (0 to 21 on the driving line).
float alongSide(Section side, Vec3 world);
/// Unit direction of travel on a side.
Vec3 travelDirection(Section side);

/// How the car moves under each buff, from its tuning, its body and the world's gravity.
Feels feelsOf(const Engine& engine, const CharacterControl& car);

/// Fills the snapshot from the game (reusing its lists); false when there is no car on a floor.
/// buffLeft comes from the caller, who watches when buffs start.
bool look(const Engine& engine, const GameController& game, const CharacterControl& car, float buffLeft,
          Snapshot& out);

/// Physics steps the frame now starting will run (headless: 2 at 60 frames and 120 steps a second).
int stepsThisFrame(const Engine& engine);

} // namespace autoplay
} // namespace rr
