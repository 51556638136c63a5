// The CPU mipmap filter: level sizes as GL defines them, 2 x 2 averages, edges repeated.
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/MipChain.h"

namespace rr::gl {
namespace {

std::vector<std::uint8_t> grey(std::initializer_list<int> values) {
    std::vector<std::uint8_t> px;
    for (int v : values)
        for (int ch = 0; ch < 4; ++ch) px.push_back(static_cast<std::uint8_t>(v));
    return px;
}

TEST(MipChain, HalvesSizesAndAveragesBlocks) {
    struct Case {
        int w, h;
        std::vector<std::uint8_t> src;
        int outW, outH;
        std::vector<std::uint8_t> out;
    };
    const Case cases[] = {
        // 4 x 2 -> 2 x 1: each output pixel is the mean of its block, rounded.
        {4, 2, grey({0, 100, 10, 20, 200, 101, 30, 41}), 2, 1, grey({100, 25})},
        // 3 x 3 -> 1 x 1: the odd last row and column fall away, as GL's level sizes say.
        {3, 3, grey({8, 16, 255, 24, 32, 255, 255, 255, 255}), 1, 1, grey({20})},
        // 1 x 5 -> 1 x 2: a one-pixel-wide picture repeats its column.
        {1, 5, grey({10, 30, 50, 70, 90}), 1, 2, grey({20, 60})},
        // 1 x 1 stays 1 x 1.
        {1, 1, grey({77}), 1, 1, grey({77})},
    };
    std::vector<std::uint8_t> out = {1, 2, 3};  // reused, whatever it held
    for (const Case& c : cases) {
        int w = 0, h = 0;
        halveRgba(c.src.data(), c.w, c.h, out, w, h);
        EXPECT_EQ(w, c.outW) << c.w << "x" << c.h;
        EXPECT_EQ(h, c.outH) << c.w << "x" << c.h;
        EXPECT_EQ(out, c.out) << c.w << "x" << c.h;
    }
}

TEST(MipChain, ChannelsAreFilteredApart) {
    const std::vector<std::uint8_t> src = {255, 0, 0, 255, 0, 255, 0, 0, 0, 0, 255, 255, 255, 255, 255, 0};
    std::vector<std::uint8_t> out;
    int w = 0, h = 0;
    halveRgba(src.data(), 2, 2, out, w, h);
    EXPECT_EQ(out, (std::vector<std::uint8_t>{128, 128, 128, 128}));
}

} // namespace
} // namespace rr::gl
