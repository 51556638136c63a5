// The twelve car models drawn close up on the real scene: every model shows, and no two look
// alike. Pictures go to RAMPART_SHOT_DIR ("car_N.png") for looking at.

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "engine/render/Camera.h"
#include "game/scenes/CarModels.h"
#include "tests/game/SceneTestKit.h"

namespace rr::test {
namespace {

using CarLook = SceneTestKit;

constexpr int kW = 240, kH = 240;

double meanDifference(const Image& a, const Image& b) {
    double sum = 0;
    for (std::size_t i = 0; i < a.rgba.size() && i < b.rgba.size(); ++i)
        sum += std::abs(static_cast<int>(a.rgba[i]) - static_cast<int>(b.rgba[i]));
    return sum / static_cast<double>(a.rgba.size());
}

TEST_F(CarLook, EveryModelShowsAndNoTwoLookAlike) {
    engine.loadSceneNow(kGameScene);
    frames(2);
    engine.findAny("Canvas")->setActive(false);
    SceneObject* parent = engine.findAny("CarParent");
    ASSERT_EQ(parent->childCount(), kCarCount);
    SceneObject* cam = engine.find("Main Camera");
    Camera* camera = cam->getComponent<Camera>();
    std::vector<Image> pictures;
    Image empty;
    for (int i = -1; i < kCarCount; ++i) {
        store->setInt("CharacterIndex", i < 0 ? 0 : i);
        for (int k = 0; k < kCarCount; ++k) parent->child(k)->setActive(k == i);
        frames(1);
        // Three quarters from the front, a little above, whatever the camera follow did.
        const Vec3 car = parent->transform().position();
        cam->transform().setPosition(car + Vec3{1.9f, 1.0f, -2.3f});
        cam->transform().lookAt(car + Vec3{0, -0.1f, 0});
        camera->fieldOfView = 40;
        Image p = picture(kW, kH);
        ASSERT_GT(p.width, 0);
        if (i < 0) {
            empty = std::move(p);
            continue;
        }
        save(p, "car_" + std::to_string(i) + ".png");
        EXPECT_GT(meanDifference(p, empty), 6.0) << "car " << i << " hardly shows";
        pictures.push_back(std::move(p));
    }
    // All twelve on one sheet, four to a row.
    Image sheet(kW * 4, kH * 3);
    for (int i = 0; i < kCarCount; ++i)
        for (int y = 0; y < kH; ++y)
            std::copy_n(pictures[i].pixel(0, y), kW * 4, sheet.pixel((i % 4) * kW, (i / 4) * kH + y));
    save(sheet, "cars.png");
    for (int a = 0; a < kCarCount; ++a)
        for (int b = a + 1; b < kCarCount; ++b)
            EXPECT_GT(meanDifference(pictures[a], pictures[b]), 4.0) << "cars " << a << " and " << b << " look alike";
}

} // namespace
} // namespace rr::test
