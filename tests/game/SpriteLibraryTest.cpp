// Pictures drawn in code are painted once, on the background worker or at their first lookup,
// whichever comes first, so building a scene never waits for pictures it does not show yet.
#include <gtest/gtest.h>

#include <atomic>

#include "game/scenery/SpriteLibrary.h"
#include "game/scenes/Icons.h"

namespace rr::test {
namespace {

std::atomic<int> gPaints = 0;  // painted on the background worker
Image paintTwoByTwo() {
    ++gPaints;
    return Image(2, 2);
}

TEST(SpriteLibrary, PaintsAPictureOnceAndKeepsWhatWasThere) {
    gPaints = 0;
    SpriteLibrary library;
    library.addPainted("a", paintTwoByTwo);
    EXPECT_TRUE(library.contains("a"));  // known at once, painted or not
    const Image* first = library.find("a");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->width, 2);
    EXPECT_EQ(library.find("a"), first);
    EXPECT_EQ(library.share("a").get(), first);
    EXPECT_EQ(gPaints, 1);
    // A taken name keeps its picture, painted or added.
    library.addPainted("a", paintTwoByTwo);
    const Image* b = library.add("b", Image(3, 3));
    library.addPainted("b", paintTwoByTwo);
    EXPECT_EQ(library.find("b"), b);
    EXPECT_EQ(library.add("a", Image(5, 5)), first);
    EXPECT_EQ(gPaints, 1);
    EXPECT_EQ(library.find("missing"), nullptr);
    EXPECT_EQ(library.size(), 2u);
}

TEST(SpriteLibrary, TheIconsAndMarkersAreNamedAtOnceAndPaintedOnlyWhenAskedFor) {
    SpriteLibrary library;
    addDeadSprites(library);
    addGameIcons(library);
    EXPECT_GE(library.size(), 35u);
    EXPECT_EQ(library.paintedCount(), 0u);
    const Image* gear = library.find(icon::gear);
    ASSERT_NE(gear, nullptr);
    EXPECT_EQ(gear->width, 128);
    ASSERT_NE(library.find("dead9"), nullptr);
    EXPECT_EQ(library.find("dead9")->width, kDeadSpriteSize);
    EXPECT_EQ(library.paintedCount(), 2u);
}

} // namespace
} // namespace rr::test
