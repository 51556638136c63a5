/*
 * Stores pictures in a list searched from the front; add checks it first, so names stay unique.
 */
#include "game/scenes/SpriteLibrary.h"

namespace rr {

const Image* SpriteLibrary::add(std::string_view name, Image image) {
    if (const Image* existing = find(name)) return existing;
    // The picture has its own shared allocation, so its address holds when entries_ grows and
    // moves its elements.
    auto stored = std::make_shared<const Image>(std::move(image));
    entries_.emplace_back(std::string(name), stored);
    return stored.get();
}

const Image* SpriteLibrary::find(std::string_view name) const {
    for (const auto& e : entries_)
        if (e.first == name) return e.second.get();
    return nullptr;
}

std::shared_ptr<const Image> SpriteLibrary::share(std::string_view name) const {
    for (const auto& e : entries_)
        if (e.first == name) return e.second;
    return nullptr;
}

} // namespace rr
