#include "game/scenery/SpriteLibrary.h"

#include <algorithm>

namespace rr {

const SpriteLibrary::Entry* SpriteLibrary::entry(std::string_view name) const {
    for (const Entry& e : entries_)
        if (e.name == name) return &e;
    return nullptr;
}

const Image* SpriteLibrary::add(std::string_view name, Image image) {
    if (const Image* existing = find(name)) return existing;
    auto stored = std::make_shared<const Image>(std::move(image));
    entries_.push_back({std::string(name), stored, nullptr});
    return stored.get();
}

void SpriteLibrary::addPainted(std::string_view name, Paint paint) {
    if (!paint || entry(name)) return;
    entries_.push_back({std::string(name), nullptr, paint});
}

const Image* SpriteLibrary::find(std::string_view name) const { return share(name).get(); }

std::shared_ptr<const Image> SpriteLibrary::share(std::string_view name) const {
    const Entry* e = entry(name);
    if (!e) return nullptr;
    if (!e->image) e->image = std::make_shared<const Image>(e->paint());
    return e->image;
}

bool SpriteLibrary::contains(std::string_view name) const { return entry(name) != nullptr; }

std::size_t SpriteLibrary::paintedCount() const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.image != nullptr; }));
}

} // namespace rr
