#pragma once
// An obstacle's own behaviour: hidden inside the tower wall until the release sweep tells it to pop
// out; then it slides onto the car's driving line within PopTime seconds and becomes a free physics
// body, held in the driving line's plane by its axis lock. On its first activation it also watches
// its height and removes itself once it has fallen YOffset below the car.

#include "engine/base/Math.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "game/level/Section.h"

namespace rr {

class RigidBody;

class ObstacleController : public Behaviour {
public:
    Section m_section = Section::Back;   ///< side the obstacle stands on; set when it is placed
    ObjectHandle car{};                  ///< the car body it falls behind; set when it is placed
    static constexpr float YOffset = 20; ///< units below the car at which it removes itself
    bool m_isPopStarted = false;         ///< released by the sweep
    bool m_isPopped = false;              ///< slide finished; a free body
    static constexpr float PopTime = 0.05f;  ///< slide duration, seconds
    float m_lerpTime = 0;                ///< slide progress, 0 to 1 or more
    Vec3 m_startPosition{};              ///< world position at release
    float target = 0;                    ///< last computed value of the sliding coordinate

    /// Back to the hidden, frozen state: main model on, variants off, kinematic and asleep, flags clear.
    void Initialize();
    /// Starts the slide from the current world position.
    void PopStart();
    /// Ends the slide: the body becomes dynamic and wakes up.
    void PopEnd();
    /// A free obstacle the car has left behind stops where it is shown: kinematic and asleep, it
    /// costs the physics nothing more. Hidden and sliding obstacles are left as they are.
    void Settle();
    /// Slide routine, resumed after every physics step while the object is active.
    Routine obstacleUpdate();
    /// Height check, every 0.5 s during the object's first activation.
    Routine CheckY();

    /// The driving line value of a side's sliding coordinate (Back z -20.5, Right x 20.5,
    /// Forward z 0.5, Left x -0.5).
    static float drivingLine(Section section);

    /// Each activation restarts the slide routine.
    void onEnable() override;
    /// The first frame after the first activation starts the height check.
    void onStart() override;

private:
    RigidBody* body() const;
};

} // namespace rr
