#include "engine/base/Rounding.h"

#include <cfenv>
#include <cmath>

namespace rr {

namespace {
constexpr double kPowers[16] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
// From here on a double has no fractional digits left to round.
constexpr double kNoFractionLimit = 1e16;
} // namespace

double roundTo(double value, int decimals) {
    if (!(std::fabs(value) < kNoFractionLimit)) return value;
    if (decimals < 0) decimals = 0;
    if (decimals > 15) decimals = 15;
    double p = kPowers[decimals];
    // nearbyint follows the current rounding mode; the game never changes it from to-nearest-even,
    // but a caller that did must not change our ties.
    int mode = std::fegetround();
    if (mode != FE_TONEAREST) std::fesetround(FE_TONEAREST);
    double r = std::nearbyint(value * p) / p;
    if (mode != FE_TONEAREST) std::fesetround(mode);
    return r;
}

} // namespace rr
