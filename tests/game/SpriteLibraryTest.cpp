// Pictures drawn in code are painted on their first lookup, once: the loading scene paints only
// the few it shows, and a later scene gets the same pictures.
#include "game/scenes/Icons.h"
#include "game/scenes/LoadingScene.h"
#include "game/scenes/SceneArt.h"
#include "game/scenes/SpriteLibrary.h"
#include "tests/game/GameFixture.h"

namespace rr::test {
namespace {

int gPaints = 0;
Image paintTwoByTwo() {
    ++gPaints;
    return Image(2, 2);
}

TEST(SpriteLibrary, PaintsAPictureOnItsFirstLookupOnlyAndKeepsWhatWasThere) {
    gPaints = 0;
    SpriteLibrary library;
    library.addPainted("a", paintTwoByTwo);
    EXPECT_TRUE(library.contains("a"));  // known without painting
    EXPECT_EQ(gPaints, 0);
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

using LoadingScenePictures = GameFixture;

TEST_F(LoadingScenePictures, TheLoadingScenePaintsOnlyThePicturesItShows) {
    SceneArt art;
    buildLoadingScene(engine, art);
    const SpriteLibrary* library = &art.sprites;
    EXPECT_GE(library->size(), 35u);
    EXPECT_LE(library->paintedCount(), 6u) << "of " << library->size();
    EXPECT_NE(library->find(icon::castle), nullptr);
    const std::size_t painted = library->paintedCount();
    const Image* gear = library->find(icon::gear);
    ASSERT_NE(gear, nullptr);
    EXPECT_EQ(gear->width, 128);
    EXPECT_EQ(library->paintedCount(), painted + 1);
}

} // namespace
} // namespace rr::test
