// The browser page's address options as the page hands them over: a link may carry anything, and
// the game still starts, with each option it left out noted.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Options.h"

namespace {

using Words = std::vector<std::string>;

// Joins the notes with one per line, so a single search covers them all and a failed check can
// print the whole list.
std::string notesOf(const rr::PageOptions& page) {
    std::string all;
    for (const std::string& n : page.notes) all += n + "\n";
    return all;
}

// Each case puts one bad option through the shipped page's parser and expects exactly one note,
// with every option checked below keeping its good or untouched value.
TEST(PageOptions, WhatALinkCarriesBesideTheGamesOptionsIsLeftOutWithANote) {
    struct Case {
        Words words;
        // Matched as a substring, so a case may give just the start of its note.
        const char* note;
    } cases[] = {
        {{"--fbclid", "IwAR3x"}, "left out --fbclid: the page has no such option"},
        {{"--gclid", "Cj0K"}, "left out --gclid"},
        {{"--ref", "home"}, "left out --ref"},
        {{"--unknown", "1"}, "left out --unknown"},
        {{"--stages", "abc"}, "left out --stages: --stages needs a whole number of 1 or more, got \"abc\""},
        {{"--seed", "-1"}, "left out --seed: --seed needs a whole number"},
        {{"--frame-steps", "0"}, "left out --frame-steps: it takes 1 to 100"},
        {{"--scene", "9"}, "left out --scene: --scene needs 0 (loading), 1 (game), 2 (shop) or demo"},
        {{"--size", "1x1"}, "left out --size: --size needs WIDTHxHEIGHT between 16 and 8192"},
        {{"--seed"}, "left out --seed: --seed needs a value"},
        {{"--offline", "1"}, "left out --offline: it takes no value"},
        {{"--stages", "2"}, "left out --stages: --stages only makes sense with --autoplay"},
        // Options of the desktop program that mean nothing in a page, or would touch its files.
        {{"--data-dir", "/save"}, "left out --data-dir: the page has no such option"},
        {{"--trace-saves", "/save/t"}, "left out --trace-saves"},
        // Options that write the save, show developer tools or stop the page.
        {{"--set", "Gem=99999"}, "left out --set: only a developer build of the page takes it"},
        {{"--debug"}, "left out --debug: only a developer build"},
        {{"--frames", "5"}, "left out --frames: only a developer build"},
        {{"--now", "2026-01-01 00:00:00"}, "left out --now: only a developer build"},
        {{"--input", "/content/x"}, "left out --input: only a developer build"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words.front());
        // Between two good options, so that a bad one disturbs neither.
        Words words = {"--seed", "3"};
        // The first case becomes --seed 3 --fbclid IwAR3x --frame-steps 8. The case with a bare
        // --seed is the tricky one: the next word is --frame-steps, which must not be swallowed as
        // the seed's value. The seed stays 3 from the first pair and the steps still become 8.
        words.insert(words.end(), c.words.begin(), c.words.end());
        words.insert(words.end(), {"--frame-steps", "8"});
        // False asks for the shipped page, which refuses the developer options.
        const rr::PageOptions page = rr::parsePageOptions(words, false);
        // One note per case also means that a refused option takes its value along: IwAR3x must
        // not earn a second note as a stray word.
        EXPECT_EQ(page.notes.size(), 1u) << notesOf(page);
        EXPECT_NE(notesOf(page).find(c.note), std::string::npos) << notesOf(page);
        EXPECT_EQ(page.options.seed, 3u);
        EXPECT_EQ(page.stepsPerFrame, 8);
        // Also covers --stages 2, a good number that is still dropped because no --autoplay comes
        // with it.
        EXPECT_FALSE(page.options.stages);
        EXPECT_TRUE(page.options.sets.empty());
        EXPECT_FALSE(page.options.debug);
        EXPECT_FALSE(page.options.frames);
        EXPECT_TRUE(page.options.dataDir.empty());
        // Scene 0 and width 1080 are what remains when --scene 9 or --size 1x1 is refused.
        EXPECT_EQ(page.options.scene, 0);
        EXPECT_EQ(page.options.width, 1080);
    }
}

TEST(PageOptions, TheGamesOwnOptionsCountAndADeveloperBuildTakesTheRest) {
    // One list goes through both kinds of build, so any difference between the results comes from
    // the flag alone.
    const Words words = {"--autoplay", "--stages", "2", "--seed", "7", "--scene", "demo", "--offline",
                         "--fixed-step", "--set", "Gem=5", "--debug", "--frames", "300"};
    const rr::PageOptions shipped = rr::parsePageOptions(words, false);
    EXPECT_TRUE(shipped.options.autoplay);
    EXPECT_EQ(shipped.options.stages, 2);
    EXPECT_EQ(shipped.options.seed, 7u);
    EXPECT_TRUE(shipped.options.seedGiven);
    EXPECT_EQ(shipped.options.scene, rr::kDemoScene);
    EXPECT_TRUE(shipped.options.offline);
    EXPECT_TRUE(shipped.fixedStep);
    EXPECT_TRUE(shipped.options.sets.empty());
    EXPECT_FALSE(shipped.options.debug);
    EXPECT_FALSE(shipped.options.frames);
    // One note each for --set, --debug and --frames; the other options are accepted silently.
    EXPECT_EQ(shipped.notes.size(), 3u) << notesOf(shipped);

    const rr::PageOptions developer = rr::parsePageOptions(words, true);
    // Stops the test here if the list is empty, because the next lines index its first entry.
    ASSERT_EQ(developer.options.sets.size(), 1u);
    EXPECT_EQ(developer.options.sets[0].key, "Gem");
    EXPECT_EQ(developer.options.sets[0].intValue, 5);
    EXPECT_TRUE(developer.options.debug);
    EXPECT_EQ(developer.options.frames, 300);
    EXPECT_TRUE(developer.notes.empty()) << notesOf(developer);
    // Even there a bad value is left out rather than stopping the page.
    const rr::PageOptions bad = rr::parsePageOptions({"--set", "Stage=abc", "--frames", "x"}, true);
    EXPECT_TRUE(bad.options.sets.empty());
    EXPECT_FALSE(bad.options.frames);
    // Stage=abc and the frame count x are refused separately, with one note each, even though a
    // developer build knows both options.
    EXPECT_EQ(bad.notes.size(), 2u) << notesOf(bad);
}

} // namespace
