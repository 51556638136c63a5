#pragma once
// Closeness of vectors for checks, naming both when they differ.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/base/Math.h"

namespace rr::test {

inline ::testing::AssertionResult near(Vec3 a, Vec3 b, float eps = 1e-4f) {
    if (std::fabs(a.x - b.x) < eps && std::fabs(a.y - b.y) < eps && std::fabs(a.z - b.z) < eps)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", "
                                         << b.y << ", " << b.z << ")";
}

} // namespace rr::test
