#include "engine/store/KeyValueStore.h"

#include <algorithm>
#include <climits>
#include <ctime>

#include "engine/base/DecimalText.h"

#include "engine/store/JsonText.h"
#include "engine/store/MoveAside.h"
#include "engine/store/SaveFile.h"

namespace rr {

namespace {
constexpr std::string_view kTag = "STORE";
constexpr std::size_t kKeptAside = 3;
constexpr std::string_view kNotKept = "; progress will not be kept this session";
} // namespace

std::unique_ptr<KeyValueStore> KeyValueStore::open(const std::filesystem::path& file, Log& log) {
    std::unique_ptr<KeyValueStore> store(new KeyValueStore(file, log));
    store->attach();
    return store;
}

KeyValueStore::KeyValueStore(std::filesystem::path file, Log& log) : path_(std::move(file)), log_(log) {}

KeyValueStore::~KeyValueStore() { save(); }

void KeyValueStore::attach() {
    const std::string name = path_.string();
    std::error_code ec;
    if (path_.has_parent_path()) std::filesystem::create_directories(path_.parent_path(), ec);
    if (ec) {
        log_.write(kTag, "cannot create the directory of save file " + name + " (" + ec.message() + ")" +
                             std::string(kNotKept));
        return;
    }
    if (std::filesystem::is_symlink(path_, ec)) {
        // It could lead out of the data folder, and a dangling one would create its target.
        log_.write(kTag, "save file " + name + " is a symbolic link, which is not followed" + std::string(kNotKept));
        return;
    }
    if (std::filesystem::exists(path_, ec) || ec) {
        SaveFile::Opened opened = SaveFile::openExisting(path_, log_);
        if (opened.readable) {
            loadRows(opened.rows);
            file_ = std::move(opened.file);
            if (file_) return;
            if (opened.readOnly) {
                log_.write(kTag, "save file " + name + " cannot be written (" + opened.why +
                                     "); playing with its progress, but progress will not be kept this session");
            } else {
                retrySaves_ = opened.canRetrySaves;
                log_.write(kTag, "save file " + name + " cannot be written now (" + opened.why +
                                     "); playing with its progress in memory" +
                                     (retrySaves_ ? "; every save tries the file again" : std::string(kNotKept)));
            }
            return;
        }
        if (!opened.damaged) {
            log_.write(kTag, "save file " + name + " cannot be read now (" + opened.why +
                                 "); it is left as it is and this session starts without it" + std::string(kNotKept));
            return;
        }
        const std::filesystem::path aside = asideName(path_, std::time(nullptr));
        std::string why;
        if (!moveAside(path_, aside, why)) {
            log_.write(kTag, "save file " + name + " could not be read (" + opened.why + ") nor moved aside (" + why +
                                 "); it is left as it is" + std::string(kNotKept));
            return;
        }
        movedAside_ = aside;
        log_.write(kTag, "save file " + name + " could not be read (" + opened.why + "); moved it aside to " +
                             aside.string() + "; starting with a fresh save");
        for (const auto& old : pruneAside(path_, kKeptAside))
            log_.write(kTag, "removed " + old.string() + ": only the last " + std::to_string(kKeptAside) +
                                 " unreadable saves are kept");
    }
    std::string why;
    file_ = SaveFile::create(path_, why);
    if (!file_) log_.write(kTag, "cannot create save file " + name + " (" + why + ")" + std::string(kNotKept));
}

void KeyValueStore::loadRows(std::vector<SavedRow>& rows) {
    for (SavedRow& row : rows) {
        const bool isInt = row.value.isInt;
        const int intValue = row.value.intValue;
        values_.insert_or_assign(std::move(row.key), Slot{std::move(row.value), false, isInt, intValue});
    }
}

int KeyValueStore::getInt(std::string_view key, int fallback) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    const Slot& slot = it->second;
    int value = slot.value.intValue;
    if (!slot.value.isInt) {
        const std::optional<int> number = parseInt(slot.value.stringValue);
        if (!slot.toldText) {
            slot.toldText = true;
            log_.write(kTag, "saved key \"" + std::string(key) + "\" holds the text \"" + slot.value.stringValue +
                                 (number ? "\"; it is read as the number " + std::to_string(*number)
                                         : "\", not a whole number; it is read as absent"));
        }
        if (!number) return fallback;
        value = *number;
    }
    const auto range = ranges_.find(key);
    if (range == ranges_.end() || (value >= range->second.lo && value <= range->second.hi)) return value;
    const Range& r = range->second;
    const bool absent = r.outside == OutOfRange::Absent;
    const int mended = absent ? fallback : std::clamp(value, r.lo, r.hi);
    if (!r.told) {
        r.told = true;
        log_.write(kTag, "saved key \"" + std::string(key) + "\" holds " + std::to_string(value) + ", outside " +
                             std::to_string(r.lo) + " to " + std::to_string(r.hi) + "; it is read as " +
                             (absent ? "absent" : std::to_string(mended)));
    }
    return mended;
}

void KeyValueStore::addInt(std::string_view key, int delta) {
    const long long sum = static_cast<long long>(getInt(key)) + delta;
    setInt(key, static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX)));
}

void KeyValueStore::setReadRange(std::string_view key, int lo, int hi, OutOfRange outside) {
    ranges_.insert_or_assign(std::string(key), Range{lo, hi, outside});
}

std::string KeyValueStore::getString(std::string_view key) const {
    const auto it = values_.find(key);
    return it != values_.end() && !it->second.value.isInt ? it->second.value.stringValue : std::string();
}

int KeyValueStore::savedInt(std::string_view key) const {
    const auto it = values_.find(key);
    if (it == values_.end() || !it->second.savedIsInt) return 0;
    return it->second.savedInt;
}

bool KeyValueStore::unsavedChanges() const { return anyDirty_ || pendingDeleteAll_ || !pendingRemoves_.empty(); }

bool KeyValueStore::hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

std::pair<KeyValueStore::Map::iterator, bool> KeyValueStore::slotFor(std::string_view key) {
    const auto it = values_.find(key);
    if (it != values_.end()) return {it, false};
    return {values_.emplace(std::string(key), Slot{}).first, true};
}

void KeyValueStore::markDirty(Slot& slot) {
    slot.dirty = true;
    anyDirty_ = true;
}

void KeyValueStore::setInt(std::string_view key, int value) {
    auto [it, added] = slotFor(key);
    StoredValue& v = it->second.value;
    if (!added && v.isInt && v.intValue == value) return;
    v.isInt = true;
    v.intValue = value;
    v.stringValue = std::string();
    markDirty(it->second);
}

void KeyValueStore::setString(std::string_view key, std::string_view value) {
    auto [it, added] = slotFor(key);
    StoredValue& v = it->second.value;
    if (!added && !v.isInt && v.stringValue == value) return;
    v.isInt = false;
    v.intValue = 0;
    v.stringValue.assign(value);
    markDirty(it->second);
}

void KeyValueStore::remove(std::string_view key) {
    const auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    if (!pendingDeleteAll_) pendingRemoves_.emplace(key);
}

void KeyValueStore::deleteAll() {
    values_.clear();
    anyDirty_ = false;
    pendingDeleteAll_ = true;
    pendingRemoves_.clear();
}

void KeyValueStore::save() {
    if (!unsavedChanges()) return;
    if (!file_ && retrySaves_) {
        std::string why;
        file_ = SaveFile::openForSaving(path_, why);
        if (!file_) {
            if (!saveFailing_)
                log_.write(kTag, "save to " + path_.string() + " failed (" + why + "); the changes are kept for the next save");
            saveFailing_ = true;
            return;
        }
        retrySaves_ = false;
    }
    if (!file_) {
        if (!toldNotSaving_) log_.write(kTag, "not saving: there is no save file this session");
        toldNotSaving_ = true;
        return;
    }
    if (observer_) observer_(SavePhase::Writing, *this);
    bool ok = file_->begin();
    if (ok && pendingDeleteAll_) ok = file_->eraseAll();
    for (auto it = pendingRemoves_.begin(); ok && it != pendingRemoves_.end(); ++it) ok = file_->erase(*it);
    for (auto it = values_.begin(); ok && it != values_.end(); ++it)
        if (it->second.dirty) ok = file_->put(it->first, it->second.value);
    if (ok) ok = file_->commit();
    if (!ok) {
        if (!saveFailing_)
            log_.write(kTag, "save to " + path_.string() + " failed (" + file_->error() +
                                 "); the changes are kept for the next save");
        saveFailing_ = true;
        file_->rollback();
        if (observer_) observer_(SavePhase::Failed, *this);
        return;
    }
    if (saveFailing_) log_.write(kTag, "saving to " + path_.string() + " works again");
    saveFailing_ = false;
    for (auto& entry : values_) {
        Slot& slot = entry.second;
        if (slot.dirty) {
            slot.savedIsInt = slot.value.isInt;
            slot.savedInt = slot.value.intValue;
        }
        slot.dirty = false;
    }
    anyDirty_ = false;
    pendingDeleteAll_ = false;
    pendingRemoves_.clear();
    if (observer_) observer_(SavePhase::Written, *this);
}

std::vector<KeyValueStore::Entry> KeyValueStore::entries() const {
    std::vector<Entry> out;
    out.reserve(values_.size());
    for (const auto& [key, slot] : values_)
        out.push_back({key, slot.value.isInt, slot.value.intValue, slot.value.stringValue});
    return out;
}

std::string KeyValueStore::dumpJson() const {
    std::string out = "{";
    for (const auto& [key, slot] : values_) {
        if (out.size() > 1) out.push_back(',');
        appendJsonString(out, key);
        out.push_back(':');
        if (slot.value.isInt)
            out.append(std::to_string(slot.value.intValue));
        else
            appendJsonString(out, slot.value.stringValue);
    }
    out.push_back('}');
    return out;
}

} // namespace rr
