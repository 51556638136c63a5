#pragma once
// Surface look shared by renderers through std::shared_ptr: colour, optional texture and named
// shader keywords. Keywords the shaders know: "EMISSION" (adds base colour * emissionColor) and
// "UNLIT" (no lighting: base colour as is). Other names are kept and reported but change nothing.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Image.h"
#include "engine/render/Waves.h"

namespace rr {

class Material {
public:
    /// Multiplies the vertex colours (default white). Alpha counts only for transparent materials.
    Color color{1, 1, 1, 1};
    /// Optional picture, sampled with the mesh uvs (v up) and multiplied in.
    std::shared_ptr<const Image> texture;
    /// With "EMISSION" on, base colour * emissionColor is added after lighting (default half again).
    Color emissionColor{0.5f, 0.5f, 0.5f, 1};
    /// Drawn after the opaque scene, alpha blended, back to front, without depth writes.
    bool transparent = false;
    /// Both faces drawn (otherwise faces seen from behind are culled).
    bool doubleSided = false;
    /// When on, the GPU moves the mesh's vertices in circular waves (see Waves.h); the mesh's
    /// bounds should leave room for the waves' height.
    Waves waves;

    /// Switches a named keyword on; no effect when it already is.
    void enableKeyword(std::string_view name);
    /// Switches a named keyword off; no effect when it is not on.
    void disableKeyword(std::string_view name);
    bool isKeywordEnabled(std::string_view name) const;
    /// The keywords switched on, in the order they were first enabled.
    const std::vector<std::string>& enabledKeywords() const { return keywords_; }

    /// Fast flags the renderer reads instead of comparing names.
    bool emission() const { return (flags_ & kEmission) != 0; }
    bool unlit() const { return (flags_ & kUnlit) != 0; }

private:
    static constexpr std::uint32_t kEmission = 1, kUnlit = 2;
    static std::uint32_t flagOf(std::string_view name);

    std::vector<std::string> keywords_;
    std::uint32_t flags_ = 0;
};

} // namespace rr
