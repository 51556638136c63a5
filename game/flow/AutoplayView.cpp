/*
 * Turns the running game into the numbers the planner works with. feelsOf combines measured
 * rolling and landing speeds with the car's radius, mass, jump force and gravity into one Feel per
 * buff. look fills a Snapshot: the car first, then obstacles, buff boxes and, on a bonus stage,
 * gems, with positions projected by alongSide onto one coordinate that runs from the side's start
 * corner. settle has to run after the blocks are in, since they may rest on one another.
 */
#include "game/flow/AutoplayView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "game/flow/GameController.h"
#include "game/level/Floor.h"
#include "game/vehicle/CharacterControl.h"

namespace rr::autoplay {

namespace {

// How the car answers each buff (none, boost, slow), measured on the car with the default tuning
// (radius 0.4875 at 120 steps a second, which rolls as 0.5 did at 50): its speed up the ramp at each spin cap, how fast it gets there, and the speed a
// landing leaves it with. A second jump's landing comes down hard and nearly stops the car.
constexpr float kRollSpeed[3] = {11.6f, 23.1f, 2.2f};
constexpr float kRollAccel[3] = {16.0f, 36.0f, 15.0f};
constexpr float kLandSingle[3] = {3.3f, 8.6f, 1.35f};
constexpr float kLandDouble[3] = {0.3f, 0.5f, 0.3f};
constexpr float kMeasuredRadius = 0.4875f;
constexpr float kSlowJumpFactor = 0.5f;
constexpr float kJumpUpPerAlong = 3.0f;  // jump direction: travel + 3 up
const float kSlopeCos = std::cos(std::atan(5.0f / 20.0f));

// Corners of the driving line at height 0. Consecutive corners are 21 apart: Back runs from x =
// -0.5 to 20.5 at z = -20.5, where Right begins.
Vec3 startCorner(Section side) {
    switch (side) {
    case Section::Back: return {-0.5f, 0, -20.5f};
    case Section::Right: return {20.5f, 0, -20.5f};
    case Section::Forward: return {20.5f, 0, 0.5f};
    case Section::Left: return {-0.5f, 0, 0.5f};
    }
    return {};
}

// Distance of a point from a side's driving line, across the road.
float offLine(Section side, Vec3 p) {
    switch (side) {
    case Section::Back: return std::abs(p.z + 20.5f);
    case Section::Right: return std::abs(p.x - 20.5f);
    case Section::Forward: return std::abs(p.z - 0.5f);
    case Section::Left: return std::abs(p.x + 0.5f);
    }
    return 1e9f;
}

Buff buffOf(DebuffState d) {
    switch (d) {
    case DebuffState::BOOST: return Buff::Boost;
    case DebuffState::SLOW_DEBUFFED: return Buff::Slow;
    case DebuffState::NONE: break;
    }
    return Buff::None;
}

// The world box a box collider covers, as along-side extent and heights.
bool extentOf(const SceneObject& o, Section side, Block& b) {
    const auto* box = o.getComponent<BoxCollider>();
    if (!box) return false;
    const Transform& t = o.transform();
    const Vec3 pos = t.position();
    const Quat rot = t.rotation();
    const Vec3 scale = t.lossyScale();
    const Vec3 half = box->size() * 0.5f;
    const Vec3 c = box->center();
    const Vec3 corner = startCorner(side);
    const Vec3 dir = travelDirection(side);
    // Inverted limits, so that the first corner replaces all four. The other Block fields are left
    // to the caller and to settle.
    b.from = b.bottom = 1e9f;
    b.to = b.top = -1e9f;
    // The low three bits of i choose the sign of each half size: i = 5 (binary 101) gives +x, -y,
    // +z. Projecting all corners covers a tilted box in full.
    for (int i = 0; i < 8; ++i) {
        Vec3 local{c.x + ((i & 1) ? half.x : -half.x), c.y + ((i & 2) ? half.y : -half.y),
                   c.z + ((i & 4) ? half.z : -half.z)};
        // Scale applies along the box's own axes, so it must come before the rotation turns them.
        local = {local.x * scale.x, local.y * scale.y, local.z * scale.z};
        Vec3 w = pos + rot * local;
        float a = dot(w - corner, dir);
        b.from = std::min(b.from, a);
        b.to = std::max(b.to, a);
        b.bottom = std::min(b.bottom, w.y);
        b.top = std::max(b.top, w.y);
    }
    return true;
}

// Where each block will come to rest: on the ramp under its lower end, or on a block below it.
// A block already lying there (tilted boxes overlap a little) rests where it is.
void settle(std::vector<Block>& blocks, float floorBase) {
    // Lowest first, so the restBottom of a lower block is final before a block above reads it.
    std::sort(blocks.begin(), blocks.end(), [](const Block& a, const Block& b) { return a.bottom < b.bottom; });
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        Block& b = blocks[i];
        float support = surfaceHeight(floorBase, b.from);
        for (std::size_t j = 0; j < i; ++j) {
            const Block& under = blocks[j];
            float overlap = std::min(b.to, under.to) - std::max(b.from, under.from);
            // Both limits ignore differences of 0.2 or less: blocks meeting at an edge do not
            // carry each other, nor do blocks with nearly the same bottom. A carrier resting at
            // 5.0 and 2.0 high gives support 7.0.
            if (overlap > 0.2f && under.bottom < b.bottom - 0.2f)
                support = std::max(support, under.restBottom + (under.top - under.bottom));
        }
        // With support 7.0, a block at 7.15 that falls slower than 1.0 stays at 7.15; one at 12.0
        // gets 7.0. The min keeps a block already below its support from being lifted.
        bool lying = b.bottom <= support + 0.2f && std::abs(b.fallSpeed) < 1.0f;
        b.restBottom = lying ? b.bottom : std::min(b.bottom, support);
    }
}

// The radius of an object's sphere collider in the world, or `otherwise` without one.
float sphereRadius(const SceneObject& o, float otherwise) {
    const auto* ball = o.getComponent<SphereCollider>();
    if (!ball) return otherwise;
    const Vec3 scale = o.transform().lossyScale();
    return ball->radius() * std::max({scale.x, scale.y, scale.z});
}

// The gems of bonus floor `floor` still shown, in order along the side; each counts as reached
// when the car's centre comes within the car's radius plus the gem's trigger radius.
void addGems(const GameController& game, Section side, int floor, float carRadius, std::vector<GemSpot>& out) {
    for (const BonusFloor& f : game.bonusGems().floors()) {
        if (f.number != floor) continue;
        for (const BonusGem& g : f.bonusGems) {
            const SceneObject* gem = game.engine().resolve(g.obj);
            if (!gem || !gem->activeInHierarchy()) continue;
            const auto* shown = gem->getComponent<MeshRenderer>();
            // A gem can be active with its renderer off; it is then no longer shown and must not
            // be planned for.
            if (!shown || !shown->enabled()) continue;
            const Vec3 p = gem->transform().position();
            out.push_back({alongSide(side, p), p.y, carRadius + sphereRadius(*gem, 0)});
        }
        break;
    }
    std::sort(out.begin(), out.end(), [](const GemSpot& a, const GemSpot& b) { return a.along < b.along; });
}

} // namespace

Vec3 travelDirection(Section side) {
    switch (side) {
    case Section::Back: return {1, 0, 0};
    case Section::Right: return {0, 0, 1};
    case Section::Forward: return {-1, 0, 0};
    case Section::Left: return {0, 0, -1};
    }
    return {};
}

float alongSide(Section side, Vec3 world) { return dot(world - startCorner(side), travelDirection(side)); }

Feels feelsOf(const Engine& engine, const CharacterControl& car) {
    Feels f;
    const SceneObject& o = car.object();
    const auto* body = o.getComponent<RigidBody>();
    f.radius = sphereRadius(o, f.radius);
    // A ball on a slope touches it beside its lowest point, so its centre sits radius / cos above
    // the surface straight below: 0.4875 / 0.970 is about 0.5025.
    f.lift = f.radius / kSlopeCos;
    // At a fixed spin cap the rolling speed grows with the radius, so it is scaled: a radius of
    // 0.975 would double 11.6 to 23.2. Accelerations and landing speeds are used as measured.
    const float size = f.radius / kMeasuredRadius;
    float mass = body ? body->mass() : 1.0f;
    float world = 0;
    if (const auto* physics = engine.service<PhysicsWorld>(); physics && (!body || body->useGravity()))
        world = physics->gravity().y;
    const float extra[3] = {CharacterControl::kNormalGravity, car.gravityBoost, car.gravitySlow};
    const float factor[3] = {1.0f, car.boostJumpOffset, kSlowJumpFactor};
    for (std::size_t i = 0; i < 3; ++i) {
        Feel& feel = f.byBuff[i];
        feel.rollSpeed = kRollSpeed[i] * size;
        feel.rollAccel = kRollAccel[i];
        feel.landSingle = kLandSingle[i];
        feel.landDouble = kLandDouble[i];
        feel.gravity = world + extra[i];
        // The jump force is taken as an impulse, so dividing by mass gives a speed. With force 5
        // and mass 1 an unbuffed jump gives 5 along and 15 up, a slowed one 2.5 and 7.5.
        feel.jumpAlong = car.m_jumpForce * factor[i] / mass;
        feel.jumpUp = kJumpUpPerAlong * feel.jumpAlong;
    }
    return f;
}

bool look(const Engine& engine, const GameController& game, const CharacterControl& car, float buffLeft,
          Snapshot& out) {
    const int floor = game.isBonusStage() ? game.GetCurrentBonusFloor() : game.GetCurrentFloor();
    // Returns before touching the snapshot, which then still holds its earlier contents, so the
    // caller must check the result.
    if (floor < 1) return false;
    const Section side = car.GetSection();
    const int sideIndex = static_cast<int>(side);
    const SceneObject& o = car.object();
    const auto* body = o.getComponent<RigidBody>();
    const Vec3 pos = body ? body->position() : o.transform().position();
    const Vec3 vel = body ? body->velocity() : Vec3{};
    const Vec3 dir = travelDirection(side);

    // Integer division counts whole turns of four floors, 20 units each, and the side index adds 5
    // per side. Floor 6 on the side with index 1 gives 20 + 5 = 25.
    out.floorBase = 20.0f * static_cast<float>((floor - 1) / 4) + 5.0f * static_cast<float>(sideIndex);
    out.along = alongSide(side, pos);
    out.height = pos.y;
    out.alongSpeed = dot(vel, dir);
    out.upSpeed = vel.y;
    out.jump = car.GetJumpState();
    out.waiting = car.isWaitingAfterCorner();
    out.buff = buffOf(car.DEBUFF);
    out.buffLeft = out.buff == Buff::None ? 0.0f : buffLeft;
    out.dt = static_cast<float>(engine.fixedStep());

    out.blocks.clear();
    float gravity = -9.81f;
    if (const auto* physics = engine.service<PhysicsWorld>()) gravity = physics->gravity().y;
    if (const Floor* f = game.tower().currentFloor()) {
        for (const Obstacle& ob : f->Obstacles) {
            const SceneObject* obstacle = ob.released ? engine.resolve(ob.gameObject) : nullptr;
            if (!obstacle || !obstacle->activeInHierarchy()) continue;
            Block b;
            if (!extentOf(*obstacle, side, b)) continue;
            const auto* rb = obstacle->getComponent<RigidBody>();
            const bool free = rb && !rb->isKinematic();
            b.fallSpeed = free ? rb->velocity().y : 0.0f;
            b.slideSpeed = free ? dot(rb->velocity(), dir) : 0.0f;
            b.gravity = rb && !rb->useGravity() ? 0.0f : gravity;
            out.blocks.push_back(b);
        }
    }
    settle(out.blocks, out.floorBase);

    out.pickups.clear();
    auto addBoxes = [&](const std::vector<ObjectHandle>& boxes, Buff kind) {
        for (ObjectHandle h : boxes) {
            const SceneObject* box = engine.resolve(h);
            if (!box || !box->activeInHierarchy()) continue;
            Vec3 p = box->transform().position();
            // The box lists are not sorted by floor, so height decides. The same side comes round
            // again 20 units higher: with floorBase 5 the window is 3 to 17, which leaves out the
            // turn above, based at 25.
            if (offLine(side, p) > 0.5f || p.y < out.floorBase - 2 || p.y > out.floorBase + 12) continue;
            Pickup pick;
            pick.along = alongSide(side, p);
            if (pick.along < -1 || pick.along > kSideEnd + 1) continue;
            pick.height = p.y;
            if (const auto* collider = box->getComponent<BoxCollider>()) pick.half = collider->size().x * 0.5f;
            pick.kind = kind;
            out.pickups.push_back(pick);
        }
    };
    addBoxes(game.boxes().boosts(), Buff::Boost);
    addBoxes(game.boxes().slows(), Buff::Slow);

    // Cleared on obstacle stages as well, so that no gems of an earlier bonus stage stay in a
    // reused snapshot.
    out.gems.clear();
    if (game.isBonusStage()) addGems(game, side, floor, sphereRadius(o, 0.5f), out.gems);
    return true;
}

int stepsThisFrame(const Engine& engine) { return engine.physicsStepsDue(); }

} // namespace rr::autoplay
