#pragma once
// The game's pictures by name: the skull icons beside the tower's names ("dead0" to "dead9"), the
// interface icons and the widget backgrounds. Pictures are drawn in code and kept for the life of
// the library, so pointers handed out stay valid.

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/Image.h"

namespace rr {

class SpriteLibrary {
public:
    /// Keeps a picture under a name and returns it. When the name is taken the existing picture
    /// stays and is returned (pointers to it must not change).
    const Image* add(std::string_view name, Image image);
    /// The picture of that name, or null.
    const Image* find(std::string_view name) const;
    /// The same picture as a shared pointer (for sprite renderers), or null.
    std::shared_ptr<const Image> share(std::string_view name) const;
    bool contains(std::string_view name) const { return find(name) != nullptr; }
    std::size_t size() const { return entries_.size(); }

private:
    std::vector<std::pair<std::string, std::shared_ptr<const Image>>> entries_;
};

} // namespace rr
