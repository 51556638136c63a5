#pragma once
// Opens a class's private state to checks from outside it (tests, tools) without the class
// naming them: the class declares `template <class> friend struct PrivateAccess;` and a checker
// specialises PrivateAccess for a tag type of its own.

namespace rr {

template <class Tag>
struct PrivateAccess;

} // namespace rr
