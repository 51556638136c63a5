// The car's data and queries. Its movement, jumps and contacts are filled in with the vehicle.

#include "game/vehicle/CharacterControl.h"

#include "engine/core/Engine.h"
#include "engine/store/KeyValueStore.h"
#include "game/shop/Values.h"

namespace rr {

void CharacterControl::onWake() {
    obstacleObject.clear();
    if (auto* store = engine().service<KeyValueStore>()) carNumber = store->getInt(Values::characterIndex);
}

// Will take the sounds and the body, place the car at its start corner and set the jump directions.
void CharacterControl::onStart() {}

// Will add the extra gravity, spin the body along its side, turn corners and jump.
void CharacterControl::onPhysicsStep() {}

// Will turn the first touch's Began phase into a pending jump.
void CharacterControl::onUpdate() {}

// Will land on ramps, start speed buffs on boxes and end the run on obstacles.
void CharacterControl::onContactBegin(SceneObject& /*other*/) {}

// Will put the car at the start corner of a run.
void CharacterControl::InitializeCharacter() {}

// Will turn a pending tap into the first or second jump along direction.
void CharacterControl::Jump(Vec3 /*direction*/) {}

// Will end the stage after the last floor; false in infinite mode.
bool CharacterControl::CheckStageClear() { return false; }

void CharacterControl::InputBegan(Vec3 /*position*/) {
    if (!m_awakeStart) m_tryToJump = true;
}

void CharacterControl::CharacterChangeSetup(int /*index*/) {
    DEBUFF = DebuffState::NONE;
    ConnerBuffState = ConnerState::NONE_BUFF;
}

} // namespace rr
