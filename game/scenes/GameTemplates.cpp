#include "game/scenes/GameTemplates.h"

#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshBuilders.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "game/level/ObstacleController.h"
#include "game/level/TowerGeometry.h"
#include "game/names/Values.h"
#include "game/scenes/Effects.h"
#include "game/scenes/Icons.h"
#include "game/scenes/MeshKit.h"
#include "game/scenes/Palette.h"
#include "game/scenes/SceneArt.h"
#include "game/scenes/SceneWidgets.h"
#include "game/vehicle/Gem.h"

namespace rr {

namespace {

namespace pal = palette;
using art::MeshBatch;
using art::withAlpha;

const float kSlopeDegrees = rad2deg(std::atan(tower::kSideRise / tower::kWallLength));

MeshRenderer* addRenderer(SceneObject* o, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material) {
    return o->addComponent<MeshRenderer>(std::move(mesh), std::move(material));
}

// A shared see-through material of colour (0, 0, 0, 0): renderers that the game colours with
// (0, 0, 0, 0) draw nothing, whatever their mesh.
std::shared_ptr<Material> seeThrough(SceneArt& art, std::string_view key) {
    return art.material(key, [] {
        Material m;
        m.color = {0, 0, 0, 0};
        m.transparent = true;
        return m;
    });
}

// A plain lit material of its own under a key (not the one shared by every user of the colour),
// so tinting it changes only the renderers given it.
std::shared_ptr<Material> ownPlain(SceneArt& art, std::string_view key, Color c) {
    return art.material(key, [c] {
        Material m;
        m.color = c;
        return m;
    });
}

// ---- tower piece ------------------------------------------------------------------------------

// The road slab in its own space: uphill along +z from -10 to 10, the top surface through the
// origin, from the wall (x = -0.5) outwards (x = 0.5).
Mesh roadMesh() {
    Mesh ramp = makeRamp(tower::kWallLength, tower::kRoadWidth, tower::kSideRise, tower::kRoadThickness);
    return art::transformed(ramp, trs({0, -tower::kSideRise * 0.5f, 0}, {}, {1, 1, 1}));
}

// The road's trim: a dashed centre line on the surface, red and white kerb blocks along the
// outer edge and brackets under the road against the wall.
Mesh roadTrimMesh() {
    MeshBatch b;
    const float slope = kSlopeDegrees;
    for (int i = 0; i < 10; ++i) {
        const float z = -9 + 2.0f * static_cast<float>(i);
        const float y = z * tower::kSideRise / tower::kWallLength;
        b.box({0.07f, 0.02f, 0.9f}, {0, y + 0.022f, z}, withAlpha(pal::kerbLight, 1), {-slope, 0, 0});
    }
    const float segment = 1.0f / std::cos(deg2rad(slope));
    for (int i = 0; i < 20; ++i) {
        const float z = -9.5f + static_cast<float>(i);
        const float y = z * tower::kSideRise / tower::kWallLength;
        b.box({0.14f, 0.16f, segment}, {0.57f, y + 0.02f, z}, i % 2 ? pal::kerbRed : pal::kerbLight, {-slope, 0, 0});
    }
    for (int i = 0; i < 5; ++i) {
        const float z = -8 + 4.0f * static_cast<float>(i);
        const float y = z * tower::kSideRise / tower::kWallLength - tower::kRoadThickness;
        b.box({0.14f, 0.9f, 0.18f}, {-0.43f, y - 0.4f, z}, pal::bracket);
        b.box({0.12f, 1.05f, 0.16f}, {-0.1f, y - 0.32f, z}, pal::bracket, {0, 0, -38});
    }
    return b.build();
}

// A corner platform: the slab with its top at the origin and a kerb on the two outer edges
// (local +x and local -z when turned like the side that starts there).
Mesh cornerMesh() {
    MeshBatch b;
    b.box({1, tower::kRoadThickness, 1}, {0, -tower::kRoadThickness * 0.5f, 0}, Color{1, 1, 1, 1});
    return b.build();
}

Mesh cornerTrimMesh() {
    MeshBatch b;
    b.box({0.14f, 0.16f, 1.0f}, {0.57f, 0.02f, 0}, pal::kerbRed);
    b.box({1.14f, 0.16f, 0.14f}, {0.07f, 0.02f, -0.57f}, pal::kerbLight);
    b.box({0.9f, 0.5f, 0.9f}, {0, -0.7f, 0}, pal::bracket);
    return b.build();
}

SceneObject* buildTowerPiece(Engine& e, SceneObject* parent, SceneArt& art) {
    SceneObject* piece = e.create(Values::towerPiece, parent);
    auto road = art.mesh("road", roadMesh);
    auto roadTrim = art.mesh("roadTrim", roadTrimMesh);
    auto corner = art.mesh("corner", cornerMesh);
    auto cornerTrim = art.mesh("cornerTrim", cornerTrimMesh);
    // The colliding slabs keep the colour the game gives them (none: they draw nothing); the
    // surfaces beside them share one material that the colour theme tints.
    auto deckMaterial = seeThrough(art, "roadDeck");
    auto surfaceMaterial = ownPlain(art, "roadSurface", pal::road);
    auto trimMaterial = art.plain(Color{1, 1, 1, 1});

    for (int s = 0; s < 4; ++s) {
        SceneObject* ramp = e.create("Ramp" + std::to_string(s), piece);
        ramp->setTag(Values::stairs);
        ramp->transform().setLocalPosition(tower::sideMiddle(s));
        ramp->transform().setLocalEulerAngles({0, tower::kSideYaw[s], 0});
        SceneObject* deck = e.create("Road", ramp);
        deck->setTag(Values::stairs);
        addRenderer(deck, road, deckMaterial);
        deck->addComponent<MeshCollider>()->setMesh(road->vertices(), road->triangles());
        SceneObject* trim = e.create("Kerb", ramp);
        addRenderer(trim, roadTrim, trimMaterial);
        addRenderer(e.create("Surface", ramp), road, surfaceMaterial);
    }
    for (int s = 0; s < 4; ++s) {
        SceneObject* c = e.create("Corner" + std::to_string(s), piece);
        c->setTag(Values::stairs);
        c->transform().setLocalPosition(tower::sideStartCorner(s));
        c->transform().setLocalEulerAngles({0, tower::kSideYaw[s], 0});
        addRenderer(c, corner, deckMaterial);
        auto* box = c->addComponent<BoxCollider>();
        box->setSize({1, tower::kRoadThickness, 1});
        box->setCenter({0, -tower::kRoadThickness * 0.5f, 0});
        SceneObject* trim = e.create("Kerb", c);
        addRenderer(trim, cornerTrim, trimMaterial);
        addRenderer(e.create("Surface", c), corner, surfaceMaterial);
    }
    return piece;
}

// ---- finish portal ---------------------------------------------------------------------------

Mesh gateMesh() {
    MeshBatch b;
    const int n = 16;
    const float r = 2.0f;
    for (int i = 0; i < n; ++i) {
        const float a = 2 * kPi * (static_cast<float>(i) + 0.5f) / static_cast<float>(n);
        const float deg = rad2deg(a);
        b.box({0.34f, 0.84f, 0.4f}, {r * std::cos(a), 2.0f + r * std::sin(a), 0}, i % 2 ? pal::portalFrame : pal::gold,
              {0, 0, deg});
    }
    b.box({0.5f, 2.2f, 0.5f}, {-2.1f, 1.0f, 0}, pal::portalFrame);
    b.box({0.5f, 2.2f, 0.5f}, {2.1f, 1.0f, 0}, pal::portalFrame);
    b.box({5.2f, 0.3f, 1.0f}, {0, -0.05f, 0}, pal::portalFrame);
    return b.build();
}

Mesh portalDiscMesh() {
    return art::transformed(makeCylinder(1.75f, 0.05f, 24), trs({}, fromEuler({90, 0, 0}), {1, 1, 1}));
}

Mesh padMesh() {
    MeshBatch b;
    b.box({1.6f, 0.45f, 1.6f}, {0, -0.225f, 0}, pal::road);
    for (int i = 0; i < 8; ++i) {
        // A chequered finish strip across the pad.
        b.box({0.2f, 0.04f, 0.2f}, {-0.7f + 0.2f * static_cast<float>(i), 0.01f, -0.1f}, i % 2 ? pal::uiInk : pal::white);
        b.box({0.2f, 0.04f, 0.2f}, {-0.7f + 0.2f * static_cast<float>(i), 0.01f, 0.1f}, i % 2 ? pal::white : pal::uiInk);
    }
    return b.build();
}

SceneObject* buildFinish(Engine& e, SceneObject* parent, SceneArt& art) {
    SceneObject* finish = e.create(Values::finish, parent);
    // The stage ends at the corner after floor 8: the top of the second tower piece.
    finish->transform().setLocalPosition({tower::kLineMinX, 2 * tower::kPieceHeight, tower::kLineMinZ});

    SceneObject* gate = e.create("Gate", finish);
    gate->transform().setLocalPosition({0, 0, -0.7f});
    addRenderer(gate, art.mesh("gate", gateMesh), art.plain(Color{1, 1, 1, 1}));
    SceneObject* portal = e.create("Portal", gate);
    portal->transform().setLocalPosition({0, 2.0f, 0});
    auto disc = art.material("portalDisc", [] {
        Material m;
        m.color = withAlpha(pal::portal, 0.55f);
        m.transparent = true;
        m.doubleSided = true;
        m.enableKeyword("UNLIT");
        return m;
    });
    addRenderer(portal, art.mesh("portalDisc", portalDiscMesh), disc);
    // Four layers of the swirl with start sizes 6, 5, 2 and 1 at rest.
    struct Layer {
        float size;
        Color color;
        float speed, rate, life;
    };
    const Layer layers[4] = {
        {6, withAlpha(pal::portal, 0.30f), 0.1f, 5, 1.4f},
        {5, withAlpha(pal::uiPink, 0.25f), 0.4f, 5, 1.6f},
        {2, withAlpha(pal::white, 0.45f), 1.2f, 10, 1.0f},
        {1, withAlpha(pal::gem, 0.9f), 2.4f, 24, 0.7f},
    };
    for (int i = 0; i < 4; ++i) {
        SceneObject* fx = e.create("Swirl" + std::to_string(i), portal);
        const Layer& l = layers[i];
        addPortalLayer(*fx, l.size, l.color, l.speed, l.rate, l.life);
    }

    SceneObject* pad = e.create("Pad", finish);
    pad->setTag(Values::stairs);
    addRenderer(pad, art.mesh("finishPad", padMesh), art.plain(Color{1, 1, 1, 1}));
    auto* box = pad->addComponent<BoxCollider>();
    box->setSize({1.6f, 0.45f, 1.6f});
    box->setCenter({0, -0.225f, 0});
    return finish;
}

// ---- obstacle ----------------------------------------------------------------------------------

// Models are drawn upright (y up, the road along x, across the road along z) and turned so that
// up is the object's -z: the object is placed with Euler (90, 0, 0) or (90, 0, 90).
Mat4 obstacleUpright() { return trs({}, fromEuler({-90, 0, 0}), {1, 1, 1}); }

// The parts of one model: its coloured block and its dark trim (bands and spikes on top). The
// main model's block is white and its trim grey, so the material colour gives both their hue.
Mesh obstacleMesh(int variant, bool block, bool trim) {
    const float h = kObstacleHeights[variant];
    const Color body[4] = {pal::white, pal::obstacleTall1, pal::obstacleTall2, pal::obstacleTall3};
    const Color band = variant == 0 ? art::hex(0x6a6a6a) : pal::obstacleDark;
    MeshBatch b;
    const float bottom = -kObstacleHeights[0] * 0.5f;
    const Mat4 up = obstacleUpright();
    const auto place = [&](Vec3 size, Vec3 centre, Color c) { b.add(makeBox({1, 1, 1}), up * trs(centre, {}, size), c); };
    if (block) place({kObstacleLength, h, kObstacleDepth}, {0, bottom + h * 0.5f, 0}, body[variant]);
    if (trim) {
        // Dark bands every 0.6 units make tall ones read as stacked blocks.
        for (float y = bottom + 0.3f; y < bottom + h - 0.1f; y += 0.6f)
            place({kObstacleLength + 0.04f, 0.1f, kObstacleDepth + 0.04f}, {0, y, 0}, band);
        const Mesh spike = art::makeFrustum(0.13f, 0, 0.26f, 6);
        for (float x : {-0.25f, 0.0f, 0.25f}) b.add(spike, up * trs({x, bottom + h + 0.13f, 0}, {}, {1, 1, 1}), pal::uiInk);
    }
    return b.build();
}

SceneObject* buildObstacle(Engine& e, SceneObject* parent, SceneArt& art) {
    SceneObject* o = e.create(Values::obstacle, parent);
    o->setTag(Values::obstacles);
    auto material = art.plain(Color{1, 1, 1, 1});
    // The main renderer takes the colour the placement gives it (none: it draws nothing); the
    // block (child 3) shows with it and draws the model in the shared, theme-tinted colour.
    auto shell = seeThrough(art, "obstacleShell");
    auto blockMaterial = ownPlain(art, "obstacleBlock", pal::obstacle);
    addRenderer(o, art.mesh("obstacle0", [] { return obstacleMesh(0, true, false); }), shell);
    for (int v = 1; v <= 3; ++v) {
        SceneObject* variant = e.create("Tall" + std::to_string(v), o);
        auto* r = addRenderer(variant, art.mesh("obstacle" + std::to_string(v), [v] { return obstacleMesh(v, true, true); }),
                              material);
        r->setEnabled(false);
    }
    SceneObject* block = e.create("Block", o);
    addRenderer(block, art.mesh("obstacleBlock", [] { return obstacleMesh(0, true, true); }), blockMaterial);
    auto* box = o->addComponent<BoxCollider>();
    box->setSize({kObstacleLength, kObstacleDepth, kObstacleHeights[0]});
    auto* body = o->addComponent<RigidBody>();
    body->setMass(1);
    body->setKinematic(true);
    o->addComponent<ObstacleShape>();
    o->addComponent<ObstacleController>();
    return o;
}

// ---- tower text -------------------------------------------------------------------------------

SceneObject* buildTowerText(Engine& e, SceneObject* parent, SceneArt& art) {
    art.paintSprites();
    SceneObject* o = e.create(kTowerTextTemplate, parent);
    o->transform().setLocalScale({0.5f, 0.5f, 0.5f});
    auto* text = o->addComponent<TextMesh>();
    text->characterSize = 1.2f;
    text->color = pal::uiInk;
    text->anchor = TextAnchor::MiddleCenter;
    text->setText("racer");
    SceneObject* iconObject = e.create("Icon", o);
    iconObject->transform().setLocalPosition({-0.2f * 5 - 3.9f, -0.015f * 5 + 0.64f, 0});
    auto* sprite = iconObject->addComponent<SpriteRenderer>();
    sprite->sprite = art.sprites.share("dead0");
    sprite->pixelsPerUnit = static_cast<float>(kDeadSpriteSize) / 2.4f;
    return o;
}

// ---- gem and boxes ----------------------------------------------------------------------------

SceneObject* buildGem(Engine& e, SceneObject* parent, SceneArt& art) {
    SceneObject* o = e.create(Values::gem, parent);
    addRenderer(o, art.mesh("gem", [] { return makeGem(0.34f, 0.8f, 8); }), art.glowing(pal::gem, 0.45f));
    auto* trigger = o->addComponent<SphereCollider>();
    trigger->setRadius(0.5f);
    trigger->setTrigger(true);
    addGemBurst(*o);
    o->addComponent<Spin>()->degreesPerSecond = {0, 120, 0};
    o->addComponent<Gem>();
    return o;
}

Mesh boxMesh(bool boost) {
    MeshBatch b;
    const Color face = boost ? pal::boost : pal::slow;
    b.box({0.9f, 0.9f, 0.9f}, {}, face);
    // Marks on the four sides: chevrons for speed, bars for slowing down.
    for (int side = 0; side < 4; ++side) {
        const Mat4 turn = trs({}, fromEuler({0, 90.0f * static_cast<float>(side), 0}), {1, 1, 1});
        const auto mark = [&](Vec3 size, Vec3 at, float roll) {
            b.add(makeBox({1, 1, 1}), turn * trs(at, fromEuler({0, 0, roll}), size), pal::white);
        };
        if (boost) {
            for (float x : {-0.15f, 0.15f}) {
                mark({0.1f, 0.32f, 0.04f}, {x, 0.1f, -0.46f}, -40);
                mark({0.1f, 0.32f, 0.04f}, {x, -0.1f, -0.46f}, 40);
            }
        } else {
            for (float y : {-0.2f, 0.0f, 0.2f}) mark({0.55f, 0.09f, 0.04f}, {0, y, -0.46f}, 0);
        }
    }
    return b.build();
}

SceneObject* buildBox(Engine& e, SceneObject* parent, SceneArt& art, bool boost) {
    SceneObject* o = e.create(boost ? Values::boostbox : Values::slowbox, parent);
    o->setTag(boost ? Values::boostbox : Values::slowbox);
    o->addComponent<BoxCollider>()->setSize({0.9f, 0.9f, 0.9f});
    SceneObject* model = e.create("Model", o);
    addRenderer(model, art.mesh(boost ? "boostbox" : "slowbox", [boost] { return boxMesh(boost); }),
                art.glowing(Color{1, 1, 1, 1}, 0.25f));
    model->addComponent<Spin>()->degreesPerSecond = {0, 70, 0};
    return o;
}

} // namespace

int ObstacleShape::shownModel() const {
    for (int v = 0; v < 3; ++v) {
        const SceneObject* child = object().child(v);
        const auto* r = child ? child->getComponent<MeshRenderer>() : nullptr;
        if (r && r->enabled()) return v + 1;
    }
    return 0;
}

void ObstacleShape::apply() {
    const auto* main = object().getComponent<MeshRenderer>();
    if (SceneObject* block = object().child(kObstacleBlockChild))
        if (auto* r = block->getComponent<MeshRenderer>(); r && main && r->enabled() != main->enabled())
            r->setEnabled(main->enabled());
    const int shown = shownModel();
    if (shown == applied_) return;
    auto* box = object().getComponent<BoxCollider>();
    if (!box) return;
    applied_ = shown;
    const float h = kObstacleHeights[shown];
    // Every model stands on the same bottom; up is the object's -z.
    box->setSize({kObstacleLength, kObstacleDepth, h});
    box->setCenter({0, 0, kObstacleHeights[0] * 0.5f - h * 0.5f});
}

void registerGameTemplates(Engine& engine, const std::shared_ptr<SceneArt>& art) {
    engine.registerTemplate(Values::towerPiece, [art](Engine& e, SceneObject* p) { return buildTowerPiece(e, p, *art); });
    engine.registerTemplate(Values::finish, [art](Engine& e, SceneObject* p) { return buildFinish(e, p, *art); });
    engine.registerTemplate(Values::obstacle, [art](Engine& e, SceneObject* p) { return buildObstacle(e, p, *art); });
    engine.registerTemplate(kTowerTextTemplate, [art](Engine& e, SceneObject* p) { return buildTowerText(e, p, *art); });
    engine.registerTemplate(Values::gem, [art](Engine& e, SceneObject* p) { return buildGem(e, p, *art); });
    engine.registerTemplate(Values::slowbox, [art](Engine& e, SceneObject* p) { return buildBox(e, p, *art, false); });
    engine.registerTemplate(Values::boostbox, [art](Engine& e, SceneObject* p) { return buildBox(e, p, *art, true); });
}

} // namespace rr
