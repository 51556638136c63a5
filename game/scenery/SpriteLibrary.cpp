/*
 * Keeps named pictures in a list searched from the front, with some of them painted on the
 * background worker. The adding methods look the name up first, so the first picture under a name
 * wins. An entry from addPainted carries a job ticket, which share() redeems before handing the
 * picture out; find() goes through share().
 */
#include "game/scenery/SpriteLibrary.h"

#include <algorithm>
#include <utility>

#include "engine/base/BackgroundJobs.h"

namespace rr {

const SpriteLibrary::Entry* SpriteLibrary::entry(std::string_view name) const {
    for (const Entry& e : entries_)
        if (e.name == name) return &e;
    return nullptr;
}

const Image* SpriteLibrary::add(std::string_view name, Image image) {
    if (const Image* existing = find(name)) return existing;
    auto stored = std::make_shared<const Image>(std::move(image));
    entries_.push_back({std::string(name), stored, 0});
    return stored.get();
}

const Image* SpriteLibrary::addPaintedInBackground(std::string_view name, int w, int h,
                                                   std::function<void(Image&)> paint) {
    if (const Image* existing = find(name)) return existing;
    auto stored = std::make_shared<Image>(w, h);
    paintInBackground(*stored, std::move(paint));
    // The entry's ticket stays 0, so a lookup returns this picture without waiting; paintedCount()
    // goes by the image's own paintJob.
    entries_.push_back({std::string(name), stored, 0});
    return stored.get();
}

void SpriteLibrary::addPainted(std::string_view name, Paint paint) {
    if (!paint || entry(name)) return;
    // Painted on the background worker from now on; the first lookup waits for it (or paints it
    // at once when the worker has not got to it yet).
    auto slot = std::make_shared<Image>();
    // The job shares ownership of the slot and fills it in place, so the entry's pointer sees the
    // pixels.
    const BackgroundJobs::Ticket job = BackgroundJobs::program().submit([slot, paint] { *slot = paint(); });
    entries_.push_back({std::string(name), slot, job});
}

const Image* SpriteLibrary::find(std::string_view name) const { return share(name).get(); }

std::shared_ptr<const Image> SpriteLibrary::share(std::string_view name) const {
    const Entry* e = entry(name);
    if (!e) return nullptr;
    // The exchange clears the ticket, so later lookups skip the wait.
    if (e->job) BackgroundJobs::program().finish(std::exchange(e->job, 0));
    return e->image;
}

bool SpriteLibrary::contains(std::string_view name) const { return entry(name) != nullptr; }

std::size_t SpriteLibrary::paintedCount() const {
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) {
        return e.job == 0 && e.image && e.image->paintJob == 0;
    }));
}

} // namespace rr
