#pragma once
// The hard floor of a rendered frame: the least work that gives a picture of the same size with
// the same number of triangles. One draw call of a grid of that many triangles covering the whole
// picture (each pixel shaded once), lit per vertex by one directional light, into the bound
// framebuffer, after one clear. Needs a current GL ES 3 context (the same kind of framebuffer as
// the game's: an OffscreenContext of the same size, or a window).

#include <string>

#include "bench/support/FloorMesh.h"

namespace rr::bench {

class GridFloor {
public:
    /// Compiles the shader and makes the buffers; false with the reason.
    bool init(std::string& error);
    /// Makes a grid of at least this many triangles (rounded up to whole cells of two) over a
    /// picture of width x height pixels; nothing when the count is unchanged.
    void setTriangles(int triangles, int width, int height);
    /// Clears colour and depth and draws the grid in one call.
    void draw();
    int triangles() const { return mesh_.triangles(); }

private:
    FloorMesh mesh_;
    int light_ = -1;
    int wanted_ = -1;
};

} // namespace rr::bench
