/*
 * Places the sea and island decorations and, separately, draws a short promotional clip. The props
 * are plain scene objects built from meshes and materials that SceneArt keeps under keys, so
 * objects with the same key share one mesh or material. buildSceneryProps runs five builders that
 * do not depend on one another; the buoys alone hang under an object handed in from outside.
 * makePromoClip touches neither the engine nor the art: it makes its frames once and leaves
 * paintPromoFrame to fill them on the background worker.
 */
#include "game/scenes/SceneryProps.h"

#include <cmath>
#include <string>

#include "engine/base/BackgroundJobs.h"
#include "engine/core/Engine.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshBuilders.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "game/scenery/AnimationScript.h"
#include "game/scenery/ClipPlayer.h"
#include "game/scenery/GenerateTerrain.h"
#include "game/scenery/Props.h"
#include "game/scenery/StaticScenery.h"
#include "game/scenes/Effects.h"
#include "game/scenes/MeshKit.h"
#include "game/scenes/Painter.h"
#include "game/scenes/Palette.h"
#include "game/scenes/SceneArt.h"

namespace rr {

namespace {

namespace pal = palette;
using art::MeshBatch;

void buildHills(Engine& e, SceneArt& art) {
    auto material = art.material("hills", [] {
        Material m;
        m.color = pal::grassDark;
        m.doubleSided = true;
        return m;
    });
    struct Hill {
        float angle, distance, size;
    };
    // Angle in degrees and distance in world units from the point (10, -10) on the ground plane,
    // then the sideways stretch of the grid.
    const Hill hills[] = {{200, 70, 4.5f}, {250, 82, 5.5f}, {320, 76, 4}};
    int i = 0;
    for (const Hill& h : hills) {
        SceneObject* o = e.create("Hills" + std::to_string(i++));
        const float a = deg2rad(h.angle);
        // For the first hill, 200 degrees at distance 70 gives x = 10 - 65.8 = -55.8 and z = -10 -
        // 23.9 = -33.9.
        o->transform().setLocalPosition({10 + h.distance * std::cos(a), -7, -10 + h.distance * std::sin(a)});
        // The grid's z is its height: turned so that z points up, its rows running away from the tower.
        o->transform().setLocalEulerAngles({-90, 90 - h.angle, 0});
        // Size stretches only the grid's own plane; the height factor stays 1.2, so a larger hill
        // gets wider but not taller.
        o->transform().setLocalScale({h.size, h.size, 1.2f});
        o->addComponent<MeshRenderer>(GenerateTerrain::makeGrid(), material);
        auto* terrain = o->addComponent<GenerateTerrain>();
        terrain->heightScale = 9;
        terrain->detailScale = 4;
        terrain->wavesSpeed = 6;
        terrain->useCollider = false;  // nothing drives on it
    }
}

// Colours are given to the batch piece by piece, so one white material serves the whole buoy and
// is shared with the windmill.
Mesh buoyMesh(Color paint) {
    MeshBatch b;
    b.add(art::makeFrustum(0.9f, 0.6f, 0.9f, 8), {0, 0.2f, 0}, {}, {1, 1, 1}, paint);
    b.add(art::makeFrustum(0.2f, 0.2f, 1.6f, 6), {0, 1.2f, 0}, {}, {1, 1, 1}, pal::white);
    b.add(makeSphere(0.28f, 6, 4), {0, 2.1f, 0}, {}, {1, 1, 1}, pal::gold);
    return b.build();
}

void buildBuoys(Engine& e, SceneArt& art, SceneObject* ocean) {
    const float spots[][2] = {{-14, -34}, {36, -28}, {-12, 14}, {34, 16}};
    for (int i = 0; i < 4; ++i) {
        SceneObject* buoy = e.create("Buoy" + std::to_string(i), ocean);
        // Local z up, so the prop floats up and down along it.
        buoy->transform().setLocalPosition({spots[i][0], -4.3f, spots[i][1]});
        buoy->transform().setLocalEulerAngles({-90, 0, 0});
        SceneObject* model = e.create("Model", buoy);
        // Undoes the parent's -90 degree tilt, so the mesh stands upright while the parent's local
        // z, the axis it floats and turns about, points up.
        model->transform().setLocalEulerAngles({90, 0, 0});
        const Color paint = i % 2 ? pal::kerbRed : pal::uiYellow;
        // Buoys 0 and 2 are yellow, 1 and 3 red, so four buoys need two meshes. The key has to
        // name the colour: a mesh is made only the first time its key is asked for, and a shared
        // key would give every buoy the first colour.
        model->addComponent<MeshRenderer>(art.mesh(i % 2 ? "buoyRed" : "buoyYellow", [paint] { return buoyMesh(paint); }),
                                          art.plain(Color{1, 1, 1, 1}));
        auto* anim = buoy->addComponent<AnimationScript>();
        anim->isAnimated = true;
        anim->isFloating = true;
        anim->isRotating = true;
        anim->rotationAngle = {0, 0, 1};
        // The turning speeds come to 20, 26, 32 and 38 and the float rates below to 0.10, 0.12,
        // 0.14 and 0.16, so no two buoys move alike.
        anim->rotationSpeed = 20.0f + 6.0f * static_cast<float>(i);
        anim->floatSpeed = 0.05f;
        anim->floatRate = 0.1f + 0.02f * static_cast<float>(i);
        anim->startOnEnable = true;
    }
}

// The tower is 6 high and centred at y = 3, so it runs from 0 to 6; the roof is 1.6 high and
// centred at 6.8, so it starts exactly at 6. Changing one height means moving the other piece.
Mesh millMesh() {
    MeshBatch b;
    b.add(art::makeFrustum(1.4f, 0.9f, 6, 8), {0, 3, 0}, {}, {1, 1, 1}, pal::white);
    b.add(art::makeFrustum(1.3f, 0, 1.6f, 8), {0, 6.8f, 0}, {}, {1, 1, 1}, pal::towerRoof);
    b.box({0.6f, 1.0f, 0.1f}, {0, 0.5f, -1.18f}, pal::treeTrunk, {8, 0, 0});
    return b.build();
}

Mesh bladesMesh() {
    MeshBatch b;
    for (int k = 0; k < 4; ++k) {
        // Each blade is laid out pointing up along y and then turned about z by 0, 90, 180 or 270
        // degrees. The turn stands on the left of the product so that it acts last, about the
        // origin, which is therefore the hub the blades spin around.
        const Mat4 turn = trs({}, fromEuler({0, 0, 90.0f * static_cast<float>(k)}), {1, 1, 1});
        b.add(makeBox({1, 1, 1}), turn * trs({0, 1.9f, 0}, {}, {0.12f, 3.4f, 0.08f}), pal::treeTrunk);
        b.add(makeBox({1, 1, 1}), turn * trs({0.38f, 2.2f, 0}, {}, {0.7f, 2.6f, 0.04f}), pal::uiPanel);
    }
    b.add(makeCylinder(0.25f, 0.3f, 8), trs({}, fromEuler({90, 0, 0}), {1, 1, 1}), pal::uiInk);
    return b.build();
}

void buildWindmill(Engine& e, SceneArt& art) {
    SceneObject* mill = e.create("Windmill");
    mill->transform().setLocalPosition({-12, 0, 8});
    mill->transform().setLocalEulerAngles({0, 200, 0});
    mill->addComponent<MeshRenderer>(art.mesh("mill", millMesh), art.plain(Color{1, 1, 1, 1}));
    SceneObject* blades = e.create("Blades", mill);
    // The tower's radius at this height is about 0.93, so a hub 1.2 out from the axis keeps the
    // blades clear of the wall. They are a child object so that they can spin while the tower
    // stands still.
    blades->transform().setLocalPosition({0, 5.6f, -1.2f});
    blades->addComponent<MeshRenderer>(art.mesh("millBlades", bladesMesh), art.plain(Color{1, 1, 1, 1}));
    blades->addComponent<SpinningProp>()->rotateZ = 45;
    addStaticScenery(e, mill, false);  // the blades turn
}

// The four puffs together cover x from 32 to 215 and y from 12 to 126, so no circle is cut off by
// the edge of the picture.
Image cloudImage() {
    Image image(256, 128);
    art::Painter p(image);
    const Color puff = art::withAlpha(pal::white, 0.92f);
    p.circle({70, 80}, 38, puff);
    p.circle({120, 60}, 48, puff);
    p.circle({175, 78}, 40, puff);
    p.circle({128, 92}, 34, puff);
    return image;
}

void buildClouds(Engine& e, SceneArt& art) {
    art.sprites.add("cloud", cloudImage());
    // World position x, y, z, then the cloud's width in world units.
    const float spots[][4] = {{-60, 60, -80, 12}, {70, 70, -120, 16}, {-120, 55, 40, 14}, {110, 62, 60, 18}, {10, 80, 140, 20}};
    int i = 0;
    for (const auto& s : spots) {
        SceneObject* cloud = e.create("Cloud" + std::to_string(i++));
        cloud->transform().setLocalPosition({s[0], s[1], s[2]});
        auto* sprite = cloud->addComponent<SpriteRenderer>();
        sprite->sprite = art.sprites.share("cloud");
        // The 256 is the picture's width in cloudImage and must follow it. For width 12 this is
        // 21.3 pixels per unit, which makes the cloud 12 units wide and 6 high.
        sprite->pixelsPerUnit = 256.0f / s[3];
        cloud->addComponent<BillBoard>();
    }
}

void buildFairy(Engine& e, SceneArt& art) {
    SceneObject* fairy = e.create("FairyLight");
    fairy->transform().setLocalPosition({-30, 6, 30});
    fairy->addComponent<MeshRenderer>(art.mesh("fairy", [] { return makeSphere(0.4f, 8, 6); }), art.glowing(pal::uiPink, 1.2f));
    auto* body = fairy->addComponent<RigidBody>();
    body->setMass(0.2f);
    body->setUseGravity(false);
    body->setLinearDamping(0.3f);
    auto* ball = fairy->addComponent<SphereCollider>();
    ball->setRadius(0.4f);
    // A trigger has no solid contact, so the drifting light passes through things and cannot knock
    // the car or a prop.
    ball->setTrigger(true);
    auto* push = fairy->addComponent<FairyMeteorAddForceDemo>();
    push->direction = normalized(Vec3{-1, 0.35f, 0.6f});
    push->strength = 20;
    addTrailFx(*fairy, art::withAlpha(pal::uiPink, 0.8f), 0);
}

// One frame of the clip: a tower on the right, a block on the road and a car hopping over it.
void paintPromoFrame(Image& image, int k, int count) {
    const float W = static_cast<float>(image.width), H = static_cast<float>(image.height);
    art::Painter p(image);
    // Runs from 0 to 23/24 for 24 frames and never reaches 1, because the frame after the last is
    // the first again.
    const float t = static_cast<float>(k) / static_cast<float>(count);
    p.roundRectGradient(0, 0, W, H, 0, pal::skyTop, pal::skyBottom);
    p.roundRect(130, 14, 178, 80, 3, pal::towerStone);
    p.roundRect(138, 26, 146, 38, 2, pal::towerWindow);
    p.roundRect(160, 44, 168, 56, 2, pal::towerWindow);
    p.roundRect(0, 78, W, H, 0, pal::road);
    p.roundRect(92, 66, 104, 78, 2, pal::obstacle);
    // The car's centre starts at -20, which puts its whole body left of the picture; with a width
    // of 192 it is at 96 in frame 12.
    const float x = -20 + t * (W + 40);
    // One right above the block's centre at x = 98, falling to zero 34 pixels to either side. At x
    // = 81 hop is 0.5 and y is 70 - 18.4 = 51.6; at the peak y is 44, so the wheels reach down to
    // 51 and clear the block's top at 66.
    const float hop = std::max(0.0f, 1 - std::abs(x - 98) / 34);
    const float y = 70 - 26 * std::sin(hop * kPi * 0.5f);
    p.roundRect(x - 14, y - 8, x + 14, y + 2, 4, pal::carBody[0]);
    p.roundRect(x - 6, y - 14, x + 6, y - 7, 3, pal::carBody[0]);
    p.circle({x - 8, y + 3}, 4, pal::uiInk);
    p.circle({x + 8, y + 3}, 4, pal::uiInk);
}

} // namespace

void buildSceneryProps(Engine& engine, SceneArt& art, SceneObject* ocean) {
    buildHills(engine, art);
    buildBuoys(engine, art, ocean);
    buildWindmill(engine, art);
    buildClouds(engine, art);
    buildFairy(engine, art);
}

std::shared_ptr<const VideoClip> makePromoClip() {
    // Painted once per program on the background worker; never destroyed, as the worker may
    // still be painting it while the program ends.
    static const auto* clip = [] {
        auto* made = new std::shared_ptr<VideoClip>(std::make_shared<VideoClip>());
        constexpr int kFrames = 24;
        (*made)->frameRate = 12;
        (*made)->frames.reserve(kFrames);
        // Every frame gets its place before the first one goes to the worker, since growing the
        // list later could move a picture that is being painted.
        for (int k = 0; k < kFrames; ++k) (*made)->frames.emplace_back(192, 96);
        for (int k = 0; k < kFrames; ++k)
            paintInBackground((*made)->frames[static_cast<std::size_t>(k)], [k](Image& image) { paintPromoFrame(image, k, kFrames); });
        return made;
    }();
    // The caller shares ownership of a clip whose frames may still be waiting for the worker.
    return *clip;
}

} // namespace rr
