/*
 * Packs ten separate digit pictures from the sprite library into one sheet of five columns and two
 * rows, and works out which fraction of it shows a given digit. The first valid request builds the
 * sheet and stores it back in the library, so later requests only compute a region. Building and
 * lookup both derive the cell size from picture 0, so a region fits the sheet only while that
 * picture keeps the size it had at building.
 */
#include "game/level/TowerTextIcons.h"

#include <algorithm>
#include <string_view>

#include "engine/core/Engine.h"
#include "game/scenery/SpriteLibrary.h"

namespace rr {

namespace {

constexpr std::string_view kSheetName = "deadSheet";
constexpr int kColumns = 5, kRows = 2;

// The returned view points into the caller's buffer and has no terminating zero; the next call
// with the same buffer overwrites it.
std::string_view iconName(int digit, char (&name)[6]) {
    name[0] = 'd', name[1] = 'e', name[2] = 'a', name[3] = 'd', name[4] = static_cast<char>('0' + digit);
    return {name, 5};
}

// Each icon sits in a cell with clear space of a third of its size around it, so the smaller
// copies of the sheet (drawn far away) do not blur one icon into its neighbours.
int marginOf(int size) { return std::max(1, size / 3); }

Image makeSheet(const SpriteLibrary& library) {
    char name[6];
    const Image* first = library.find(iconName(0, name));
    const int size = first ? first->width : 0;
    // Size 30 gives margin 10, cell 50 and a sheet of 250 by 100.
    const int margin = marginOf(size), cell = size + 2 * margin;
    Image sheet(kColumns * cell, kRows * cell);
    for (int d = 0; d < 10; ++d) {
        const Image* icon = library.find(iconName(d, name));
        // The row copy below relies on equal sizes, so a picture that is absent or differs from
        // picture 0 leaves its cell unfilled.
        if (!icon || icon->width != size || icon->height != size) continue;
        const int x0 = (d % kColumns) * cell + margin, y0 = (d / kColumns) * cell + margin;
        for (int y = 0; y < size; ++y) std::copy_n(icon->pixel(0, y), size * 4, sheet.pixel(x0, y0 + y));
    }
    return sheet;
}

} // namespace

TowerTextIconPart towerTextIconPart(const Engine& engine, int digit) {
    TowerTextIconPart part;
    auto* library = engine.service<SpriteLibrary>();
    if (!library || digit < 0 || digit > 9) return part;
    if (!library->contains(kSheetName)) library->add(kSheetName, makeSheet(*library));
    part.sheet = library->share(kSheetName);
    if (!part.sheet || part.sheet->width <= 0 || part.sheet->height <= 0) return part;
    char name[6];
    const Image* icon = library->find(iconName(0, name));
    const int size = icon ? icon->width : 0;
    const auto margin = static_cast<float>(marginOf(size)), cell = static_cast<float>(size) + 2 * margin;
    const float x0 = static_cast<float>(digit % kColumns) * cell + margin;
    const float y0 = static_cast<float>(digit / kColumns) * cell + margin;
    const auto w = static_cast<float>(part.sheet->width), h = static_cast<float>(part.sheet->height);
    // With size 30, digit 7 is in column 2, row 1: x0 = 110 and y0 = 60, giving the region 0.44,
    // 0.6, 0.56, 0.9.
    part.region[0] = x0 / w;
    part.region[1] = y0 / h;
    part.region[2] = (x0 + static_cast<float>(size)) / w;
    part.region[3] = (y0 + static_cast<float>(size)) / h;
    return part;
}

} // namespace rr
