#pragma once
// The game's pictures by name: the skull icons beside the tower's names ("dead0" to "dead9"), the
// interface icons and the widget backgrounds. Pictures are drawn in code, either at once or on
// their first lookup (so a scene pays only for the pictures it shows), and kept for the life of
// the library, so pointers handed out stay valid.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Image.h"

namespace rr {

class SpriteLibrary {
public:
    using Paint = Image (*)();

    /// Keeps a picture under a name and returns it. When the name is taken the existing picture
    /// stays and is returned (pointers to it must not change).
    const Image* add(std::string_view name, Image image);
    /// Names a picture that paint draws on its first lookup. A name taken already keeps its picture.
    void addPainted(std::string_view name, Paint paint);
    /// The picture of that name (painted now if it was not yet), or null.
    const Image* find(std::string_view name) const;
    /// The same picture as a shared pointer (for sprite renderers), or null.
    std::shared_ptr<const Image> share(std::string_view name) const;
    bool contains(std::string_view name) const;
    /// Names known, painted or not.
    std::size_t size() const { return entries_.size(); }
    /// Pictures painted or added so far.
    std::size_t paintedCount() const;

private:
    struct Entry {
        std::string name;
        mutable std::shared_ptr<const Image> image;  ///< null until painted
        Paint paint = nullptr;
    };
    const Entry* entry(std::string_view name) const;
    std::vector<Entry> entries_;
};

} // namespace rr
