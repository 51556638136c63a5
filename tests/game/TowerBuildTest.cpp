// The stage's floors as the level setup builds them in the real game scene.

#include <algorithm>
#include <cmath>

#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "game/flow/DumpLevel.h"
#include "game/level/ObstacleController.h"
#include "game/level/TowerGeometry.h"
#include "game/scenery/RandomName.h"
#include "game/scenes/GameWorld.h"
#include "game/scenery/SpriteLibrary.h"
#include "tests/game/GameFixture.h"

namespace rr::test {
namespace {

// Stages are built through the game controller, and the result is read back from the tower's
// floors and the object pools. Obstacle positions are checked against the placement function,
// labels against the walls, windows and banners they must respect. Floors are numbered from 1 and
// wind round a square tower, four to a piece, so floor n lies on side (n - 1) % 4 of piece (n - 1)
// / 4. Random draws are either replaced by a test pattern or repeated over many setups, with
// minimum counts so that a check cannot pass for lack of cases.
bool rendererOn(SceneObject* o) {
    // A missing object or a missing renderer counts as off, so a model that should show but is
    // absent fails the comparison instead of crashing the test.
    auto* r = o ? o->getComponent<MeshRenderer>() : nullptr;
    return r && r->enabled();
}

using TowerBuild = GameFixture;

TEST_F(TowerBuild, ObstaclesStandOnTheirSideAndShowTheModelOfTheirHeight) {
    // Each point is a distance along the side and a height. The heights 3 and 3.5, then 5 and 5.5,
    // lie on either side of the limits where another model takes over.
    const std::vector<Vec2> pattern = {{0, 0}, {4, 3}, {6, 3.5f}, {8, 5}, {10, 5.5f}, {12, 7.5f}};
    GameController* g = startWithTestPattern(pattern);
    ASSERT_TRUE(g);
    ASSERT_EQ(g->tower().floors().size(), 8u);
    for (const Floor& f : g->tower().floors()) {
        // Floor 7, for example, gives side 6 % 4 = 2 and piece 6 / 4 = 1: the third side of the
        // upper piece.
        int side = (f.number - 1) % 4, piece = (f.number - 1) / 4;
        ASSERT_EQ(f.Obstacles.size(), pattern.size());
        for (std::size_t i = 0; i < pattern.size(); ++i) {
            SceneObject* o = live(f.Obstacles[i].gameObject);
            ObstaclePlacement want = obstaclePlacement(side, piece, pattern[i]);
            Vec3 at = o->transform().position();
            EXPECT_NEAR(at.x, want.position.x, 1e-4f) << "floor " << f.number << " point " << i;
            EXPECT_NEAR(at.y, want.position.y, 1e-4f) << "floor " << f.number << " point " << i;
            EXPECT_NEAR(at.z, want.position.z, 1e-4f) << "floor " << f.number << " point " << i;
            // The turned forward vectors are compared, not the quaternions, since a quaternion and
            // its negative describe the same turn. A dot product of 1 means the same direction.
            Vec3 forward = o->transform().rotation() * Vec3{0, 0, 1};
            Vec3 wantForward = fromEuler(want.euler) * Vec3{0, 0, 1};
            EXPECT_NEAR(dot(forward, wantForward), 1.0f, 1e-4f) << "floor " << f.number;
            EXPECT_EQ(o->getComponent<RigidBody>()->freezePosition(), want.lock);
            EXPECT_EQ(static_cast<int>(o->getComponent<ObstacleController>()->m_section), side);
            EXPECT_TRUE(o->activeSelf());
            EXPECT_FALSE(f.Obstacles[i].released);
        }
        // y 0 and 3: main model; 3.5 and 5: child 0; 5.5: child 1; 7.5: child 2.
        const int variants[] = {-1, -1, 0, 0, 1, 2};
        for (std::size_t i = 0; i < pattern.size(); ++i) {
            SceneObject* o = live(f.Obstacles[i].gameObject);
            // Exactly one of the four models may be drawn: -1 stands for the obstacle's own
            // renderer, 0 to 2 for the child of that index. Two at once would show overlapping
            // models.
            EXPECT_EQ(rendererOn(o), variants[i] < 0) << "point " << i;
            for (int v = 0; v < 3; ++v) EXPECT_EQ(rendererOn(o->child(v)), variants[i] == v) << "point " << i << " model " << v;
        }
    }
    // The two corner examples: floor 2 (Right of the lower piece) and floor 8 (Left of the upper piece).
    EXPECT_EQ(live(g->tower().floors()[1].Obstacles[0].gameObject)->transform().position(), (Vec3{19.7f, 5.4f, -20}));
    Vec3 top = live(g->tower().floors()[7].Obstacles[0].gameObject)->transform().position();
    EXPECT_NEAR(top.x, 0.3f, 1e-5f);
    // Floor 1 starts at 0.4 and floor 2 at 5.4, so each floor adds 5: floor 8 starts at 0.4 + 7 x
    // 5 = 35.4.
    EXPECT_NEAR(top.y, 35.4f, 1e-5f);
    EXPECT_NEAR(top.z, 0.0f, 1e-5f);

    std::string dump = dumpLevelJson(*g);
    // Searching backwards from position 0 can only match at the very start, so the result 0 means
    // that the dump begins with this text. Key order and number format are part of the check.
    EXPECT_EQ(dump.rfind("{\"stage\":1,\"bonus\":false,\"floors\":[{\"number\":1,\"patternDifficulty\":0,\"patternIndex\":0,"
                         "\"obstacles\":[{\"posX\":0.0,\"position\":[0.0,0.4,-19.7]},{\"posX\":4.0,",
                         0),
              0u)
        << dump;
    EXPECT_NE(dump.find("{\"number\":2,\"patternDifficulty\":0,\"patternIndex\":0,\"obstacles\":[{\"posX\":0.0,"
                        "\"position\":[19.7,5.4,-20.0]}"),
              std::string::npos)
        << dump;
}

TEST_F(TowerBuild, PoolGrowsByItsShortfallAndKeepsItsSize) {
    // Five obstacles on each of the eight floors: 40 for a pool of 32.
    GameController* g = startWithTestPattern({{5, 0}, {8, 0}, {11, 0}, {14, 0}, {17, 0}});
    ASSERT_TRUE(g);
    EXPECT_EQ(g->pools().obstacles().size(), 40u);
    // The car's list: the 32 pooled before the placing, then each of the 40 placed.
    EXPECT_EQ(live(g->charController)->obstacleObject.size(), 72u);
    g->InitializeGame();
    EXPECT_EQ(g->pools().obstacles().size(), 40u);
    // The list is started afresh by a setup: the 40 now pooled and the 40 placed. Had it been
    // added to, it would hold 72 + 80 = 152.
    EXPECT_EQ(live(g->charController)->obstacleObject.size(), 80u);
    int active = 0;
    // Each bool adds 0 or 1, so this counts the obstacles in use; with all 40 pooled ones placed,
    // none is left spare.
    for (SceneObject* o : live(g->pools().obstacles())) active += o->activeSelf();
    EXPECT_EQ(active, 40);
}

TEST_F(TowerBuild, NameLabelsCarryANameAndASkullBesideIt) {
    GameController* g = startGame();
    ASSERT_TRUE(g);
    auto* sprites = engine.service<SpriteLibrary>();
    ASSERT_TRUE(sprites);
    auto names = RandomName::names();
    int shown = 0;
    for (SceneObject* label : live(g->pools().texts())) {
        // Labels are pooled, so those this setup did not use are inactive and may still hold an
        // old name or place.
        if (!label->activeSelf()) continue;
        ++shown;
        const std::string& name = label->getComponent<TextMesh>()->text();
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
        SceneObject* icon = at(label, "Icon");
        // The icon's place depends on the length of the name, so a longer name moves it and it
        // keeps clear of the letters.
        Vec3 want = towerTextIconPosition(static_cast<int>(name.size()));
        EXPECT_NEAR(icon->transform().localPosition().x, want.x, 1e-5f);
        EXPECT_NEAR(icon->transform().localPosition().y, want.y, 1e-5f);
        // The part of the sheet drawn is one of the ten pictures, pixel for pixel.
        const auto* sprite = icon->getComponent<SpriteRenderer>();
        ASSERT_TRUE(sprite->sprite);
        const Image& sheet = *sprite->sprite;
        // The region holds fractions of the sheet, turned back into pixels here. Rounding matters:
        // a product such as 63.9999 would be cut to 63 and shift the whole comparison by a pixel.
        const int x0 = static_cast<int>(std::lround(sprite->region[0] * static_cast<float>(sheet.width)));
        const int y0 = static_cast<int>(std::lround(sprite->region[1] * static_cast<float>(sheet.height)));
        const int w = static_cast<int>(std::lround((sprite->region[2] - sprite->region[0]) * static_cast<float>(sheet.width)));
        bool isSkull = false;
        for (int d = 0; d < 10 && !isSkull; ++d) {
            const Image* skull = sprites->find("dead" + std::to_string(d));
            // A picture of another width cannot be the one drawn, and one that would run past the
            // sheet's edge must be skipped before its pixels are read.
            if (!skull || skull->width != w || x0 + w > sheet.width || y0 + skull->height > sheet.height) continue;
            bool same = true;
            // Compared row by row because the sheet's rows are longer than the picture's. A row is
            // w pixels of four bytes, and the first differing row ends the search in this picture.
            for (int y = 0; y < skull->height && same; ++y)
                same = std::equal(skull->pixel(0, y), skull->pixel(0, y) + w * 4, sheet.pixel(x0, y0 + y));
            isSkull = same;
        }
        EXPECT_TRUE(isSkull);
        // On the outer wall, tilted with the ramp.
        Vec3 at = label->transform().position();
        // The tower covers x from 0 to 20 and z from -20 to 0. Labels float 0.01 outside one of
        // its four faces, so they are not drawn in the same plane as the wall.
        bool onWall = std::abs(at.z + 20.01f) < 1e-3f || std::abs(at.x - 20.01f) < 1e-3f || std::abs(at.z - 0.01f) < 1e-3f ||
                      std::abs(at.x + 0.01f) < 1e-3f;
        EXPECT_TRUE(onWall) << at.x << " " << at.z;
    }
    // Over eight floors these bounds mean one to three labels a floor on average.
    EXPECT_GE(shown, 8);
    EXPECT_LE(shown, 24);
}

// How far along its side a wall point lies, by the wall it is on.
float alongWall(Vec3 p, int side) {
    // Distances run from 0 to 20 in the direction the floors wind, so one wall's end is the next
    // one's start: the corner (20, -20) is 20 on side 0 and 0 on side 1.
    switch (side) {
    case 0: return p.x;
    case 1: return p.z + 20;
    case 2: return 20 - p.x;
    default: return -p.z;
    }
}

TEST_F(TowerBuild, NameLabelsStayOnTheirOwnWall) {
    GameController* g = startGame();
    ASSERT_TRUE(g);
    int checked = 0;
    for (int run = 0; run < 6; ++run) {
        // The first round checks the setup made by startGame; the later ones restart the run to
        // draw new labels.
        if (run > 0) g->TapToRestartClick();
        for (SceneObject* label : live(g->pools().texts())) {
            if (!label->activeSelf()) continue;
            const Vec3 at = label->transform().position();
            // Side 3 is the remaining case and is not tested for: a label on none of the first
            // three faces is taken to be on the last one.
            const int side = std::abs(at.z + 20.01f) < 1e-3f ? 0 : std::abs(at.x - 20.01f) < 1e-3f ? 1
                             : std::abs(at.z - 0.01f) < 1e-3f ? 2 : 3;
            const auto* text = label->getComponent<TextMesh>();
            const float half = 0.5f * text->size().x;
            // The fixture's helper needs its full name here because the local position above is
            // also called at.
            SceneObject* icon = GameFixture::at(label, "Icon");
            const Vec3 iconLeft = icon->transform().localPosition() - Vec3{kTowerTextIconHalfWidth, 0, 0};
            // These points are in the label's own space: both ends of the text, which is centred
            // on the label, and the icon's left edge. transformPoint applies the label's tilt
            // before the distance along the wall is taken.
            for (Vec3 local : {Vec3{-half, 0, 0}, Vec3{half, 0, 0}, iconLeft}) {
                const float a = alongWall(label->transform().transformPoint(local), side);
                EXPECT_GE(a, 0.0f) << text->text() << " on side " << side;
                EXPECT_LE(a, 20.0f) << text->text() << " on side " << side;
            }
            ++checked;
        }
    }
    // Keeps the test from passing when hardly any labels were shown over the six rounds.
    EXPECT_GE(checked, 40);
}

// What a name label draws (every glyph and its icon), in a frame tilted with it on its wall.
struct DrawnLabel {
    std::string name;
    int side = 0;
    // The limits start inside out, so the first vertex sets both of them. If nothing is drawn, low
    // stays above high, which the overlap test checks for.
    Vec2 low{1e9f, 1e9f}, high{-1e9f, -1e9f};          // in the tilted frame
    Vec2 wallLow{1e9f, 1e9f}, wallHigh{-1e9f, -1e9f};  // upright, along and height
};

// Measures what is really drawn by asking the text and the icon for their vertices, instead of
// relying on the nominal text size.
DrawnLabel drawnLabel(SceneObject* label) {
    DrawnLabel d;
    const Vec3 at = label->transform().position();
    d.side = std::abs(at.z + 20.01f) < 1e-3f ? 0 : std::abs(at.x - 20.01f) < 1e-3f ? 1 : std::abs(at.z - 0.01f) < 1e-3f ? 2 : 3;
    const auto* text = label->getComponent<TextMesh>();
    d.name = text->text();
    std::vector<WorldVertex> drawn;
    text->buildQuads(drawn);
    // Adds to the same list as the text, so the boxes enclose the name and its icon together.
    GameFixture::at(label, "Icon")->getComponent<SpriteRenderer>()->buildQuad(drawn);
    const auto onWall = [&](Vec3 p) { return Vec2{alongWall(p, d.side), p.y}; };
    // The label's right direction expressed on the wall, as the difference of two wall points one
    // unit apart. It is then scaled to length 1 so that the tilted frame keeps true distances.
    Vec2 tilt = onWall(at + label->transform().right()) - onWall(at);
    tilt = tilt * (1.0f / std::sqrt(tilt.x * tilt.x + tilt.y * tilt.y));
    for (const WorldVertex& v : drawn) {
        const Vec2 w = onWall(v.position);
        // Turns the wall point into the tilted frame: its share along the tilt and its share
        // across it. With a tilt of (0.8, 0.6) the point (8, 6) becomes (10, 0). The origin is the
        // wall's start, so labels of equal tilt on one wall can be compared.
        const Vec2 f{w.x * tilt.x + w.y * tilt.y, w.y * tilt.x - w.x * tilt.y};
        d.low = {std::min(d.low.x, f.x), std::min(d.low.y, f.y)};
        d.high = {std::max(d.high.x, f.x), std::max(d.high.y, f.y)};
        d.wallLow = {std::min(d.wallLow.x, w.x), std::min(d.wallLow.y, w.y)};
        d.wallHigh = {std::max(d.wallHigh.x, w.x), std::max(d.wallHigh.y, w.y)};
    }
    return d;
}

// Boxes that merely touch do not count as crossing: with x ranges 0 to 2 and 2 to 4, the test 2 <
// 2 fails. An inside-out box crosses nothing, so callers must rule out empty drawings first.
bool boxesCross(Vec2 lowA, Vec2 highA, Vec2 lowB, Vec2 highB) {
    return lowA.x < highB.x && lowB.x < highA.x && lowA.y < highB.y && lowB.y < highA.y;
}

TEST_F(TowerBuild, NameLabelsNeverOverlapEachOtherAWindowOrABanner) {
    GameController* g = startGame();
    ASSERT_TRUE(g);
    std::vector<TowerWallFeature> features = towerWindows();
    const std::vector<TowerWallFeature> banners = towerBanners();
    features.insert(features.end(), banners.begin(), banners.end());
    // Windows and banners both come from lists; an empty one would leave the overlap check with
    // little or nothing to compare.
    ASSERT_GT(features.size(), 40u);
    int labels = 0;
    for (std::uint64_t seed = 1; seed <= 300; ++seed) {
        // Seeded right before the restart, so the seed printed with a failure is enough to draw
        // the same labels again.
        engine.random().reseed(seed);
        g->TapToRestartClick();
        std::vector<DrawnLabel> shown;
        for (SceneObject* label : live(g->pools().texts()))
            if (label->activeSelf()) shown.push_back(drawnLabel(label));
        ASSERT_GE(shown.size(), 8u) << "seed " << seed;
        labels += static_cast<int>(shown.size());
        for (std::size_t i = 0; i < shown.size(); ++i) {
            const DrawnLabel& a = shown[i];
            ASSERT_LT(a.low.x, a.high.x) << a.name << " draws nothing";
            // Starting at i + 1 visits each pair once. The side is compared too, because equal
            // distances along different walls are different places.
            for (std::size_t j = i + 1; j < shown.size(); ++j)
                EXPECT_FALSE(a.side == shown[j].side && boxesCross(a.low, a.high, shown[j].low, shown[j].high))
                    << "seed " << seed << ": \"" << a.name << "\" over \"" << shown[j].name << "\" on side " << a.side;
            // A tilted label's upright box is larger than its drawing, so this check is stricter
            // than a look at the picture would be.
            for (const TowerWallFeature& f : features)
                EXPECT_FALSE(f.side == a.side && boxesCross(a.wallLow, a.wallHigh, f.low, f.high))
                    << "seed " << seed << ": \"" << a.name << "\" over a window or banner at " << f.anchor.x << ", " << f.anchor.y;
        }
    }
    // More than 12 labels a setup on average, so the placing cannot avoid overlaps simply by
    // leaving most labels out.
    EXPECT_GT(labels, 300 * 12);
}

TEST(TowerTextPlace, ALabelIsMovedTheLeastOntoItsWall) {
    EXPECT_FLOAT_EQ(towerTextAlongOnWall(15, 2, 3), 15) << "fits where it was drawn";
    // The figures agree with a reach of 2 towards the wall's far end and 3 towards its start, with
    // half a unit kept free at both: 20 - 0.5 - 2 = 17.5 here, and 0 + 0.5 + 3 = 3.5 below.
    EXPECT_FLOAT_EQ(towerTextAlongOnWall(23.5f, 2, 3), 17.5f) << "pulled back from the corner";
    EXPECT_FLOAT_EQ(towerTextAlongOnWall(1, 2, 3), 3.5f);
    // 12 on both sides makes 24 on a wall of 20: no place fits, so the middle is used.
    EXPECT_FLOAT_EQ(towerTextAlongOnWall(15, 12, 12), 10) << "wider than the wall: centred";
}

TEST_F(TowerBuild, AReviveRebuildsTheFailedFloorAndThoseAbove) {
    store->setInt("Stage", 33);
    GameController* g = startGame();
    ASSERT_TRUE(g);
    // Recorded before the run fails, since a revive must put back the patterns already drawn and
    // not draw new ones.
    std::vector<std::pair<int, int>> patterns;
    for (const Floor& f : g->tower().floors()) patterns.emplace_back(f.patternDifficulty, f.patternIndex);
    std::vector<Vec3> labels;
    for (SceneObject* t : live(g->pools().texts()))
        if (t->activeSelf()) labels.push_back(t->transform().position());
    for (int i = 0; i < 6; ++i) g->IncreaseFloor();  // the run failed on floor 6

    ASSERT_TRUE(failAndRevive(*g));
    EXPECT_EQ(g->GetCurrentFloor(), 5);  // the car's next corner enters floor 6 again
    // The floors already passed keep their entries and only lose their obstacles, so a floor's
    // number minus one is still its index.
    ASSERT_EQ(g->tower().floors().size(), 8u);
    for (const Floor& f : g->tower().floors()) {
        EXPECT_EQ(std::make_pair(f.patternDifficulty, f.patternIndex), patterns[static_cast<std::size_t>(f.number - 1)]);
        if (f.number <= 5) {
            EXPECT_TRUE(f.Obstacles.empty()) << "floor " << f.number;
            continue;
        }
        int side = (f.number - 1) % 4;
        // The expected points come from the controller's own pattern tables, looked up by the
        // group and index the floor says it drew.
        const auto& points = g->m_obstaclePatternGroups[static_cast<std::size_t>(f.patternDifficulty)]
                                 .ObstaclePatterns[static_cast<std::size_t>(f.patternIndex)].Obstacles;
        ASSERT_EQ(f.Obstacles.size(), points.size()) << "floor " << f.number;
        for (std::size_t i = 0; i < points.size(); ++i) {
            EXPECT_FALSE(f.Obstacles[i].released);
            EXPECT_TRUE(live(f.Obstacles[i].gameObject)->activeSelf());
            // The piece is always 1 here: floors 6 to 8 are the ones left, and (6 - 1) / 4 = 1 up
            // to (8 - 1) / 4 = 1.
            Vec3 want = obstaclePlacement(side, 1, points[i]).position;
            Vec3 at = live(f.Obstacles[i].gameObject)->transform().position();
            EXPECT_NEAR(at.x, want.x, 1e-4f);
            EXPECT_NEAR(at.y, want.y, 1e-4f);
            EXPECT_NEAR(at.z, want.z, 1e-4f);
        }
    }
    std::vector<Vec3> labelsAfter;
    for (SceneObject* t : live(g->pools().texts()))
        if (t->activeSelf()) labelsAfter.push_back(t->transform().position());
    // Compared exactly and in pool order, so a label that was placed again, even nearby, or handed
    // to another pooled object would show.
    EXPECT_EQ(labelsAfter, labels);  // the name labels stay where they were
}

TEST_F(TowerBuild, TwoFloorsInARowOfOneGroupNeverShareAPattern) {
    // Over many stages and seeds: whenever floor n and n + 1 drew from one group, their indices differ.
    int sameGroupPairs = 0, sameIndexAcrossGroups = 0;
    for (int stage : {0, 18, 25, 45, 97, 150, 210}) {
        // The stage is stored before startGame so that the new game begins with it.
        store->setInt("Stage", stage);
        GameController* g = startGame();
        ASSERT_TRUE(g);
        for (int run = 0; run < 12; ++run) {
            g->InitializeGame();
            const auto& floors = g->tower().floors();
            for (std::size_t i = 1; i < floors.size(); ++i) {
                // Only neighbours from one group are held to the rule, since an index means a
                // pattern only within its group. Index 2 after index 2 is a repeat in one group
                // but two different patterns across groups.
                if (floors[i].patternDifficulty == floors[i - 1].patternDifficulty) {
                    ++sameGroupPairs;
                    EXPECT_NE(floors[i].patternIndex, floors[i - 1].patternIndex) << "stage " << stage << " floor " << i + 1;
                } else if (floors[i].patternIndex == floors[i - 1].patternIndex) {
                    ++sameIndexAcrossGroups;
                }
            }
        }
        // Clears the scene before the next stage starts a new game. Only objects without a parent
        // are destroyed directly, as their children go with them; the frame that follows lets the
        // engine finish the removal.
        engine.forEachObject([&](SceneObject& o) {
            if (!o.parent()) engine.destroy(&o);
        });
        frames(1);
    }
    // With eight floors a setup has 7 neighbouring pairs, so 7 stages x 12 setups give 588.
    // Requiring over 100 from one group shows that the rule was really put to the test.
    EXPECT_GT(sameGroupPairs, 100);
    EXPECT_GT(sameIndexAcrossGroups, 0);  // a change of group may repeat the index
}

} // namespace
} // namespace rr::test
