#include "game/scenes/GameWorld.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/base/Random.h"
#include "engine/core/Engine.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/MeshBuilders.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "game/level/TowerGeometry.h"
#include "game/names/Values.h"
#include "game/scenery/LowPolyWater.h"
#include "game/scenery/StaticScenery.h"
#include "game/scenes/CarModels.h"
#include "game/scenes/Effects.h"
#include "game/scenes/IslandTrees.h"
#include "game/scenes/MeshKit.h"
#include "game/scenes/Palette.h"
#include "game/scenes/SceneArt.h"
#include "game/scenes/SceneWidgets.h"
#include "game/scenes/SceneryProps.h"
#include "game/vehicle/CarTuning.h"

namespace rr {

namespace {

namespace pal = palette;
using art::MeshBatch;
using art::withAlpha;

constexpr int kWaveCells = 48;  // per side of the wave surface

Color shade(Color c, float t) { return lerp(c, Color{0, 0, 0, 1}, t); }
Color tint(Color c, float t) { return lerp(c, Color{1, 1, 1, 1}, t); }

// The road height along a wall at distance x from the side's start, for keeping stonework clear.
float roadHeightOnSide(int side, float along) {
    return tower::kSideRise * static_cast<float>(side) + tower::kSideRise * std::clamp(along / tower::kWallLength, 0.0f, 1.0f);
}

// A wall point: side s, distance along the side's travel, height y, pushed out by `out`.
Vec3 wallPoint(int s, float along, float y, float out) {
    switch (s) {
    case 0: return {along, y, -20 - out};
    case 1: return {20 + out, y, -20 + along};
    case 2: return {20 - along, y, out};
    default: return {-out, y, -along};
    }
}

// The stonework is tinted with the pillar's colour, so its stone is white and its trim a shade of
// white that gives the sandstone trim under the sandstone pillar colour.
constexpr Color kStone = pal::white;
constexpr Color kTrim{0.89f, 0.8f, 0.68f, 1};

// Light falls from above: the wall darkens towards its foot (a factor on the vertex colour).
Color shadedByHeight(Color c, float y) {
    const float lit = 0.8f + 0.2f * std::clamp(y / tower::kStoneHeight, 0.0f, 1.0f);
    return {c.r * lit, c.g * lit, c.b * lit, c.a};
}

// The outer face of a unit box (its -z side, a quarter unit out): one quad, two triangles.
Mesh outerFace() {
    const Mesh box = makeBox({1, 1, 1});
    Mesh face;
    face.setVertices(std::span(box.vertices()).first(4));
    face.setTriangles(std::span(box.triangles()).first(6));
    return face;
}

// Stone courses: a mortar line under every course of blocks and a joint between blocks, the
// joints of neighbouring courses staggered. Flat quads a hair off the wall; none where the
// roads and the name labels run.
void addStoneCourses(MeshBatch& b) {
    const Mesh face = outerFace();
    constexpr float kCourse = 2.0f, kBlock = 2.5f, kLine = 0.09f;
    const Color mortar = lerp(kStone, kTrim, 0.7f);
    for (int s = 0; s < 4; ++s) {
        const float yaw = tower::kSideYaw[s] - 90;
        for (int row = 1; row * kCourse < tower::kStoneHeight; ++row) {
            const float y = kCourse * static_cast<float>(row);
            const float stagger = (row % 2) * kBlock * 0.5f;
            for (float x0 = -stagger; x0 < tower::kWallLength; x0 += kBlock) {
                const float a = std::max(x0, 0.0f), e = std::min(x0 + kBlock, tower::kWallLength);
                const float mid = (a + e) * 0.5f;
                const float piece = std::floor(y / tower::kPieceHeight) * tower::kPieceHeight;
                const float road = piece + roadHeightOnSide(s, mid);
                if (y > road - 1.5f && y < road + 5.0f) continue;
                // The face lies half the box depth out of its centre: 0.01 in front of the point.
                b.add(face, trs(wallPoint(s, mid, y, 0.02f), fromEuler({0, yaw, 0}), {e - a, kLine, 0.02f}), mortar);
                if (x0 >= 0) b.add(face, trs(wallPoint(s, x0, y + kCourse * 0.5f, 0.02f), fromEuler({0, yaw, 0}),
                                             {kLine, kCourse, 0.02f}), mortar);
            }
        }
    }
}

} // namespace

// Windows: arched slits on every face, kept away from the roads and the name labels.
std::vector<TowerWallFeature> towerWindows() {
    std::vector<TowerWallFeature> windows;
    const float top = tower::kStoneHeight;
    for (int piece = 0; piece < 2; ++piece)
        for (int s = 0; s < 4; ++s) {
            const float base = tower::kPieceHeight * static_cast<float>(piece);
            for (float along : {4.0f, 10.0f, 16.0f}) {
                const float road = base + roadHeightOnSide(s, along);
                for (float y = road + 9.0f; y < base + 20 + roadHeightOnSide(s, along) - 3.5f && y < top - 2; y += 5.5f)
                    windows.push_back({s, piece, 0, {along, y}, {along - 0.65f, y - 1.1f}, {along + 0.65f, y + 0.9f}});
            }
        }
    return windows;
}

// Banners between the window columns of every floor, clear of the battlements.
std::vector<TowerWallFeature> towerBanners() {
    std::vector<TowerWallFeature> banners;
    for (int piece = 0; piece < 2; ++piece)
        for (int s = 0; s < 4; ++s) {
            const float base = tower::kPieceHeight * static_cast<float>(piece);
            int k = 0;
            for (float along : {7.0f, 13.0f}) {
                const float y = base + roadHeightOnSide(s, along) + 13.0f;
                if (y + 2.2f > tower::kStoneHeight - 1) continue;
                banners.push_back({s, piece, k++, {along, y}, {along - 0.95f, y - 2.2f}, {along + 0.95f, y + 1.98f}});
            }
        }
    return banners;
}

namespace {

// Battlements, windows, stone courses and blocks and a flag on top of the tower body.
Mesh stoneworkMesh() {
    MeshBatch b;
    const float top = tower::kStoneHeight;
    b.box({21.2f, 0.6f, 21.2f}, {10, top + 0.3f, -10}, kTrim);
    for (int s = 0; s < 4; ++s) {
        const float yaw = tower::kSideYaw[s] - 90;
        for (int i = 0; i < 9; ++i) {
            const float along = 0.2f + 2.5f * static_cast<float>(i);
            b.box({1.3f, 1.3f, 0.7f}, wallPoint(s, along + 0.65f, top + 1.25f, 0.25f), kStone, {0, yaw, 0});
        }
    }
    // A little keep on the roof with a pointed red roof and a flag.
    b.box({6, 3, 6}, {10, top + 2.1f, -10}, kStone);
    b.add(art::makeFrustum(4.6f, 0, 4.2f, 4), {10, top + 5.7f, -10}, {0, 45, 0}, {1, 1, 1}, pal::towerRoof);
    b.box({0.15f, 3.2f, 0.15f}, {10, top + 9.2f, -10}, pal::uiInk);
    b.box({1.8f, 1.0f, 0.08f}, {10.95f, top + 10.2f, -10}, pal::uiYellow);

    for (const TowerWallFeature& w : towerWindows()) {
        const float yaw = tower::kSideYaw[w.side] - 90;
        b.box({0.9f, 1.8f, 0.12f}, wallPoint(w.side, w.anchor.x, w.anchor.y, 0.04f), pal::towerWindow, {0, yaw, 0});
        b.box({1.3f, 0.2f, 0.2f}, wallPoint(w.side, w.anchor.x, w.anchor.y - 1.0f, 0.08f), kTrim, {0, yaw, 0});
    }

    // Scattered stone blocks give the walls some texture.
    Random random(7);
    for (int s = 0; s < 4; ++s)
        for (int i = 0; i < 36; ++i) {
            const float along = random.range(1.0f, 19.0f);
            const float y = random.range(0.5f, top - 0.5f);
            const float piece = std::floor(y / tower::kPieceHeight) * tower::kPieceHeight;
            const float road = piece + roadHeightOnSide(s, along);
            if (y > road - 1.0f && y < road + 8.5f) continue;  // leave the road and the names clear
            const float w = random.range(0.8f, 1.4f), h = random.range(0.35f, 0.5f);
            const Color c = random.range(0, 2) ? tint(kStone, 0.3f) : lerp(kStone, kTrim, 0.45f);
            b.box({w, h, 0.06f}, wallPoint(s, along, y, 0.02f), c, {0, tower::kSideYaw[s] - 90, 0});
        }
    addStoneCourses(b);
    Mesh m = b.build();
    std::vector<Color> colors = m.colors();
    for (std::size_t i = 0; i < colors.size(); ++i) colors[i] = shadedByHeight(colors[i], m.vertices()[i].y);
    m.setColors(colors);
    return m;
}

// The body: a box one unit high (the pillar's scale stretches it over both pieces), shaded by height.
Mesh pillarBodyMesh() {
    Mesh m = makeBox({20, 1, 20});
    std::vector<Color> colors(m.vertices().size());
    for (std::size_t i = 0; i < colors.size(); ++i)
        colors[i] = shadedByHeight(pal::white, (m.vertices()[i].y + 0.5f) * tower::kStoneHeight);
    m.setColors(colors);
    return m;
}

// Banners between the window columns of every floor, hanging from a dark rod: red and blue
// pennants with a gold hem, in colours of their own (not the pillar's).
Mesh bannersMesh() {
    MeshBatch b;
    const Vec2 cloth[] = {{-0.7f, 1.8f}, {0.7f, 1.8f}, {0.7f, -1.4f}, {0, -2.2f}, {-0.7f, -1.4f}};
    const Mesh pennant = art::makePrism(cloth, 0.06f);
    const Color colours[2] = {pal::towerRoof, art::hex(0x3b5bb5)};
    for (const TowerWallFeature& f : towerBanners()) {
        const float yaw = tower::kSideYaw[f.side] - 90;
        const float along = f.anchor.x, y = f.anchor.y;
        b.add(pennant, wallPoint(f.side, along, y, 0.08f), {0, yaw, 0}, {1, 1, 1}, colours[(f.side + f.column + f.piece) % 2]);
        b.box({1.6f, 0.18f, 0.1f}, wallPoint(f.side, along, y + 1.1f, 0.13f), pal::gold, {0, yaw, 0});
        b.box({1.9f, 0.16f, 0.16f}, wallPoint(f.side, along, y + 1.9f, 0.12f), pal::uiInk, {0, yaw, 0});
    }
    Mesh m = b.build();
    std::vector<Color> colors = m.colors();
    for (std::size_t i = 0; i < colors.size(); ++i) colors[i] = shadedByHeight(colors[i], m.vertices()[i].y);
    m.setColors(colors);
    return m;
}

// The island's grass top, white so the plane's material colour gives it its colour.
Mesh grassMesh() {
    MeshBatch b;
    b.add(art::makeFrustum(31, 29, 1.0f, 28), {0, -0.5f, 0}, {}, {1, 1, 1}, pal::white);
    return b.build();
}

// The rest of the rocky island the tower stands on: sand, rocks and trees.
Mesh islandMesh() {
    MeshBatch b;
    b.add(art::makeFrustum(36, 31, 5.0f, 28), {0, -3.5f, 0}, {0, 6, 0}, {1, 1, 1}, pal::sand);
    b.add(art::makeFrustum(40, 36, 4.0f, 28), {0, -8.0f, 0}, {0, 3, 0}, {1, 1, 1}, pal::rock);
    Random random(kIslandSeed);
    for (const IslandTree& t : islandTrees(random)) {
        const Vec3 at = t.base - kIslandCentre;  // the mesh is the island's, centred on the tower
        b.add(makeCylinder(IslandTree::kTrunkRadius, IslandTree::kTrunkHeight, 6), at + Vec3{0, IslandTree::kTrunkHeight * 0.5f, 0}, {},
              {1, 1, 1}, pal::treeTrunk);
        const float h = t.crownHeight;
        b.add(art::makeFrustum(IslandTree::kCrownRadius, 0, h, 7), at + Vec3{0, IslandTree::kTrunkHeight + h * 0.5f, 0},
              {0, t.crownYaw, 0}, {1, 1, 1}, t.lightLeaf ? pal::treeLeaf : pal::grassDark);
    }
    for (int i = 0; i < 18; ++i) {
        const float a = random.range(0.0f, 2 * kPi), r = random.range(30.5f, 35.0f);
        const float s = random.range(0.8f, 2.2f);
        b.add(makeSphere(1, 6, 4), {r * std::cos(a), random.range(-1.5f, -0.6f), r * std::sin(a)},
              {random.range(0.0f, 90.0f), random.range(0.0f, 90.0f), 0}, {s * 1.4f, s, s}, shade(pal::rock, 0.1f));
    }
    return b.build();
}

// A distant tower: a round body with battlements and a cone roof, on its own rock.
Mesh farTowerMesh(float height, float radius, std::uint64_t seed) {
    MeshBatch b;
    Random random(seed);
    // Shades of white: the background towers' material gives them their colour.
    const Color rock{0.72f, 0.7f, 0.7f, 1}, roofShade{0.82f, 0.78f, 0.92f, 1};
    b.add(art::makeFrustum(radius * 2.6f, radius * 1.8f, 6, 10), {0, -3, 0}, {}, {1, 1, 1}, rock);
    b.add(art::makeFrustum(radius, radius * 0.9f, height, 10), {0, height * 0.5f, 0}, {}, {1, 1, 1}, pal::white);
    b.add(art::makeFrustum(radius * 1.15f, radius * 1.15f, 1.2f, 10), {0, height + 0.6f, 0}, {}, {1, 1, 1}, pal::white);
    const float roof = radius * random.range(1.6f, 2.4f);
    b.add(art::makeFrustum(radius * 1.25f, 0, roof, 10), {0, height + 1.2f + roof * 0.5f, 0}, {}, {1, 1, 1}, roofShade);
    return b.build();
}

SceneObject* withRenderer(SceneObject* o, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material) {
    o->addComponent<MeshRenderer>(std::move(mesh), std::move(material));
    return o;
}

void buildTower(Engine& e, SceneArt& art) {
    SceneObject* pillar = e.create(Values::pillar);
    pillar->transform().setLocalPosition({10, 0, -10});
    // The body is one unit high, stretched by the pillar's y scale: two pieces, 40 units.
    pillar->transform().setLocalScale({1, tower::kStoneHeight, 1});
    SceneObject* body = e.create("Body", pillar);
    body->transform().setLocalPosition({0, 0.5f, 0});
    withRenderer(body, art.mesh("pillar", pillarBodyMesh), art.plain(pal::towerStone));

    // Child 1, drawn in world units: undo the pillar's offset and its height scale.
    SceneObject* stone = e.create("Stonework", pillar);
    stone->transform().setLocalPosition({-10, 0, 10});
    stone->transform().setLocalScale({1, 1 / tower::kStoneHeight, 1});
    withRenderer(stone, art.mesh("stonework", stoneworkMesh), art.plain(pal::towerStone));

    // Child 2, in world units like the stonework: the banners keep their own colours.
    SceneObject* banners = e.create("Banners", pillar);
    banners->transform().setLocalPosition({-10, 0, 10});
    banners->transform().setLocalScale({1, 1 / tower::kStoneHeight, 1});
    withRenderer(banners, art.mesh("banners", bannersMesh), art.plain(pal::white));
    addStaticScenery(e, pillar);
}

void buildIsland(Engine& e, SceneArt& art) {
    SceneObject* plane = e.create(Values::plane);
    plane->transform().setLocalPosition(kIslandCentre);
    withRenderer(plane, art.mesh("grass", grassMesh), art.plain(pal::grass));
    withRenderer(e.create("Shore", plane), art.mesh("island", islandMesh), art.plain(Color{1, 1, 1, 1}));
    addStaticScenery(e, plane);
}

void buildBackgroundTowers(Engine& e, SceneArt& art) {
    SceneObject* group = e.create(Values::backgroundTowers);
    struct Far {
        float angle, distance, height, radius;
    };
    const Far towers[] = {{20, 120, 60, 5}, {65, 150, 45, 6}, {110, 110, 70, 4.5f}, {160, 140, 50, 5.5f},
                          {205, 125, 65, 5}, {250, 155, 40, 7}, {300, 115, 55, 5}, {340, 140, 75, 4.5f}};
    int i = 0;
    for (const Far& f : towers) {
        SceneObject* t = e.create("FarTower" + std::to_string(i), group);
        const float a = deg2rad(f.angle);
        t->transform().setLocalPosition({10 + f.distance * std::cos(a), -6, -10 + f.distance * std::sin(a)});
        const auto seed = static_cast<std::uint64_t>(100 + i);
        withRenderer(t, art.mesh("farTower" + std::to_string(i), [f, seed] { return farTowerMesh(f.height, f.radius, seed); }),
                     art.plain(pal::farTower));
        t->getComponent<MeshRenderer>()->backdrop = true;  // behind the island and the tower
        ++i;
    }
    addStaticScenery(e, group);
}

void buildSea(Engine& e, SceneArt& art, GameWorldParts& parts) {
    SceneObject* ocean = e.create("Ocean");
    ocean->transform().setLocalPosition({0, -2.5f, 0});
    SceneObject* deep = e.create("Deep", ocean);
    deep->transform().setLocalPosition({0, -4.4f, 0});
    withRenderer(deep, art.mesh("deepSea", [] { return makePlaneGrid(1, 1, 2400, 2400); }), art.plain(pal::seaDeep));
    SceneObject* wave = e.create("WaterWave", ocean);
    wave->transform().setLocalPosition({0, -4, 5.5f});
    withRenderer(wave, art.mesh("wave", [] { return makePlaneGrid(kWaveCells, kWaveCells, 300, 300); }), art.plain(pal::sea));
    // The island, the tower and the hills stand in front of most of the sea: draw it after them.
    deep->getComponent<MeshRenderer>()->backdrop = true;
    wave->getComponent<MeshRenderer>()->backdrop = true;
    // Long, low rings spreading from the tower (its centre in the wave surface's own units).
    auto* water = wave->addComponent<LowPolyWater>();
    water->waveHeight = 0.45f;
    water->waveFrequency = 0.25f;
    water->waveLength = 11;
    water->waveOriginPosition = {10, 0, -15.5f};
    parts.ocean = ocean;
    parts.wave = wave;
}

// One effect holder of the car body: the buff effect and the sixteen jump effects (off until a
// jump shows them) under one effect parent.
CarEffectParts buildEffectHolder(Engine& e, SceneObject* car, std::string_view name, Color puff) {
    CarEffectParts parts;
    parts.holder = e.create(name, car);
    SceneObject* parent = e.create("EffectParent", parts.holder);
    parts.buff = e.create("Buff", parent);
    addBuffSparkles(*parts.buff);
    parts.buff->setActive(false);
    for (int i = 1; i <= kJumpEffectCount; ++i) {
        SceneObject* jump = e.create("Jump" + std::to_string(i), parent);
        addJumpPuff(*jump, puff);
        jump->setActive(false);
        parts.jumps[static_cast<std::size_t>(i - 1)] = jump;
    }
    return parts;
}

void buildCharacter(Engine& e, SceneArt& art, GameWorldParts& parts) {
    SceneObject* car = e.create(Values::character);
    car->transform().setLocalPosition({kCarStart[0], kCarStart[1], kCarStart[2]});
    auto* body = car->addComponent<RigidBody>();
    body->setMass(car::kMass);
    body->setUseGravity(car::kUseWorldGravity);
    body->setMaxAngularVelocity(25);
    auto* ball = car->addComponent<SphereCollider>();
    ball->setRadius(car::kRadius);
    ball->setFriction(car::kFriction);
    ball->setRollingFriction(car::kRollingFriction);
    // Boost, slow, item pick-up, crash and jump praise, in the order the car takes them.
    for (const char* clip : {"boost", "slow", "gem", "crash", "praise"}) car->addComponent<AudioSource>(art.clip(clip), 0.8f);
    parts.carEffects[0] = buildEffectHolder(e, car, "EffectsNormal", withAlpha(pal::white, 0.85f));
    parts.carEffects[1] = buildEffectHolder(e, car, "EffectsUnique", withAlpha(pal::uiYellow, 0.9f));
    parts.character = car;

    SceneObject* follow = e.create("CarEffects");
    auto* f = follow->addComponent<FollowPosition>();
    f->target = car->handle();
    follow->transform().setLocalPosition(car->transform().position());
    parts.explosion = e.create("Explosion", follow);
    addCrashBurst(*parts.explosion);
    parts.explosion->setActive(false);
    parts.boostEffect = e.create("BoostEffect", follow);
    addTrailFx(*parts.boostEffect, pal::obstacleTall1, -3);
    parts.boostEffect->setActive(false);
    parts.slowEffect = e.create("SlowEffect", follow);
    addTrailFx(*parts.slowEffect, withAlpha(pal::slow, 0.8f), -1);
    parts.slowEffect->setActive(false);
}

void buildCameraAndLights(Engine& e, GameWorldParts& parts) {
    SceneObject* cam = e.create("Main Camera");
    cam->setTag("MainCamera");
    cam->transform().setPosition({-7.8f, 1.8f, -27.3f});
    cam->transform().setEulerAngles({346.3f, 46.8f, 0});
    auto* camera = cam->addComponent<Camera>();
    camera->fieldOfView = 72;  // with the follow camera's values in Scenes.cpp
    camera->nearClip = 0.3f;
    camera->farClip = 600;
    camera->skyTop = pal::skyTop;
    camera->skyBottom = pal::skyBottom;
    parts.camera = cam;

    auto* settings = e.create("Render Settings")->addComponent<RenderSettings>();
    settings->ambient = pal::ambient;
    settings->fog = true;
    settings->fogColor = pal::fog;
    settings->fogStart = 70;
    settings->fogEnd = 320;

    // The car turns this holder at once as it lands (by side); the sun under it follows over a
    // moment, so the ground and the walls do not change their colour from one frame to the next.
    parts.sun = e.create("Directional Light");
    parts.sun->transform().setEulerAngles({45, 0, 0});
    SceneObject* sunLight = e.create("Sun", parts.sun);
    sunLight->addComponent<EaseToParentRotation>();
    auto* sun = sunLight->addComponent<DirectionalLight>();
    sun->color = pal::sun;
    sun->intensity = 0.46f;
    parts.carLight = e.create("Character Light");
    parts.carLight->transform().setEulerAngles({45, 0, 0});
    auto* fill = parts.carLight->addComponent<DirectionalLight>();
    fill->color = pal::fill;
    fill->intensity = 0.12f;
}

} // namespace

GameWorldParts buildGameWorld(Engine& engine, SceneArt& art) {
    GameWorldParts parts;
    buildStaticScenery(engine);
    buildCameraAndLights(engine, parts);
    buildTower(engine, art);
    buildIsland(engine, art);
    buildBackgroundTowers(engine, art);
    buildSea(engine, art, parts);
    buildCharacter(engine, art, parts);
    parts.carParent = buildCarModels(engine, art);
    parts.carParent->transform().setLocalPosition({kCarStart[0], 0.5f, kCarStart[2]});
    buildSceneryProps(engine, art, parts.ocean);
    parts.warp = engine.create("WarpParticle");
    addWarpBurst(*parts.warp);
    return parts;
}

} // namespace rr
