// Once the shop is up, its frames (idle turning, a car swap, redraws) make no heap allocation.
#include "tests/shop/ShopFixture.h"
#include "tests/support/AllocCounter.h"

namespace rr::test {
namespace {

TEST_F(ShopFixture, IdleAndSwapFramesAllocateNothing) {
    set("Gem", 180);
    openShop();
    tapCar(2);  // warm-up swap: routine frames reach their working number
    finishSwap();
    frames(30);

    startCountingAllocations();
    frames(60);
    const long idle = stopCountingAllocations();
    ASSERT_TRUE(press(entry(3)));
    startCountingAllocations();
    for (int i = 0; i < 300 && shop()->swapState != ShopController::Swap::Done; ++i) frames(1);
    const long swap = stopCountingAllocations();
    EXPECT_EQ(idle, 0) << "60 idle frames";
    EXPECT_EQ(swap, 0) << "a car swap";
}

} // namespace
} // namespace rr::test
