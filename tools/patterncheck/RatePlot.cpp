// The plots of docs/difficulty.md: bars of rates over a grid of 20 % steps, with the system font for
// the labels; for each group from 1 on, three bars, the clear rate at noise 2, 4 and 6 frames.

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/base/Image.h"
#include "engine/base/Log.h"
#include "engine/render/PngFile.h"
#include "engine/text/Font.h"
#include "tools/patterncheck/DifficultyReport.h"

namespace rr {

namespace {

// The margins leave a plot area of 1080 by 486 pixels, x from 90 to 1170 and y from 84 to 570; the
// title and legend sit in the top margin, the labels in the left and bottom ones.
constexpr int kWidth = 1200, kHeight = 640;
constexpr int kLeft = 90, kRight = 30, kTop = 84, kBottom = 70;

struct Rgb {
    std::uint8_t r, g, b;
};
constexpr Rgb kBackground{255, 255, 255}, kGrid{222, 226, 232}, kAxis{60, 64, 72}, kInk{30, 32, 38};
// Indexed by a series' or legend entry's colour number modulo three, so reordering these recolours
// the bars and the legend together.
constexpr std::array<Rgb, 3> kBars = {Rgb{46, 139, 87}, Rgb{230, 150, 30}, Rgb{200, 60, 60}};

// Mixes c over the pixel by coverage a. Pixels outside the image are dropped here, so callers such
// as text may run past an edge.
void blend(Image& img, int x, int y, Rgb c, float a) {
    if (x < 0 || y < 0 || x >= img.width || y >= img.height || a <= 0) return;
    std::uint8_t* p = img.pixel(x, y);
    a = std::min(a, 1.0f);
    p[0] = static_cast<std::uint8_t>(p[0] + (c.r - p[0]) * a);
    p[1] = static_cast<std::uint8_t>(p[1] + (c.g - p[1]) * a);
    p[2] = static_cast<std::uint8_t>(p[2] + (c.b - p[2]) * a);
    p[3] = 255;
}

// x1 and y1 are exclusive, and a rectangle with x1 <= x0 or y1 <= y0 draws nothing.
void fill(Image& img, int x0, int y0, int x1, int y1, Rgb c) {
    for (int y = std::max(0, y0); y < std::min(img.height, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(img.width, x1); ++x) blend(img, x, y, c, 1);
}

// Text with its top left at (x, y); align 0 left, 1 centred, 2 right.
void text(Image& img, const Font* font, const std::string& s, float size, int x, int y, int align, Rgb c) {
    // Without a font the chart still gets its bars, grid and axes, only no labels.
    if (!font) return;
    std::vector<Font::LaidGlyph> glyphs;
    const Vec2 box = font->layout(s, size, glyphs);
    const float ox = static_cast<float>(x) - (align == 1 ? box.x * 0.5f : align == 2 ? box.x : 0.0f);
    const Image& atlas = font->atlas();
    for (const Font::LaidGlyph& g : glyphs) {
        // Rounded outwards, so pixels the glyph covers only in part are drawn too.
        const int gx0 = static_cast<int>(std::floor(ox + g.x0)), gx1 = static_cast<int>(std::ceil(ox + g.x1));
        const int gy0 = static_cast<int>(std::floor(static_cast<float>(y) + g.y0)), gy1 = static_cast<int>(std::ceil(static_cast<float>(y) + g.y1));
        for (int py = gy0; py < gy1; ++py)
            for (int px = gx0; px < gx1; ++px) {
                // Samples at the pixel's centre, hence the 0.5. The lower bound on the width keeps
                // a glyph of no width from dividing by zero. Border pixels can land outside the
                // glyph's cell, which the clamps below correct.
                const float u = g.u0 + (g.u1 - g.u0) * ((static_cast<float>(px) + 0.5f - ox - g.x0) / std::max(1e-3f, g.x1 - g.x0));
                const float v = g.v0 + (g.v1 - g.v0) * ((static_cast<float>(py) + 0.5f - static_cast<float>(y) - g.y0) / std::max(1e-3f, g.y1 - g.y0));
                // Kept inside the glyph's own cell, so no neighbour bleeds in at the edges.
                const int axLo = static_cast<int>(std::ceil(g.u0 * static_cast<float>(atlas.width)));
                // The last texel wholly inside the cell: a cell from 10.3 to 20.6 gives 11 to 19.
                // The max keeps the range from inverting when a cell is narrower than a whole
                // texel.
                const int axHi = std::max(axLo, static_cast<int>(std::floor(g.u1 * static_cast<float>(atlas.width))) - 1);
                const int ayLo = static_cast<int>(std::ceil(g.v0 * static_cast<float>(atlas.height)));
                const int ayHi = std::max(ayLo, static_cast<int>(std::floor(g.v1 * static_cast<float>(atlas.height))) - 1);
                const int ax = std::clamp(static_cast<int>(u * static_cast<float>(atlas.width)), std::max(0, axLo), std::min(atlas.width - 1, axHi));
                const int ay = std::clamp(static_cast<int>(v * static_cast<float>(atlas.height)), std::max(0, ayLo), std::min(atlas.height - 1, ayHi));
                // The atlas's alpha channel serves as the coverage.
                blend(img, px, py, c, static_cast<float>(atlas.pixel(ax, ay)[3]) / 255.0f);
            }
    }
}

} // namespace

// Paints back to front, as later fills cover earlier ones: background, grid, axes, then bars and
// text. A missing font is not a failure; the result is that of writing the PNG.
bool writeBarChart(const BarChart& chart, const std::string& path, std::string& error) {
    Log log;
    log.setEcho(false);
    std::unique_ptr<Font> font = Font::load(Font::defaultPath(), 48, log);
    Image img(kWidth, kHeight);
    fill(img, 0, 0, kWidth, kHeight, kBackground);

    const int plotW = kWidth - kLeft - kRight, plotH = kHeight - kTop - kBottom;
    // Rate 1 maps to y 84, 0.5 to 327 and 0 to 570. Clamping keeps a bar inside the plot.
    auto yOf = [&](double rate) { return kTop + static_cast<int>(std::lround((1 - std::clamp(rate, 0.0, 1.0)) * plotH)); };
    for (int step = 0; step <= 5; ++step) {
        const int y = yOf(step * 0.2);
        fill(img, kLeft, y, kLeft + plotW, y + 1, kGrid);
        text(img, font.get(), std::to_string(step * 20) + " %", 20, kLeft - 10, y - 12, 2, kInk);
    }
    // Drawn after the grid, so the horizontal axis covers the 0 % line.
    fill(img, kLeft, kTop, kLeft + 2, kTop + plotH + 1, kAxis);
    fill(img, kLeft, kTop + plotH, kLeft + plotW, kTop + plotH + 2, kAxis);

    const int slots = std::max<int>(1, static_cast<int>(chart.labels.size()));
    const int series = std::max<int>(1, static_cast<int>(chart.series.size()));
    const double slot = static_cast<double>(plotW) / slots;
    // The bars share 72 % of a slot: 12 labels give slots of 90 pixels, and three series bars of
    // 21. The minimum of 3 leaves one visible pixel after the 2 taken off for the gap.
    const int bar = std::max(3, static_cast<int>(slot * 0.72 / series));
    for (int c = 0; c < slots; ++c) {
        const int mid = kLeft + static_cast<int>((c + 0.5) * slot);
        for (int k = 0; k < series; ++k) {
            const BarSeries& s = chart.series[static_cast<std::size_t>(k)];
            // A series shorter than the labels counts as unmeasured, like a negative rate: no bar,
            // but its place stays empty so the others keep theirs.
            const double v = static_cast<std::size_t>(c) < s.values.size() ? s.values[static_cast<std::size_t>(c)] : -1;
            if (v < 0) continue;
            // Centres the cluster on the slot: three bars of 21 start at -31, -10 and 10 from mid.
            const int x0 = mid + static_cast<int>((k - series * 0.5) * bar);
            const Rgb colour = kBars[static_cast<std::size_t>(s.colour) % kBars.size()];
            if (s.pale) {
                // A third of the colour's distance from white: 46, 139, 87 becomes 186, 217, 199.
                const Rgb light{static_cast<std::uint8_t>(255 - (255 - colour.r) / 3), static_cast<std::uint8_t>(255 - (255 - colour.g) / 3),
                                static_cast<std::uint8_t>(255 - (255 - colour.b) / 3)};
                fill(img, x0, yOf(v), x0 + bar - 2, kTop + plotH, light);
            } else {
                fill(img, x0, yOf(v), x0 + bar - 2, kTop + plotH, colour);
            }
        }
        text(img, font.get(), chart.labels[static_cast<std::size_t>(c)], 22, mid, kTop + plotH + 8, 1, kInk);
    }
    text(img, font.get(), chart.axis, 22, kLeft + plotW / 2, kHeight - 32, 1, kInk);
    text(img, font.get(), chart.title, 26, kLeft, 14, 0, kInk);
    // Entries are 175 pixels wide and end at the plot's right edge, so three start at x 645.
    int legendX = kLeft + plotW - 175 * static_cast<int>(chart.legend.size());
    for (const auto& [label, colour] : chart.legend) {
        fill(img, legendX, 48, legendX + 18, 66, kBars[static_cast<std::size_t>(colour) % kBars.size()]);
        text(img, font.get(), label, 20, legendX + 24, 44, 0, kInk);
        legendX += 175;
    }
    return writePng(img, path, error);
}

// Labels and values both run from group 1, so a value's index matches its label's; changing one
// loop means changing the other.
bool writeRatePlot(const DifficultyTable& table, const std::string& path, std::string& error) {
    BarChart chart;
    chart.title = "Clear rate per group of a player tapping at the window's centre";
    chart.axis = "difficulty group";
    for (int g = 1; g < table.groupCount; ++g) chart.labels.push_back(std::to_string(g));
    for (std::size_t k = 0; k < kNoiseLevels.size(); ++k) {
        BarSeries s;
        s.colour = static_cast<int>(k);
        // Takes the index of the noise level, not the noise in frames as StageFigures::groupRate
        // does.
        for (int g = 1; g < table.groupCount; ++g) s.values.push_back(table.groupRate(g, k));
        chart.series.push_back(std::move(s));
    }
    // The colour numbers must follow the order of kNoiseLevels, since each series takes its index
    // there as its colour.
    chart.legend = {{"noise 2 frames", 0}, {"noise 4 frames", 1}, {"noise 6 frames", 2}};
    return writeBarChart(chart, path, error);
}

} // namespace rr
