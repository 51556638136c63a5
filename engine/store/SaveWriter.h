#pragma once
// Writes the store's saves to its file without holding up a frame: on a thread of its own with its
// own SQLite connection, or, where there are no threads (the browser), at once without waiting for
// a lock. A save that cannot go through (the file locked, the disk full, no file yet) is kept, with
// every later change on top, and tried again until it does.

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>

#include "engine/base/Log.h"
#include "engine/store/SaveStatus.h"
#include "engine/store/StoredValue.h"

namespace rr {

class SaveFile;

using SavedValues = std::map<std::string, StoredValue, std::less<>>;

/// The changes of one or more saves, written in one transaction. Its entries stay allocated once
/// made, flagged when they carry a change, so steady saves allocate nothing.
class SaveChanges {
public:
    bool empty() const;
    void put(std::string_view key, const StoredValue& value);
    void remove(std::string_view key);
    void eraseAll();
    /// Takes the other's changes on top of these and leaves it empty.
    void takeFrom(SaveChanges& other);
    /// Puts these changes under the other's (they are older) and leaves these empty.
    void moveUnder(SaveChanges& newer);
    void clear();
    /// The values after these changes.
    void applyTo(SavedValues& values) const;
    /// Makes the key's entry, so a later change of it allocates nothing.
    void reserve(std::string_view key) { entry(key); }
    bool erasesAll() const { return eraseAll_; }
    /// Calls put(key, value) or remove(key) for each change.
    template <class Put, class Remove>
    void forEach(Put&& put, Remove&& remove) const {
        for (const auto& [key, change] : changes_) {
            if (change.put) put(key, change.value);
            if (change.remove) remove(key);
        }
    }

private:
    struct Change {
        StoredValue value;
        bool put = false;
        bool remove = false;
    };
    Change& entry(std::string_view key);
    bool eraseAll_ = false;
    std::map<std::string, Change, std::less<>> changes_;
};

/// What a save is doing: about to commit these values, committed them durably, or failed (the file
/// keeps what it held before).
enum class SavePhase { Writing, Written, Failed };
/// Told of every write to the file, with the values (as a JSON object) it commits for Writing.
/// Called on the writer's thread.
using SaveObserver = std::function<void(SavePhase, std::string_view values)>;

class SaveWriter {
public:
    enum class Mode { Background, Inline };
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    static constexpr Mode kDefaultMode = Mode::Inline;
#else
    static constexpr Mode kDefaultMode = Mode::Background;
#endif
    /// How the file is reached while none is open: opened again for saves, created, or read and
    /// merged with this session's values (it could not be read at the start).
    enum class Reach { Reopen, Create, ReadAndMerge };

    struct Def {
        std::filesystem::path path;
        Log* log = nullptr;
        SaveStatus* status = nullptr;
        Mode mode = kDefaultMode;
        std::unique_ptr<SaveFile> file;  ///< null: reached as `reach` says
        Reach reach = Reach::Reopen;
        SavedValues saved;  ///< what the file holds
        std::optional<SaveStatus::Cause> failing;  ///< why the file could not be used at the start
    };
    explicit SaveWriter(Def def);
    /// Stops at once; call finish() first to write what is left.
    ~SaveWriter();
    SaveWriter(const SaveWriter&) = delete;
    SaveWriter& operator=(const SaveWriter&) = delete;

    /// Takes the changes (leaving them empty); returns at once (Inline: after one try that never
    /// waits for a lock).
    void submit(SaveChanges& changes);
    /// Inline: tries a save that failed again once its retry time has come (50 ms, doubling to 1 s),
    /// without waiting for a lock; call once a frame. Background: the thread retries by itself.
    void retryWhenDue();
    /// Waits at most `limit` for every queued change to be written; true when all were.
    bool finish(std::chrono::milliseconds limit);
    /// True when every queued change is in the file.
    bool allWritten() const;
    /// The value the file holds for the key as far as the writer knows.
    std::optional<StoredValue> saved(std::string_view key) const;
    /// After a merge with a file that held more: the values this session must take over; empty when none.
    SavedValues takeAdopted();
    /// Makes room for the key now, so that saving it later allocates nothing (steady frames).
    void reserve(std::string_view key);

    void setObserver(SaveObserver observer);

private:
    void run();
    /// One try at the queued changes; the lock is held on entry and exit, not while writing.
    void attempt(std::unique_lock<std::mutex>& lock);
    /// Opens, creates or reads and merges the file; false with the reason when it cannot.
    bool reachFile(std::string& why, SaveStatus::Cause& cause, SavedValues& adopted);
    void noteFailure(const std::string& why, SaveStatus::Cause cause);
    void noteSuccess();
    /// How long one try waits for another program's lock: never on the caller's thread.
    int busyWaitMs() const;

    std::filesystem::path path_;
    Log& log_;
    SaveStatus* status_;
    Mode mode_;
    std::unique_ptr<SaveFile> file_;  ///< used only by the try under way
    Reach reach_;

    mutable std::mutex mutex_;
    std::condition_variable wake_, done_;
    SaveChanges queued_;
    SaveChanges inFlight_;  ///< used only by the try under way
    bool busy_ = false;  ///< a try is under way
    bool stop_ = false;
    bool finishing_ = false;
    struct Saved {
        StoredValue value;
        bool present = false;
    };
    /// What the file holds (entries stay once made, flagged present or not).
    std::map<std::string, Saved, std::less<>> saved_;
    SavedValues savedValues() const;
    void setSaved(const SavedValues& values);
    void applySaved(const SaveChanges& changes);
    SavedValues adopted_;
    SaveObserver observer_;
    std::chrono::milliseconds retryIn_{0};
    std::chrono::steady_clock::time_point nextTry_{};
    bool failing_ = false;
    std::optional<SaveStatus::Cause> failingCause_;
    std::thread thread_;
};

} // namespace rr
