#pragma once
// Lists kept empty from one stage for the next: the floor records of a stage go, their lists of
// placed objects stay, so placing the next stage reuses their memory.

#include <utility>
#include <vector>

namespace rr {

/// Empties `list` and keeps it (and its memory) among the spares.
template <class T>
void keepSpare(std::vector<std::vector<T>>& spares, std::vector<T>& list) {
    list.clear();
    spares.push_back(std::move(list));
}

/// A kept list, empty, or a new one when none is left.
template <class T>
std::vector<T> takeSpare(std::vector<std::vector<T>>& spares) {
    if (spares.empty()) return {};
    std::vector<T> list = std::move(spares.back());
    spares.pop_back();
    return list;
}

} // namespace rr
