#pragma once
// The game's pictures by name: the skull icons beside the tower's names ("dead0" to "dead9"), the
// interface icons and the widget backgrounds. Pictures are drawn in code, either at once or on the
// program's background worker (so no frame waits for pictures it does not show), and kept for the
// life of the library, so pointers handed out stay valid.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/BackgroundJobs.h"
#include "engine/base/Image.h"

namespace rr {

class SpriteLibrary {
public:
    using Paint = Image (*)();

    /// Keeps a picture under a name and returns it. When the name is taken the existing picture
    /// stays and is returned (pointers to it must not change).
    const Image* add(std::string_view name, Image image);
    /// Keeps a picture of w x h pixels under a name, painted by paint on the program's background
    /// worker (engine/base/BackgroundJobs.h): the renderer waits for its pixels before it first
    /// draws it. A name taken already keeps its picture, which is returned.
    const Image* addPaintedInBackground(std::string_view name, int w, int h, std::function<void(Image&)> paint);
    /// Names a picture that paint draws on the background worker; a lookup waits for it. A name
    /// taken already keeps its picture.
    void addPainted(std::string_view name, Paint paint);
    /// The picture of that name (painted now if it was not yet), or null.
    const Image* find(std::string_view name) const;
    /// The same picture as a shared pointer (for sprite renderers), or null.
    std::shared_ptr<const Image> share(std::string_view name) const;
    bool contains(std::string_view name) const;
    /// Names known, painted or not.
    std::size_t size() const { return entries_.size(); }
    /// Pictures whose pixels are known to be ready (waited for, or added painted).
    std::size_t paintedCount() const;

private:
    struct Entry {
        std::string name;
        std::shared_ptr<const Image> image;
        mutable BackgroundJobs::Ticket job = 0;  ///< non-zero until the background painting is waited for
    };
    const Entry* entry(std::string_view name) const;
    std::vector<Entry> entries_;
};

} // namespace rr
