/*
 * Turns bonus stage gem patterns, given as text or as a file, into pattern groups, and checks
 * groups already in memory. Reading and checking share one layout, so both hold the gems to the
 * same bounds.
 */
#include "game/level/BonusPatternFile.h"

#include "game/level/PatternFileReader.h"
#include "game/names/ContentPath.h"

namespace rr {

namespace {

constexpr PatternFileLayout kBonusLayout{
    "gems", "gem", 1, kBonusGroupCount - 1, kBonusGemMinX, kBonusGemMaxX, kBonusGemMinY, kBonusGemMaxY,
};

// Text and file loading both end here. The callback is handed its own point list and moves it into
// a new pattern at the end of the group.
BonusPatternLoad readPatterns(const ContentReader& reader) {
    return readPatternLoad<BonusPatternLoad>(reader, kBonusLayout, [](auto& group, std::vector<Vec2> points) {
        group.bonusPatterns.push_back(BonusGemPattern{std::move(points)});
    });
}

} // namespace

BonusPatternLoad parseBonusPatterns(std::string_view text, std::string_view source) {
    return readPatterns(ContentReader(text, std::string(source)));
}

BonusPatternLoad loadBonusPatternFile(const std::filesystem::path& file) { return readPatterns(ContentReader::fromFile(file)); }

std::string validateBonusPatterns(const std::vector<BonusGemsPatternGroup>& groups, std::string_view source) {
    return validatePatternGroups(
        groups, kBonusLayout, source, [](const BonusGemsPatternGroup& g) -> const auto& { return g.bonusPatterns; },
        [](const BonusGemPattern& p) -> const auto& { return p.bonusGems; });
}

std::filesystem::path bonusPatternFile() { return contentFile("bonus_patterns.json"); }

} // namespace rr
