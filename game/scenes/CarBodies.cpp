/*
 * Builds the car bodies and wheels from simple coloured solids and supplies the figures that go
 * with each car. Bodies have their nose towards +x, y up and their width along z. Each builder
 * adds its parts to one MeshBatch and returns the single mesh it builds. carBody and carLook
 * switch on the same index and also share the palette's carBody colours, so a new car needs an
 * entry in all three places. An index outside 1 to 11 gives the racer in both switches.
 */
#include "game/scenes/CarBodies.h"

#include <cmath>

#include "engine/render/MeshBuilders.h"
#include "game/scenes/MeshKit.h"
#include "game/scenes/Palette.h"

namespace rr::cars {

namespace {

namespace pal = palette;
using art::hex;
using art::MeshBatch;

// Both helpers blend alpha towards 1 along with the colour. darker(c, 0.5) halves red, green and
// blue.
Color lighter(Color c, float t) { return lerp(c, Color{1, 1, 1, 1}, t); }
Color darker(Color c, float t) { return lerp(c, Color{0, 0, 0, 1}, t); }

constexpr Color kGlass = hex(0x26324d);
constexpr Color kInk = hex(0x1d1d24);
constexpr Color kChrome = hex(0xd5d8e0);
constexpr Color kHeadlight = hex(0xfff4b0);
constexpr Color kTaillight = hex(0xff2e2e);
// The racer and the formula car write this height as -0.34 themselves, so changing the constant
// does not move them.
constexpr float kFloor = -0.34f;  // underside of the bodies

// Turns a cylinder, which stands along y, to lie along x. It is made once, on first use.
const Mat4& alongX() {
    static const Mat4 m = trs({}, fromEuler({0, 0, 90}), {1, 1, 1});
    return m;
}
// The same for a cylinder that has to lie along z, such as the discs on a car's sides.
const Mat4& acrossZ() {
    static const Mat4 m = trs({}, fromEuler({90, 0, 0}), {1, 1, 1});
    return m;
}

// A side profile (x, y) extruded across the car.
void profile(MeshBatch& b, std::initializer_list<Vec2> outline, float width, Color c, Vec3 at = {}) {
    // The span only looks at the caller's braced list, which lives until the call ends, so the
    // outline must be used up here and not kept.
    b.add(art::makePrism(std::span<const Vec2>(outline.begin(), outline.size()), width), trs(at, {}, {1, 1, 1}), c);
}

void lights(MeshBatch& b, float front, float back, float y, float z) {
    for (float s : {-z, z}) {
        b.box({0.04f, 0.07f, 0.15f}, {front, y, s}, kHeadlight);
        b.box({0.04f, 0.07f, 0.15f}, {back, y, s}, kTaillight);
    }
}

void exhausts(MeshBatch& b, float x, float y, std::initializer_list<float> zs) {
    // The right-hand matrix acts first: the pipe is laid along x and then moved. In the other
    // order its position would be turned as well.
    for (float z : zs) b.add(makeCylinder(0.035f, 0.1f, 8), trs({x, y, z}, {}, {1, 1, 1}) * alongX(), kChrome);
}

// 1: a round little city hatch with a tall glass cabin.
Mesh hatch() {
    const Color paint = pal::carBody[1];
    MeshBatch b;
    profile(b, {{-0.66f, kFloor}, {0.64f, kFloor}, {0.7f, -0.2f}, {0.58f, -0.08f}, {0.2f, -0.04f}, {-0.62f, -0.04f}, {-0.7f, -0.18f}}, 0.84f, paint);
    // The glass starts at -0.05, a little below the body's top at -0.04. Parts are sunk into each
    // other like this so that no gap shows at the joint.
    profile(b, {{0.2f, -0.05f}, {0.0f, 0.2f}, {-0.5f, 0.22f}, {-0.62f, -0.05f}}, 0.74f, kGlass);
    profile(b, {{0.02f, 0.19f}, {-0.5f, 0.21f}, {-0.5f, 0.25f}, {0.0f, 0.23f}}, 0.7f, paint);
    // A pillar 0.76 wide around glass 0.74 wide stands out 0.01 on each side, so one box divides
    // the windows on both sides.
    b.box({0.05f, 0.26f, 0.76f}, {-0.24f, 0.08f, 0}, paint);
    b.box({1.38f, 0.06f, 0.88f}, {0, -0.3f, 0}, darker(paint, 0.5f));
    b.box({0.06f, 0.05f, 0.5f}, {-0.36f, 0.27f, 0}, kInk);  // roof rails
    lights(b, 0.69f, -0.71f, -0.14f, 0.27f);
    return b.build();
}

// 2: a pickup: square cab, an open bed with a roll bar and chunky bumpers.
Mesh pickup() {
    const Color paint = pal::carBody[2];
    MeshBatch b;
    // A box is placed by its centre, so half its height is added to the floor: it runs from -0.34
    // to -0.10.
    b.box({1.5f, 0.24f, 0.86f}, {0, kFloor + 0.12f, 0}, paint);
    profile(b, {{0.75f, -0.1f}, {0.42f, -0.04f}, {0.3f, -0.1f}}, 0.86f, paint);
    b.box({0.5f, 0.34f, 0.84f}, {0.08f, 0.06f, 0}, paint);
    // Windows without cutting holes: this box is 0.02 wider than the cab and shows at the sides,
    // and the next is 0.02 longer and shows at the front and back.
    b.box({0.34f, 0.2f, 0.86f}, {0.1f, 0.1f, 0}, kGlass);
    b.box({0.52f, 0.2f, 0.7f}, {0.08f, 0.1f, 0}, kGlass);
    b.box({0.52f, 0.04f, 0.86f}, {0.08f, 0.24f, 0}, darker(paint, 0.15f));
    // The bed: walls around a dark floor.
    b.box({0.66f, 0.04f, 0.78f}, {-0.42f, -0.09f, 0}, kInk);
    // The walls rise from the base at -0.10 to 0.02, and their outer faces at 0.43 are flush with
    // its sides.
    for (float z : {-0.41f, 0.41f}) b.box({0.68f, 0.12f, 0.04f}, {-0.42f, -0.04f, z}, paint);
    b.box({0.04f, 0.12f, 0.86f}, {-0.76f, -0.04f, 0}, paint);
    // The posts end at 0.18, the height of the bar's centre, so the bar covers their tops.
    for (float z : {-0.38f, 0.38f}) b.box({0.05f, 0.24f, 0.05f}, {-0.2f, 0.06f, z}, kChrome);
    b.box({0.05f, 0.05f, 0.8f}, {-0.2f, 0.18f, 0}, kChrome);
    b.box({0.1f, 0.1f, 0.94f}, {0.78f, -0.26f, 0}, kChrome);
    b.box({0.1f, 0.1f, 0.94f}, {-0.78f, -0.26f, 0}, kChrome);
    lights(b, 0.76f, -0.79f, -0.13f, 0.3f);
    return b.build();
}

// 3: a boxy off-roader with a spare wheel, a roof rack and a snorkel.
Mesh jeep() {
    const Color paint = pal::carBody[3];
    MeshBatch b;
    b.box({1.4f, 0.3f, 0.88f}, {0, kFloor + 0.15f, 0}, paint);
    b.box({0.86f, 0.34f, 0.84f}, {-0.22f, 0.12f, 0}, paint);
    b.box({0.2f, 0.22f, 0.78f}, {0.22f, 0.12f, 0}, kGlass, {0, 0, -12});
    b.box({0.7f, 0.18f, 0.86f}, {-0.28f, 0.14f, 0}, kGlass);
    b.box({0.66f, 0.03f, 0.7f}, {-0.28f, 0.33f, 0}, kInk);
    for (float x : {-0.55f, -0.3f, -0.05f}) b.box({0.04f, 0.06f, 0.74f}, {x, 0.36f, 0}, kInk);
    // The spare wheel is 0.12 thick and centred at -0.76, so its inner face at -0.70 touches the
    // back of the body. The chrome cap is 0.13 thick and so shows on the outside.
    b.add(makeCylinder(0.2f, 0.12f, 10), trs({-0.76f, 0.02f, 0}, {}, {1, 1, 1}) * alongX(), kInk);
    b.add(makeCylinder(0.1f, 0.13f, 8), trs({-0.76f, 0.02f, 0}, {}, {1, 1, 1}) * alongX(), kChrome);
    b.box({0.05f, 0.44f, 0.05f}, {0.28f, 0.06f, 0.46f}, kInk);  // snorkel
    b.box({0.06f, 0.14f, 0.8f}, {0.72f, -0.2f, 0}, darker(paint, 0.5f));  // grille
    for (float z : {-0.3f, 0.3f}) b.add(makeCylinder(0.06f, 0.03f, 10), trs({0.74f, -0.08f, z}, {}, {1, 1, 1}) * alongX(), kHeadlight);
    // Placed by hand instead of through lights(), which would add square headlights and use one z
    // for front and back.
    b.box({0.04f, 0.07f, 0.12f}, {-0.71f, -0.12f, 0.34f}, kTaillight);
    b.box({0.04f, 0.07f, 0.12f}, {-0.71f, -0.12f, -0.34f}, kTaillight);
    return b.build();
}

// 4: a friendly minibus with a two-tone body and a window strip.
Mesh minibus() {
    const Color paint = pal::carBody[4];
    MeshBatch b;
    profile(b, {{-0.74f, kFloor}, {0.72f, kFloor}, {0.76f, -0.08f}, {0.56f, 0.3f}, {-0.74f, 0.3f}}, 0.86f, pal::white);
    // The coloured lower half is 0.01 wider than the white body and reaches 0.005 further at the
    // floor and the ends. Surfaces at exactly the same place would flicker. Its top at -0.12 is
    // the line between the two colours.
    profile(b, {{-0.75f, kFloor - 0.005f}, {0.725f, kFloor - 0.005f}, {0.765f, -0.12f}, {-0.75f, -0.12f}}, 0.87f, paint);
    b.box({1.0f, 0.16f, 0.88f}, {-0.18f, 0.13f, 0}, kGlass);
    profile(b, {{0.74f, -0.06f}, {0.56f, 0.27f}, {0.5f, 0.27f}, {0.68f, -0.06f}}, 0.8f, kGlass, {0.01f, 0, 0});
    b.box({1.26f, 0.04f, 0.82f}, {-0.1f, 0.32f, 0}, paint);
    b.add(makeCylinder(0.07f, 0.02f, 12), trs({0.76f, -0.16f, 0}, {}, {1, 1, 1}) * alongX(), kChrome);  // badge
    lights(b, 0.76f, -0.76f, -0.18f, 0.3f);
    return b.build();
}

// 5: a dune buggy: a low tub under an open tube frame, a seat and a light bar; its suspension
// rig is built beside it.
Mesh buggy() {
    const Color paint = pal::carBody[5];
    MeshBatch b;
    // The tub is only 0.46 wide, which leaves room between it and the wheels for the suspension
    // that carLook asks for.
    profile(b, {{-0.5f, -0.3f}, {0.45f, -0.3f}, {0.62f, -0.18f}, {0.5f, -0.12f}, {-0.5f, -0.12f}}, 0.46f, paint);
    b.box({0.3f, 0.24f, 0.36f}, {-0.2f, -0.02f, 0}, kInk);  // seat
    b.box({0.08f, 0.3f, 0.36f}, {-0.34f, 0.08f, 0}, kInk);
    const Color tube = hex(0xe8e8f0);
    for (float z : {-0.26f, 0.26f}) {
        b.box({0.04f, 0.5f, 0.04f}, {0.14f, 0.08f, z}, tube, {0, 0, -28});
        b.box({0.04f, 0.48f, 0.04f}, {-0.4f, 0.08f, z}, tube, {0, 0, 12});
        b.box({0.58f, 0.04f, 0.04f}, {-0.16f, 0.31f, z}, tube);
    }
    b.box({0.04f, 0.04f, 0.56f}, {0.02f, 0.31f, 0}, tube);
    b.box({0.04f, 0.04f, 0.56f}, {-0.44f, 0.31f, 0}, tube);
    // The bar's underside, 0.36 - 0.03 = 0.33, rests on the top of the tubes at 0.31 + 0.02.
    b.box({0.08f, 0.06f, 0.46f}, {0.02f, 0.36f, 0}, kInk);
    for (float z : {-0.15f, 0.0f, 0.15f}) b.box({0.03f, 0.05f, 0.1f}, {0.065f, 0.36f, z}, kHeadlight);
    b.box({0.1f, 0.12f, 0.3f}, {-0.58f, -0.14f, 0}, hex(0x3d3d48));  // engine
    exhausts(b, -0.66f, -0.05f, {-0.1f, 0.1f});
    return b.build();
}

// 6: a muscle car: long hood with a scoop, fastback, racing stripes and fat rear wheels.
Mesh muscle() {
    const Color paint = pal::carBody[6];
    MeshBatch b;
    profile(b, {{-0.8f, kFloor}, {0.78f, kFloor}, {0.84f, -0.2f}, {0.8f, -0.1f}, {0.1f, -0.06f}, {-0.78f, -0.08f}, {-0.84f, -0.22f}}, 0.88f, paint);
    profile(b, {{0.1f, -0.07f}, {-0.12f, 0.14f}, {-0.42f, 0.14f}, {-0.72f, -0.08f}}, 0.76f, kGlass);
    profile(b, {{-0.12f, 0.13f}, {-0.42f, 0.13f}, {-0.44f, 0.17f}, {-0.12f, 0.17f}}, 0.72f, paint);
    for (float z : {-0.1f, 0.1f}) {
        // The hood falls 0.04 over 0.7, about 3 degrees, so the stripes are tilted by the same
        // amount to lie along it.
        b.box({0.72f, 0.012f, 0.08f}, {0.45f, -0.075f, z}, pal::white, {0, 0, -3});
        b.box({0.32f, 0.012f, 0.08f}, {-0.27f, 0.175f, z}, pal::white);
    }
    b.box({0.28f, 0.08f, 0.26f}, {0.4f, -0.03f, 0}, kInk);  // scoop
    b.box({0.06f, 0.1f, 0.9f}, {0.84f, -0.26f, 0}, kChrome);
    b.box({0.06f, 0.1f, 0.9f}, {-0.84f, -0.26f, 0}, kChrome);
    b.box({0.12f, 0.03f, 0.86f}, {-0.76f, -0.05f, 0}, darker(paint, 0.4f));  // ducktail
    lights(b, 0.83f, -0.85f, -0.16f, 0.3f);
    exhausts(b, -0.86f, -0.3f, {-0.3f, -0.22f, 0.22f, 0.3f});
    return b.build();
}

// 7: an open-wheel racer: needle nose, cockpit, side pods, front and rear wings.
Mesh formula() {
    const Color paint = pal::carBody[7];
    MeshBatch b;
    profile(b, {{-0.55f, -0.34f}, {0.55f, -0.34f}, {0.92f, -0.28f}, {0.92f, -0.24f}, {0.2f, -0.12f}, {-0.55f, -0.1f}}, 0.3f, paint);
    // Each pod runs from 0.15 to 0.33 in z, so its inner face meets the side of the hull, which is
    // 0.3 wide.
    for (float z : {-0.24f, 0.24f}) b.box({0.6f, 0.14f, 0.18f}, {-0.15f, -0.26f, z}, paint);  // side pods
    b.box({0.3f, 0.1f, 0.22f}, {-0.02f, -0.08f, 0}, kInk);  // cockpit
    // The sphere's centre is 0.01 above the cockpit's top at -0.03, so about its upper half shows.
    b.add(makeSphere(0.09f, 8, 6), {-0.04f, -0.02f, 0}, {}, {1, 1, 1}, pal::uiYellow);  // helmet
    b.box({0.14f, 0.22f, 0.16f}, {-0.28f, -0.02f, 0}, darker(paint, 0.2f));  // air box
    b.box({0.16f, 0.03f, 1.0f}, {0.86f, -0.33f, 0}, kInk);  // front wing
    // The end plates sit at half the wing's width of 1.0, one on each tip; the rear wing's 0.42
    // follows the same rule.
    for (float z : {-0.5f, 0.5f}) b.box({0.18f, 0.08f, 0.02f}, {0.86f, -0.3f, z}, paint);
    b.box({0.2f, 0.03f, 0.84f}, {-0.66f, 0.12f, 0}, kInk);  // rear wing
    for (float z : {-0.42f, 0.42f}) b.box({0.24f, 0.2f, 0.02f}, {-0.66f, 0.05f, z}, paint);
    b.box({0.05f, 0.24f, 0.05f}, {-0.62f, -0.02f, 0}, kInk);
    b.box({0.03f, 0.06f, 0.08f}, {-0.57f, -0.18f, 0}, kTaillight);
    return b.build();
}

// 8: a rally hatch in white livery with a roof scoop, light pod, mud flaps and a big number.
Mesh rally() {
    const Color paint = pal::carBody[8];
    const Color livery = pal::uiBlue, accent = pal::kerbRed;
    MeshBatch b;
    profile(b, {{-0.68f, kFloor}, {0.68f, kFloor}, {0.74f, -0.2f}, {0.62f, -0.1f}, {0.18f, -0.05f}, {-0.66f, -0.05f}, {-0.72f, -0.2f}}, 0.86f, paint);
    profile(b, {{0.18f, -0.06f}, {-0.02f, 0.18f}, {-0.52f, 0.18f}, {-0.64f, -0.06f}}, 0.76f, kGlass);
    profile(b, {{-0.02f, 0.17f}, {-0.52f, 0.17f}, {-0.52f, 0.21f}, {-0.02f, 0.21f}}, 0.72f, paint);
    // This band and the next are full boxes through the car, slightly wider than the 0.86 body, so
    // only their edges show along the sides.
    b.box({1.46f, 0.07f, 0.875f}, {0, -0.18f, 0}, livery);
    b.box({1.47f, 0.025f, 0.88f}, {0, -0.23f, 0}, accent);
    b.box({0.22f, 0.06f, 0.2f}, {-0.2f, 0.24f, 0}, livery);  // roof scoop
    b.box({0.06f, 0.08f, 0.5f}, {0.66f, -0.06f, 0}, kInk);  // light pod
    for (float z : {-0.18f, -0.06f, 0.06f, 0.18f}) b.add(makeCylinder(0.045f, 0.03f, 8), trs({0.695f, -0.06f, z}, {}, {1, 1, 1}) * alongX(), kHeadlight);
    for (float z : {-0.42f, 0.42f}) {
        // Scaling z keeps its sign, so one expression serves both sides. 0.42 * 1.03 = 0.4326 puts
        // the disc's outer face at 0.4386, just outside the blue band's 0.4375.
        b.add(makeCylinder(0.1f, 0.012f, 12), trs({-0.22f, -0.13f, z * 1.03f}, {}, {1, 1, 1}) * acrossZ(), pal::white);
        b.box({0.02f, 0.1f, 0.14f}, {-0.62f, -0.36f, z * 0.9f}, kInk);  // mud flaps
    }
    b.box({0.18f, 0.03f, 0.84f}, {-0.66f, 0.17f, 0}, livery, {0, 0, 6});  // spoiler
    lights(b, 0.735f, -0.725f, -0.14f, 0.28f);
    exhausts(b, -0.74f, -0.3f, {0.24f});
    return b.build();
}

// 9: a wedge supercar, black with neon edges, a huge wing and side intakes.
Mesh wedge() {
    const Color paint = pal::carBody[9];
    const Color neon = hex(0x39ffb0);
    MeshBatch b;
    profile(b, {{-0.78f, kFloor}, {0.76f, kFloor}, {0.86f, -0.27f}, {0.2f, -0.09f}, {-0.1f, 0.05f}, {-0.6f, 0.02f}, {-0.8f, -0.1f}}, 0.9f, paint);
    profile(b, {{0.22f, -0.095f}, {-0.08f, 0.045f}, {-0.36f, 0.04f}, {-0.3f, -0.06f}}, 0.64f, kGlass, {0, 0.005f, 0});
    for (float z : {-0.452f, 0.452f}) {
        b.box({1.5f, 0.025f, 0.01f}, {0, -0.3f, z}, neon);
        b.box({0.3f, 0.1f, 0.01f}, {-0.3f, -0.16f, z * 1.005f}, kInk, {0, 0, 8});  // intakes
    }
    b.box({0.02f, 0.025f, 0.7f}, {0.86f, -0.28f, 0}, neon);
    b.box({0.24f, 0.03f, 1.0f}, {-0.72f, 0.22f, 0}, kInk, {0, 0, 8});
    for (float z : {-0.5f, 0.5f}) b.box({0.26f, 0.12f, 0.02f}, {-0.72f, 0.2f, z}, neon);
    for (float z : {-0.25f, 0.25f}) b.box({0.05f, 0.22f, 0.05f}, {-0.68f, 0.08f, z}, kInk);
    // The nose falls 0.18 over 0.66, about 15 degrees, so the lamps are tilted to lie close to it.
    for (float z : {-0.3f, 0.3f}) b.box({0.06f, 0.02f, 0.2f}, {0.8f, -0.245f, z}, kHeadlight, {0, 0, -14});
    b.box({0.03f, 0.03f, 0.8f}, {-0.81f, -0.12f, 0}, kTaillight);
    exhausts(b, -0.8f, -0.26f, {-0.06f, 0.06f});
    return b.build();
}

// 10: the golden chariot: a gilded coupe with crystal gems, tail fins and a crown on the roof.
Mesh chariot() {
    const Color gold = pal::carBody[10], deep = hex(0xc8961e);
    MeshBatch b;
    profile(b, {{-0.8f, kFloor}, {0.8f, kFloor}, {0.88f, -0.2f}, {0.6f, -0.06f}, {0.2f, -0.04f}, {-0.7f, -0.04f}, {-0.86f, -0.2f}}, 0.88f, gold);
    profile(b, {{0.2f, -0.05f}, {0.0f, 0.16f}, {-0.42f, 0.16f}, {-0.6f, -0.05f}}, 0.72f, hex(0x5a2d82));
    profile(b, {{0.0f, 0.15f}, {-0.42f, 0.15f}, {-0.44f, 0.2f}, {0.0f, 0.2f}}, 0.7f, gold);
    b.box({1.7f, 0.05f, 0.9f}, {0, -0.25f, 0}, deep);
    for (float z : {-0.36f, 0.36f}) {
        // The outline is a triangle whose highest point is at the rear; the last argument moves
        // the thin plate out to each side.
        profile(b, {{-0.84f, -0.05f}, {-0.5f, -0.05f}, {-0.86f, 0.22f}}, 0.04f, deep, {0, 0, z});  // fins
        b.add(makeGem(0.07f, 0.16f, 6), {0.45f, -0.03f, z}, {}, {1, 1, 1}, pal::gem);
    }
    // A crown: a ring of points on the roof with a big gem in the middle.
    for (int k = 0; k < 5; ++k) {
        const float a = 2 * kPi * static_cast<float>(k) / 5;
        // A top radius of 0 makes each frustum a four-sided spike. They stand 72 degrees apart
        // around x = -0.21, the middle of the roof; k = 1 lands at about x = -0.179, z = 0.095.
        b.add(art::makeFrustum(0.04f, 0, 0.12f, 4), {-0.21f + 0.1f * std::cos(a), 0.26f, 0.1f * std::sin(a)}, {}, {1, 1, 1}, gold);
    }
    b.add(makeGem(0.09f, 0.2f, 8), {-0.21f, 0.3f, 0}, {}, {1, 1, 1}, pal::uiPink);
    lights(b, 0.87f, -0.87f, -0.14f, 0.28f);
    return b.build();
}

// 11: the hover saucer: a glassy dome on a disc with a glowing ring and fins; no wheels, four
// hover pods.
Mesh saucer() {
    const Color shell = pal::carBody[11], ring = hex(0x9ff7ff);
    MeshBatch b;
    // The disc is two frustums that meet at radius 0.78: this one ends at -0.22 + 0.06 = -0.16 and
    // the next begins at -0.09 - 0.07 = -0.16. The ring of radius 0.8 at that height hides the
    // seam.
    b.add(art::makeFrustum(0.62f, 0.78f, 0.12f, 16), {0, -0.22f, 0}, {}, {1, 1, 1.0f}, shell);
    b.add(art::makeFrustum(0.78f, 0.5f, 0.14f, 16), {0, -0.09f, 0}, {}, {1, 1, 1}, lighter(shell, 0.3f));
    b.add(art::makeFrustum(0.8f, 0.8f, 0.03f, 16), {0, -0.16f, 0}, {}, {1, 1, 1}, ring);
    b.add(makeSphere(0.34f, 12, 8), {-0.05f, 0.02f, 0}, {}, {1.2f, 0.8f, 1}, hex(0x2b6f8a));
    b.add(makeSphere(0.12f, 8, 6), {-0.05f, 0.12f, 0}, {}, {1, 1, 1}, pal::uiYellow);  // the pilot
    for (float z : {-0.3f, 0.3f}) profile(b, {{-0.85f, -0.1f}, {-0.45f, -0.1f}, {-0.8f, 0.2f}}, 0.03f, shell, {0, 0, z});
    for (int k = 0; k < 8; ++k) {
        const float a = 2 * kPi * static_cast<float>(k) / 8;
        // The two colours alternate. This needs an even number of studs, or the last and the first
        // would match.
        b.box({0.06f, 0.04f, 0.06f}, {0.79f * std::cos(a), -0.16f, 0.79f * std::sin(a)}, k % 2 ? pal::uiPink : pal::uiYellow);
    }
    return b.build();
}

// 0: the racer everyone starts with: a low wedge with a glass cabin, a rear wing, racing stripe
// and roundels, lights, bumpers and twin exhausts.
Mesh racer() {
    const Color paint = pal::carBody[0];
    const Color trim = darker(paint, 0.55f);
    MeshBatch b;
    profile(b, {{-0.74f, -0.34f}, {0.70f, -0.34f}, {0.80f, -0.25f}, {0.74f, -0.13f}, {0.14f, -0.02f}, {-0.70f, -0.02f}, {-0.77f, -0.15f}}, 0.82f, paint);
    b.box({1.42f, 0.05f, 0.76f}, {0, -0.36f, 0}, kInk);  // underbody
    profile(b, {{0.26f, -0.02f}, {0.04f, 0.17f}, {-0.40f, 0.17f}, {-0.60f, -0.02f}}, 0.70f, kGlass);
    profile(b, {{0.05f, 0.16f}, {0.02f, 0.20f}, {-0.39f, 0.20f}, {-0.42f, 0.16f}}, 0.66f, paint);
    b.box({0.05f, 0.17f, 0.72f}, {-0.16f, 0.075f, 0}, paint);
    // The hood falls from -0.02 to -0.13 over 0.6, about 10.4 degrees. At its middle, x = 0.44,
    // the paint is at -0.075, so the stripe lies just above it.
    b.box({0.62f, 0.012f, 0.16f}, {0.44f, -0.065f, 0}, pal::white, {0, 0, -10.5f});
    b.box({0.44f, 0.012f, 0.16f}, {-0.185f, 0.205f, 0}, pal::white);
    b.box({1.5f, 0.045f, 0.835f}, {0, -0.2f, 0}, pal::white);
    for (float z : {-0.414f, 0.414f}) {
        b.add(makeCylinder(0.085f, 0.012f, 14), trs({-0.05f, -0.15f, z * 1.02f}, {}, {1, 1, 1}) * acrossZ(), pal::white);
        // The factor is larger than the disc's 1.02 so that the digit stands in front: its outer
        // face is at about 0.4355, the disc's at 0.4283.
        b.box({0.03f, 0.1f, 0.014f}, {-0.05f, -0.15f, z * 1.035f}, kInk);  // the number one
        b.box({0.08f, 0.04f, 0.05f}, {0.14f, 0.02f, z * 1.03f}, trim);    // mirror
    }
    b.box({0.07f, 0.08f, 0.86f}, {0.79f, -0.31f, 0}, kInk);
    b.box({0.07f, 0.1f, 0.86f}, {-0.76f, -0.3f, 0}, kInk);
    b.box({0.03f, 0.05f, 0.3f}, {0.795f, -0.24f, 0}, kInk);
    for (float z : {-0.28f, 0.28f}) {
        // These lamps lean with the nose, which lights() cannot do, so the racer places its own.
        b.box({0.05f, 0.05f, 0.15f}, {0.765f, -0.17f, z}, kHeadlight, {0, 0, -30});
        b.box({0.04f, 0.06f, 0.16f}, {-0.765f, -0.1f, z}, kTaillight);
    }
    b.box({0.18f, 0.03f, 0.88f}, {-0.68f, 0.13f, 0}, trim, {0, 0, 8});
    for (float z : {-0.42f, 0.42f}) b.box({0.2f, 0.1f, 0.02f}, {-0.68f, 0.12f, z}, paint);
    // The posts run from -0.015 to 0.115, filling the space between the rear deck and the
    // underside of the wing.
    for (float z : {-0.28f, 0.28f}) b.box({0.04f, 0.13f, 0.04f}, {-0.66f, 0.05f, z}, kInk);
    exhausts(b, -0.8f, -0.3f, {-0.16f, 0.16f});
    return b.build();
}

} // namespace

CarLook carLook(int index) {
    CarLook l;
    // The check keeps the index inside the twelve colours; other values take colour 0, which
    // matches the racer they get as a body.
    l.trail = pal::carBody[index >= 0 && index < 12 ? index : 0];
    WheelLook& w = l.wheels;
    // Assigning a braced list replaces the whole WheelLook, so rim, hub, spokes and hover go back
    // to their defaults and must be set after it. What a case leaves out keeps the default from
    // CarLook.
    switch (index) {
    case 1: w = {0.19f, 0.18f, 0.43f, -0.45f, 0.45f}; w.rim = pal::white; l.tailX = -0.72f; break;
    case 2: w = {0.25f, 0.22f, 0.5f, -0.5f, 0.47f}; w.rim = hex(0x8a8f99); w.spokes = 6; l.tailX = -0.84f; break;
    // tailX has to clear the spare wheel, which reaches back to -0.82.
    case 3: w = {0.26f, 0.24f, 0.46f, -0.46f, 0.5f}; w.rim = hex(0x3a3f47); w.spokes = 5; l.tailX = -0.86f; break;
    case 4: w = {0.2f, 0.2f, 0.5f, -0.5f, 0.46f}; w.rim = pal::white; l.tailX = -0.8f; break;
    case 5: w = {0.26f, 0.22f, 0.5f, -0.48f, 0.62f}; w.rim = pal::uiYellow; w.spokes = 4; l.tailX = -0.72f; l.flameY = -0.05f; l.suspension = true; break;
    case 6: w = {0.22f, 0.22f, 0.52f, -0.5f, 0.47f}; w.rim = kChrome; w.spokes = 8; l.tailX = -0.9f; l.flameY = -0.28f; break;
    case 7: w = {0.21f, 0.24f, 0.6f, -0.48f, 0.5f}; w.rim = kInk; w.hub = pal::obstacleTall1; w.spokes = 6; l.tailX = -0.74f; l.flameY = -0.2f; break;
    case 8: w = {0.21f, 0.2f, 0.46f, -0.47f, 0.46f}; w.rim = pal::uiBlue; w.spokes = 5; l.tailX = -0.78f; l.flameY = -0.28f; break;
    case 9: w = {0.22f, 0.24f, 0.5f, -0.5f, 0.48f}; w.rim = hex(0x39ffb0); w.hub = kInk; w.spokes = 10; l.tailX = -0.86f; l.flameY = -0.24f; break;
    case 10: w = {0.22f, 0.2f, 0.52f, -0.52f, 0.47f}; w.rim = pal::uiYellow; w.hub = pal::gem; w.spokes = 12; l.tailX = -0.92f; l.glows = true; break;
    // Hover pods ignore the tyre, rim, hub and spokes, so none are set.
    case 11: w = {0.16f, 0.12f, 0.42f, -0.42f, 0.42f}; w.hover = true; l.tailX = -0.86f; l.flameY = -0.1f; l.glows = true; break;
    default: w = {0.22f, 0.18f, 0.48f, -0.48f, 0.44f}; w.rim = hex(0xc9ccd6); w.hub = hex(0xff4d4d); w.spokes = 5; break;
    }
    return l;
}

// Builds a new mesh at each call, so keep the result when it is needed again.
Mesh carBody(int index) {
    switch (index) {
    case 1: return hatch();
    case 2: return pickup();
    case 3: return jeep();
    case 4: return minibus();
    case 5: return buggy();
    case 6: return muscle();
    case 7: return formula();
    case 8: return rally();
    case 9: return wedge();
    case 10: return chariot();
    case 11: return saucer();
    default: return racer();
    }
}

// The wheel is built around the origin with its axle along x, whereas the bodies have their width
// along z.
Mesh wheelMesh(const WheelLook& look) {
    MeshBatch b;
    const float r = look.radius, w = look.width;
    if (look.hover) {
        // A hover pod: a dark disc over a bright ring.
        b.add(art::makeFrustum(r, r * 0.7f, w, 10), Mat4{}, hex(0x2f3d4a));
        // The ring runs from 0.55 w to 0.25 w below the centre, so it shows beneath the disc,
        // which ends at 0.5 w.
        b.add(makeCylinder(r * 1.05f, w * 0.3f, 10), trs({0, -w * 0.4f, 0}, {}, {1, 1, 1}), hex(0x9ff7ff));
        return b.build();
    }
    // Each later layer is wider than the one before: 1, 1.05, 1.1 and 1.12 times w. Rim, spokes
    // and hub therefore show on both faces of the tyre instead of being buried in it.
    b.add(makeCylinder(r, w, 14), alongX(), look.tyre);
    b.add(makeCylinder(r * 0.64f, w * 1.05f, 14), alongX(), look.rim);
    // Each box passes through the centre and makes two arms. With 6 the boxes coincide in pairs
    // and 6 arms show; with 5 there are 10. With 0 the loop does not run, so nothing is divided by
    // zero.
    for (int k = 0; k < look.spokes; ++k)
        b.box({w * 1.1f, r * 1.2f, 0.035f}, {}, look.hub, {360.0f / static_cast<float>(look.spokes) * static_cast<float>(k), 0, 0});
    b.add(makeCylinder(r * 0.2f, w * 1.12f, 8), alongX(), look.hub);
    return b.build();
}

} // namespace rr::cars
