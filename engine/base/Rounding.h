#pragma once
// Rounding to a number of decimal places with ties to the even digit.

namespace rr {

/// value * 10^decimals rounded half to even, divided back, all in double precision; so a tie
/// is judged on the scaled double (roundTo(0.125, 2) == 0.12, roundTo(0.34375, 4) == 0.3438).
/// decimals is clamped to 0..15. Values of magnitude 1e16 or more, NaN and infinities come back
/// unchanged.
double roundTo(double value, int decimals);

} // namespace rr
