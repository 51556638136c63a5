#pragma once
// The tower's colour themes, read from content/color_themes.json and checked:
//
//   {"stagesPerTheme": 5,
//    "themes": [
//      {"name": "Sandstone", "pillar": "#f3d9a8", "plane": "#7cc45a", "obstacle": "#ff5a3c",
//       "stair": "#565d7a", "text": "#2a2440", "character": "#ff4d4d", "finish": "#c14dff",
//       "skyTop": "#4f9fe8", "skyHorizon": "#ffd9b8", "backgroundTower": "#c9b3e0",
//       "pillarHue": [0, 0.25]},
//      ...]}
//
// Colours are "#rrggbb" or "#rrggbbaa"; the pillar hue range lies within 0 to 1. Stages 1 to
// stagesPerTheme wear the first theme, the next block the second, and so on round the list.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "game/scenery/ColorGroup.h"

namespace rr {

struct ColorThemeLoad {
    std::vector<ColorGroup> themes;
    int stagesPerTheme = 5;
    std::string error;  ///< empty when the file was read and every check passed
    bool ok() const { return error.empty(); }
};

/// Reads the theme text; `source` names the file in messages ("file: theme 2 (Lagoon): ...").
ColorThemeLoad parseColorThemes(std::string_view json, std::string_view source);
/// Reads and checks a theme file.
ColorThemeLoad loadColorThemeFile(const std::filesystem::path& file);
/// content/color_themes.json, found by contentFile().
std::filesystem::path colorThemeFile();
/// Index of the theme that stage (1 and up) wears; 0 for a stage below 1 or an empty list.
int colorThemeForStage(int stage, int stagesPerTheme, int themeCount);

} // namespace rr
