/*
 * Keeps the saved values in memory and passes changes to a SaveWriter, which deals with the file.
 * open() runs attach(), which decides from the state of the file whether there is a writer and
 * what it starts from. Reads and writes then work on values_, and the setters mark slots dirty.
 * save() gathers dirty slots and pending deletions into outgoing_ and submits them, while poll()
 * drives retries and brings back values the writer merged from the file. Without a writer the
 * store still answers from memory, but nothing reaches the disk.
 */
#include "engine/store/KeyValueStore.h"

#include <algorithm>
#include <utility>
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
// The most a clean exit waits for the last save to go through.
constexpr std::chrono::milliseconds kExitWait{1500};
// After a wait for the saves ran out with nothing new since (the exit's own wait), one more short try.
constexpr std::chrono::milliseconds kLastTry{100};
} // namespace

// Never fails towards the caller: when no file can be used the store comes back without a writer,
// and the reason is in the log and the status.
std::unique_ptr<KeyValueStore> KeyValueStore::open(const std::filesystem::path& file, Log& log, SaveWriter::Mode mode) {
    std::unique_ptr<KeyValueStore> store(new KeyValueStore(file, log, mode));
    store->attach();
    return store;
}

KeyValueStore::KeyValueStore(std::filesystem::path file, Log& log, SaveWriter::Mode mode)
    : path_(std::move(file)), log_(log), mode_(mode) {}

// Submits what is left and waits a limited time for it. If an earlier waitForSaves() ran out and
// save() found nothing new, only the short last try is made; new changes clear waitRanOut_ in
// save() and get the full wait again.
KeyValueStore::~KeyValueStore() {
    save();
    if (!writer_) return;
    // Copied now because waitForSaves() overwrites waitRanOut_, and the message needs the earlier
    // answer.
    const bool sinceFailedWait = waitRanOut_;
    const std::chrono::milliseconds limit = waitRanOut_ ? kLastTry : kExitWait;
    if (!waitForSaves(limit))
        log_.write(kTag, "the last changes could not be saved to " + path_.string() + " within " +
                             std::to_string(limit.count()) + " ms" +
                             (sinceFailedWait ? " after the exit's wait" : "") + "; they are lost");
}

// Sorts the start into cases. No usable directory, a symbolic link, or a damaged file that cannot
// be moved leaves the store without a writer. A readable file is loaded, a file that cannot be
// read for now is left alone for a later merge, and a damaged one is moved aside and its remains
// copied into a fresh save. Each case that returns early must do so before SaveFile::create at the
// end, which is meant for a path with no file on it.
void KeyValueStore::attach() {
    const std::string name = path_.string();
    std::error_code ec;
    if (path_.has_parent_path()) std::filesystem::create_directories(path_.parent_path(), ec);
    if (ec) {
        log_.write(kTag, "cannot create the directory of save file " + name + " (" + ec.message() + ")" +
                             std::string(kNotKept));
        status_.report(SaveStatus::Cause::ReadOnly, true);
        return;
    }
    if (std::filesystem::is_symlink(path_, ec)) {
        // It could lead out of the data folder, and a dangling one would create its target.
        log_.write(kTag, "save file " + name + " is a symbolic link, which is not followed" + std::string(kNotKept));
        status_.report(SaveStatus::Cause::Unreadable, true);
        return;
    }
    std::vector<SavedRow> salvaged;
    // A failed check counts as "exists": taking it for a missing file would lead on to creating a
    // new save over one that may be there.
    if (std::filesystem::exists(path_, ec) || ec) {
        SaveFile::Opened opened = SaveFile::openExisting(path_, log_);
        if (opened.readable) {
            loadRows(opened.rows);
            // Readable but not writable still gets a writer, with no file yet, so the loaded
            // progress can be played and saved once writing works.
            if (opened.file) {
                startWriter(std::move(opened.file), SaveWriter::Reach::Reopen, opened.rows);
                return;
            }
            const bool full = !opened.readOnly;
            log_.write(kTag, "save file " + name + " cannot be written now (" + opened.why +
                                 "); playing with its progress in memory; saves are tried again until they go through");
            startWriter(nullptr, SaveWriter::Reach::Reopen, opened.rows,
                        full ? SaveStatus::Cause::DiskFull : SaveStatus::Cause::ReadOnly);
            return;
        }
        if (!opened.damaged) {
            log_.write(kTag, "save file " + name + " cannot be read now (" + opened.why +
                                 "); it is left as it is and this session starts without it; it is tried again, and "
                                 "merged with this session's progress once it can be read");
            // ReadAndMerge makes the writer read the old file before it replaces anything; what it
            // keeps from there arrives through poll().
            startWriter(nullptr, SaveWriter::Reach::ReadAndMerge, {}, SaveStatus::Cause::Locked);
            return;
        }
        const std::filesystem::path aside = asideName(path_, std::time(nullptr));
        std::string why;
        if (!moveAside(path_, aside, why)) {
            log_.write(kTag, "save file " + name + " could not be read (" + opened.why + ") nor moved aside (" + why +
                                 "); it is left as it is" + std::string(kNotKept));
            status_.report(SaveStatus::Cause::Unreadable, true);
            return;
        }
        movedAside_ = aside;
        status_.report(SaveStatus::Cause::SetAside, true);
        log_.write(kTag, "save file " + name + " could not be read (" + opened.why + "); moved it aside to " +
                             aside.string() + "; starting with a fresh save");
        // The setters are used instead of loadRows() because these values are not in the fresh
        // file yet and have to be marked dirty. There is no writer at this point, so startWriter()
        // reserves their keys later.
        salvaged = SaveFile::readWhatRemains(aside);
        for (const SavedRow& row : salvaged) {
            if (row.value.isInt) setInt(row.key, row.value.intValue);
            else setString(row.key, row.value.stringValue);
        }
        if (!salvaged.empty())
            log_.write(kTag, "copied the " + std::to_string(salvaged.size()) + " values that could still be read from " +
                                 aside.string() + " into the fresh save");
        // Tells whether an older set-aside save holds any number above the current one, in which
        // case it is kept. With 40 there and 25 here the answer is true; equal numbers and texts
        // do not count. It runs after the salvaged values went in, so those are part of the
        // comparison.
        const auto moreProgress = [this](const std::filesystem::path& old) {
            for (const SavedRow& row : SaveFile::readWhatRemains(old)) {
                if (!row.value.isInt || row.value.intValue <= getInt(row.key, 0)) continue;
                log_.write(kTag, "kept " + old.string() + ": its \"" + row.key + "\" " +
                                     std::to_string(row.value.intValue) + " is more than this save's");
                return true;
            }
            return false;
        };
        for (const auto& old : pruneAside(path_, kKeptAside, moreProgress))
            log_.write(kTag, "removed " + old.string() + ": only the last " + std::to_string(kKeptAside) +
                                 " unreadable saves are kept");
    }
    std::string why;
    std::unique_ptr<SaveFile> created = SaveFile::create(path_, why);
    std::optional<SaveStatus::Cause> failing;
    if (!created) {
        log_.write(kTag, "cannot create save file " + name + " (" + why + "); it is tried again until it can be");
        // The cause is picked from the wording of the reason, so a message from SaveFile::create
        // about a full disk has to contain "full".
        failing = why.find("full") != std::string::npos ? SaveStatus::Cause::DiskFull : SaveStatus::Cause::ReadOnly;
    }
    startWriter(std::move(created), SaveWriter::Reach::Create, {}, failing);
    // Has to follow startWriter(), as save() without a writer only logs.
    if (!salvaged.empty()) save();
}

// Sets up the writer with rows as what the file already holds; a key that occurs twice keeps its
// last value, as in loadRows(). The writer gets pointers to log_ and status_, so both must stay
// valid as long as it does.
void KeyValueStore::startWriter(std::unique_ptr<SaveFile> file, SaveWriter::Reach reach, const std::vector<SavedRow>& rows,
                                std::optional<SaveStatus::Cause> failing) {
    SaveWriter::Def def;
    def.path = path_;
    def.log = &log_;
    def.status = &status_;
    def.mode = mode_;
    def.file = std::move(file);
    def.reach = reach;
    def.failing = failing;
    for (const SavedRow& row : rows) def.saved.insert_or_assign(row.key, row.value);
    writer_ = std::make_unique<SaveWriter>(std::move(def));
    // Keys loaded or salvaged before the writer existed are reserved here; later ones are reserved
    // in slotFor().
    for (const auto& entry : values_) {
        outgoing_.reserve(entry.first);
        writer_->reserve(entry.first);
    }
}

// Slots start clean, since their values came from the file and need no saving.
void KeyValueStore::loadRows(const std::vector<SavedRow>& rows) {
    for (const SavedRow& row : rows) values_.insert_or_assign(row.key, Slot{row.value, false});
}

// Reads in two steps: a stored text is parsed as a number, then the result is checked against the
// key's read range, if it has one. The stored value itself is not changed, and each kind of
// mismatch is logged once rather than at every read. The fallback is returned as given, without a
// range check.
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
    // With a range of 0 to 100, a stored 250 reads as 100 when clamped and as the fallback when
    // outside values count as absent.
    const int mended = absent ? fallback : std::clamp(value, r.lo, r.hi);
    if (!r.told) {
        r.told = true;
        log_.write(kTag, "saved key \"" + std::string(key) + "\" holds " + std::to_string(value) + ", outside " +
                             std::to_string(r.lo) + " to " + std::to_string(r.hi) + "; it is read as " +
                             (absent ? "absent" : std::to_string(mended)));
    }
    return mended;
}

// Adds to the value as getInt() reads it, so range mending comes first: 250 stored under a clamped
// range of 0 to 100, plus 5, stores 105. The sum is made in long long because INT_MAX + 1 would
// overflow an int; it stops at INT_MAX instead.
void KeyValueStore::addInt(std::string_view key, int delta) {
    const long long sum = static_cast<long long>(getInt(key)) + delta;
    setInt(key, static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX)));
}

void KeyValueStore::setReadRange(std::string_view key, int lo, int hi, OutOfRange outside) {
    ranges_.insert_or_assign(std::string(key), Range{lo, hi, outside});
}

// Unlike getInt() this does not convert: a key that holds a number reads as empty, the same as a
// missing one.
std::string KeyValueStore::getString(std::string_view key) const {
    const auto it = values_.find(key);
    return it != values_.end() && !it->second.value.isInt ? it->second.value.stringValue : std::string();
}

// Asks the writer rather than values_, so a change not yet saved does not show; 0 stands for no
// writer, no such key or a text.
int KeyValueStore::savedInt(std::string_view key) const {
    const std::optional<StoredValue> saved = writer_ ? writer_->saved(key) : std::nullopt;
    return saved && saved->isInt ? saved->intValue : 0;
}

// A change can wait in four places: a dirty slot, a pending wipe, a pending removal, or the writer
// after save() has submitted it.
bool KeyValueStore::unsavedChanges() const {
    return anyDirty_ || pendingDeleteAll_ || !pendingRemoves_.empty() || (writer_ && !writer_->allWritten());
}

bool KeyValueStore::hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

// Finds or adds the slot for a key; the flag is true when it was added. A new key is also reserved
// in outgoing_ and the writer, so code that adds keys should come through here.
std::pair<KeyValueStore::Map::iterator, bool> KeyValueStore::slotFor(std::string_view key) {
    const auto it = values_.find(key);
    if (it != values_.end()) return {it, false};
    if (writer_) {
        outgoing_.reserve(key);
        writer_->reserve(key);
    }
    return {values_.emplace(std::string(key), Slot{}).first, true};
}

void KeyValueStore::markDirty(Slot& slot) {
    slot.dirty = true;
    anyDirty_ = true;
}

void KeyValueStore::setInt(std::string_view key, int value) {
    auto [it, added] = slotFor(key);
    StoredValue& v = it->second.value;
    // Setting the same value again leaves the slot clean. A slot just added is excepted, since its
    // default content could equal the value and the key would then never be saved.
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

// Dropping the slot also drops an unsaved change to it; the key is remembered so that save() can
// remove it from the file. After deleteAll() that is not needed, as the wipe covers it.
void KeyValueStore::remove(std::string_view key) {
    const auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    if (!pendingDeleteAll_) pendingRemoves_.emplace(key);
}

// Earlier removals and dirty slots are covered by the wipe. Values set afterwards become dirty
// again and are written after it.
void KeyValueStore::deleteAll() {
    values_.clear();
    anyDirty_ = false;
    pendingDeleteAll_ = true;
    pendingRemoves_.clear();
}

// Hands over everything changed since the last call. The order matters: wipe, then removals, then
// values, so a key removed and then set to 5 ends up as 5 and not missing.
void KeyValueStore::save() {
    // Takes in merged values first, so that the comparison with the file's numbers is done before
    // dirty slots are collected.
    poll();
    if (!anyDirty_ && !pendingDeleteAll_ && pendingRemoves_.empty()) return;
    // Returns with the changes still marked, so unsavedChanges() stays true for a session without
    // a file.
    if (!writer_) {
        if (!toldNotSaving_) log_.write(kTag, "not saving: there is no save file this session");
        toldNotSaving_ = true;
        return;
    }
    if (pendingDeleteAll_) outgoing_.eraseAll();
    for (const std::string& key : pendingRemoves_) outgoing_.remove(key);
    pendingRemoves_.clear();
    for (auto& [key, slot] : values_) {
        if (slot.dirty) outgoing_.put(key, slot.value);
        slot.dirty = false;
    }
    anyDirty_ = false;
    pendingDeleteAll_ = false;
    // The earlier timeout says nothing about the new changes, so the destructor may wait the full
    // time for them.
    waitRanOut_ = false;
    writer_->submit(outgoing_);
}

// Waits only for what save() has already submitted; changes made since then are not included.
// False means the time ran out or there is no writer.
bool KeyValueStore::waitForSaves(std::chrono::milliseconds limit) {
    poll();
    if (!writer_) return false;
    waitRanOut_ = !writer_->finish(limit);
    return !waitRanOut_;
}

// Has to be called regularly, as SaveNotice::tick() does each frame, or failed saves are not
// retried from here and merged values stay with the writer.
void KeyValueStore::poll() {
    if (!writer_) return;
    writer_->retryWhenDue();
    // Values a merge with the file kept because the file held more; a larger number set since stays.
    for (auto& [key, value] : writer_->takeAdopted()) {
        auto [it, added] = slotFor(key);
        StoredValue& now = it->second.value;
        // An adopted 9 replaces a 7 here but not a 12. The slot is not marked dirty for it, since
        // the value came from the file.
        if (!added && now.isInt && value.isInt && now.intValue > value.intValue) continue;
        now = value;
    }
}

// Without a writer the observer is dropped, not kept for later.
void KeyValueStore::setSaveObserver(SaveObserver observer) {
    if (writer_) writer_->setObserver(std::move(observer));
}

// Returns copies, so the list stays valid when the store changes afterwards.
std::vector<KeyValueStore::Entry> KeyValueStore::entries() const {
    std::vector<Entry> out;
    out.reserve(values_.size());
    for (const auto& [key, slot] : values_)
        out.push_back({key, slot.value.isInt, slot.value.intValue, slot.value.stringValue});
    return out;
}

// Shows the values in memory, unsaved changes included. The opening brace must be in out before
// the first member, because appendJsonMember() looks for it to leave out the comma; an empty store
// gives {}.
std::string KeyValueStore::dumpJson() const {
    std::string out = "{";
    for (const auto& [key, slot] : values_) appendJsonMember(out, key, slot.value);
    out.push_back('}');
    return out;
}

} // namespace rr
