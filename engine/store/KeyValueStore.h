#pragma once
// The player's saved data: named integers and strings, kept in memory and saved to an SQLite file.
// Reads and writes touch only memory; save() commits the changes to disk in one transaction.

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Log.h"
#include "engine/store/SaveStatus.h"
#include "engine/store/SaveWriter.h"
#include "engine/store/StoredValue.h"

namespace rr {

class SaveFile;
struct SavedRow;

class KeyValueStore {
public:
    /// Opens (or creates) the save file, creating its directory if missing. Never fails: a damaged
    /// file is moved aside and a fresh store starts. A good file that is busy, read-only or on a full
    /// disk is never moved or replaced: the store plays from what could be read, in memory, says so
    /// once, and (when the file itself can take writes again) saves to it once it can. The log must
    /// outlive the store.
    /// Saves are written by `mode`: a writer thread, or (the browser) at once without waiting on a lock.
    static std::unique_ptr<KeyValueStore> open(const std::filesystem::path& file, Log& log,
                                               SaveWriter::Mode mode = SaveWriter::kDefaultMode);

    /// Saves, waiting at most 1.5 s for the save to go through (a clean exit saves); only 0.1 s when
    /// the last waitForSaves ran out and nothing was saved since, so an exit waits at most about 1.6 s.
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    /// The stored integer; 0 when the key is absent or holds a string.
    int getInt(std::string_view key) const { return getInt(key, 0); }
    /// The stored integer, mended to its read range; the fallback when the key is absent or holds a
    /// string. A string that is a whole decimal number is read as that number (logged once).
    int getInt(std::string_view key, int fallback) const;
    /// The stored string; empty when the key is absent or holds an integer.
    std::string getString(std::string_view key) const;
    bool hasKey(std::string_view key) const;

    /// Stores an integer; it replaces a string held under the same key.
    void setInt(std::string_view key, int value);
    /// Adds to the integer getInt reads, saturating at the limits of int.
    void addInt(std::string_view key, int delta);

    /// What a read gives for a saved integer outside [lo, hi]: the nearest limit, or the fallback
    /// as if the key were absent. Each key out of its range is logged once a session.
    enum class OutOfRange { Clamp, Absent };
    /// The range of values the reader of this key can play with; reads outside it are mended.
    void setReadRange(std::string_view key, int lo, int hi, OutOfRange outside);
    /// Stores a string; it replaces an integer held under the same key.
    void setString(std::string_view key, std::string_view value);

    /// Commits every change since the last save durably, all or none, without waiting: the writer
    /// takes them, and a save that cannot go through is tried again, with later changes on top,
    /// until it does.
    void save();
    /// Waits at most `limit` for every save made so far to be in the file; true when all are (exit, tests).
    bool waitForSaves(std::chrono::milliseconds limit);
    /// Takes in what the writer learnt (values kept from a file that could be read again); save()
    /// does it too. Call once a frame.
    void poll();
    using SavePhase = rr::SavePhase;
    using SaveObserver = rr::SaveObserver;
    /// Called around every write to the file, on the writer's thread (crash tests trace what was made durable).
    void setSaveObserver(SaveObserver observer);
    /// Whether progress is being kept; a host may report its own storage's troubles here too.
    SaveStatus& status() { return status_; }

    /// The integer the save file holds for the key as far as this session knows (read at open or
    /// written by a save); 0 when it holds none.
    int savedInt(std::string_view key) const;
    /// True when some change has not reached the file.
    bool unsavedChanges() const;

    /// Removes the key; the file loses it at the next save.
    void remove(std::string_view key);
    /// Removes every key; the file loses them at the next save.
    void deleteAll();

    struct Entry {
        std::string key;
        bool isInt;
        int intValue;
        std::string stringValue;
    };
    /// Every key with its value, sorted by key.
    std::vector<Entry> entries() const;
    /// Every key as one JSON object with sorted keys: {"Gem":70,"Name":"abc"}.
    std::string dumpJson() const;

    /// Where an unreadable save file was moved; empty when none was.
    const std::filesystem::path& movedAsidePath() const { return movedAside_; }

private:
    struct Slot {
        StoredValue value;
        bool dirty = false;
        mutable bool toldText = false;
    };
    struct Range {
        int lo, hi;
        OutOfRange outside;
        mutable bool told = false;
    };
    using Map = std::map<std::string, Slot, std::less<>>;

    KeyValueStore(std::filesystem::path file, Log& log, SaveWriter::Mode mode);
    void attach();
    void startWriter(std::unique_ptr<SaveFile> file, SaveWriter::Reach reach, const std::vector<SavedRow>& rows,
                     std::optional<SaveStatus::Cause> failing = std::nullopt);
    void loadRows(const std::vector<SavedRow>& rows);
    /// The slot of the key, added when absent; the flag tells whether it was added.
    std::pair<Map::iterator, bool> slotFor(std::string_view key);
    void markDirty(Slot& slot);

    std::filesystem::path path_;
    Log& log_;
    SaveWriter::Mode mode_;
    SaveStatus status_;
    std::unique_ptr<SaveWriter> writer_;
    SaveChanges outgoing_;  ///< kept between saves, so steady saves allocate nothing
    Map values_;
    bool anyDirty_ = false;
    bool pendingDeleteAll_ = false;
    std::set<std::string, std::less<>> pendingRemoves_;
    bool toldNotSaving_ = false;
    bool waitRanOut_ = false;  ///< the last waitForSaves ran out and nothing was saved since
    std::filesystem::path movedAside_;
    std::map<std::string, Range, std::less<>> ranges_;
};

} // namespace rr
