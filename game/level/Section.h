#pragma once
// The side of the square tower a car or an obstacle is on, in driving order.

namespace rr {

enum class Section : int { Back = 0, Right = 1, Forward = 2, Left = 3 };

} // namespace rr
