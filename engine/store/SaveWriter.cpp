/*
 * Collects key and value changes in memory and commits them to the save file in one transaction
 * per try. Submitted changes join queued_; attempt moves them to inFlight_, lets go of the mutex
 * while it writes, then folds them into saved_ on success or puts them back beneath whatever was
 * queued meanwhile. In Background mode a thread drives the tries; in Inline mode the callers of
 * submit, retryWhenDue and finish run them. With no file open, a try first has to reach one, which
 * may mean merging its values with this session's. Failures lengthen the retry delay and are
 * reported to the status; a success undoes both.
 */
#include "engine/store/SaveWriter.h"

#include <algorithm>
#include <utility>

#include "engine/store/JsonText.h"
#include "engine/store/SaveFile.h"

namespace rr {

namespace {

constexpr std::string_view kTag = "STORE";
// The writer's own tries wait this long for another program's lock (the browser's never wait).
constexpr int kBackgroundBusyWaitMs = 100;
constexpr std::chrono::milliseconds kFirstRetry{50};
constexpr std::chrono::milliseconds kLongestRetry{1000};

// Only the field that isInt selects is compared, since the other may hold leftovers that mean
// nothing.
bool sameValue(const StoredValue& a, const StoredValue& b) {
    return a.isInt == b.isInt && (a.isInt ? a.intValue == b.intValue : a.stringValue == b.stringValue);
}

} // namespace

// Entries outlive their changes, so the map's size says nothing; an entry with both flags off
// counts as no change.
bool SaveChanges::empty() const {
    if (eraseAll_) return false;
    for (const auto& entry : changes_)
        if (entry.second.put || entry.second.remove) return false;
    return true;
}

// The lookup works on the view itself; a std::string is built only for a key not seen before.
SaveChanges::Change& SaveChanges::entry(std::string_view key) {
    auto it = changes_.find(key);
    if (it == changes_.end()) it = changes_.emplace(std::string(key), Change{}).first;
    return it->second;
}

void SaveChanges::put(std::string_view key, const StoredValue& value) {
    Change& c = entry(key);
    // Copied field by field so that the text reuses the buffer the entry already has. Put and
    // remove exclude each other, and the later call wins.
    c.value.isInt = value.isInt;
    c.value.intValue = value.intValue;
    c.value.stringValue.assign(value.stringValue);
    c.put = true;
    c.remove = false;
}

void SaveChanges::remove(std::string_view key) {
    Change& c = entry(key);
    c.put = false;
    c.remove = true;
}

void SaveChanges::eraseAll() {
    // Changes made before the erasure are dropped, so whatever is flagged afterwards is newer than
    // it. Applying a set therefore means erasing first, then the single changes.
    clear();
    eraseAll_ = true;
}

void SaveChanges::clear() {
    eraseAll_ = false;
    for (auto& entry : changes_) entry.second.put = entry.second.remove = false;
}

void SaveChanges::takeFrom(SaveChanges& other) {
    if (other.eraseAll_) eraseAll();
    other.forEach([&](const std::string& key, const StoredValue& value) { put(key, value); },
                  [&](const std::string& key) { remove(key); });
    other.clear();
}

void SaveChanges::moveUnder(SaveChanges& newer) {
    // If the newer set erases everything, nothing older can matter and it is simply dropped.
    // Otherwise an older change fills in only where the newer set has none: with an older 3 and a
    // newer 5 for one key, 5 stays.
    if (!newer.eraseAll_) {
        newer.eraseAll_ = eraseAll_;
        forEach(
            [&](const std::string& key, const StoredValue& value) {
                Change& c = newer.entry(key);
                if (!c.put && !c.remove) newer.put(key, value);
            },
            [&](const std::string& key) {
                Change& c = newer.entry(key);
                if (!c.put && !c.remove) c.remove = true;
            });
    }
    clear();
}

void SaveChanges::applyTo(SavedValues& values) const {
    if (eraseAll_) values.clear();
    forEach(
        [&](const std::string& key, const StoredValue& value) {
            auto it = values.find(key);
            if (it == values.end()) {
                values.emplace(key, value);
            } else {
                it->second.isInt = value.isInt;
                it->second.intValue = value.intValue;
                it->second.stringValue.assign(value.stringValue);
            }
        },
        [&](const std::string& key) { values.erase(key); });
}

SaveWriter::SaveWriter(Def def)
    : path_(std::move(def.path)), log_(*def.log), status_(def.status), mode_(def.mode), file_(std::move(def.file)),
      reach_(def.reach), failing_(def.failing.has_value()), failingCause_(def.failing) {
    if (status_ && failingCause_) status_->report(*failingCause_, true);
    // No lock is needed here, as the thread does not exist yet. It is started last because run
    // uses the members set up before it.
    setSaved(def.saved);
    if (file_) file_->setBusyWait(busyWaitMs());
    if (mode_ == Mode::Background) thread_ = std::thread([this] { run(); });
}

SaveWriter::~SaveWriter() {
    {
        const std::lock_guard<std::mutex> hold(mutex_);
        // Set under the mutex so that run cannot miss it between testing stop_ and going to sleep.
        // The join then waits for a try under way, while changes still queued are given up.
        stop_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void SaveWriter::setObserver(SaveObserver observer) {
    const std::lock_guard<std::mutex> hold(mutex_);
    observer_ = std::move(observer);
}

void SaveWriter::submit(SaveChanges& changes) {
    std::unique_lock<std::mutex> lock(mutex_);
    queued_.takeFrom(changes);
    if (mode_ == Mode::Inline) {
        // The observer is called without the mutex and may submit changes itself; they then stay
        // queued for a later try instead of starting one inside another.
        if (!busy_) attempt(lock);
        return;
    }
    lock.unlock();
    wake_.notify_one();
}

int SaveWriter::busyWaitMs() const { return mode_ == Mode::Inline ? 0 : kBackgroundBusyWaitMs; }

void SaveWriter::retryWhenDue() {
    if (mode_ != Mode::Inline) return;
    std::unique_lock<std::mutex> lock(mutex_);
    if (!busy_ && !queued_.empty() && std::chrono::steady_clock::now() >= nextTry_) attempt(lock);
}

bool SaveWriter::finish(std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    std::unique_lock<std::mutex> lock(mutex_);
    // An empty queue is not enough: a try under way has already taken its changes out, and may yet
    // put them back.
    const auto settled = [&] { return queued_.empty() && !busy_; };
    if (mode_ == Mode::Inline) {
        while (!settled() && std::chrono::steady_clock::now() < deadline) {
            attempt(lock);
            // Serves as the pause between tries, 50 ms, with the mutex released meanwhile.
            if (!settled()) done_.wait_for(lock, kFirstRetry);
        }
        return settled();
    }
    // Makes run use the shortest retry delay and cut short a longer wait already begun, so that
    // several tries fit within the limit.
    finishing_ = true;
    wake_.notify_one();
    const bool all = done_.wait_until(lock, deadline, settled);
    finishing_ = false;
    return all;
}

bool SaveWriter::allWritten() const {
    const std::lock_guard<std::mutex> hold(mutex_);
    return queued_.empty() && !busy_;
}

std::optional<StoredValue> SaveWriter::saved(std::string_view key) const {
    const std::lock_guard<std::mutex> hold(mutex_);
    const auto it = saved_.find(key);
    if (it == saved_.end() || !it->second.present) return std::nullopt;
    return it->second.value;
}

void SaveWriter::reserve(std::string_view key) {
    const std::lock_guard<std::mutex> hold(mutex_);
    queued_.reserve(key);
    inFlight_.reserve(key);
    if (saved_.find(key) == saved_.end()) saved_.emplace(std::string(key), Saved{});
}

SavedValues SaveWriter::savedValues() const {
    SavedValues out;
    for (const auto& [key, saved] : saved_)
        if (saved.present) out.emplace(key, saved.value);
    return out;
}

void SaveWriter::setSaved(const SavedValues& values) {
    // Keys missing from the new values keep their entries but no longer count as present.
    for (auto& entry : saved_) entry.second.present = false;
    for (const auto& [key, value] : values) saved_.insert_or_assign(key, Saved{value, true});
}

void SaveWriter::applySaved(const SaveChanges& changes) {
    if (changes.erasesAll())
        for (auto& entry : saved_) entry.second.present = false;
    changes.forEach(
        [&](const std::string& key, const StoredValue& value) {
            auto it = saved_.find(key);
            if (it == saved_.end()) it = saved_.emplace(key, Saved{}).first;
            it->second.value.isInt = value.isInt;
            it->second.value.intValue = value.intValue;
            it->second.value.stringValue.assign(value.stringValue);
            it->second.present = true;
        },
        [&](const std::string& key) {
            if (auto it = saved_.find(key); it != saved_.end()) it->second.present = false;
        });
}

SavedValues SaveWriter::takeAdopted() {
    const std::lock_guard<std::mutex> hold(mutex_);
    // Hands the values over and leaves none behind, so each merge's values are taken once.
    return std::exchange(adopted_, {});
}

void SaveWriter::run() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!stop_) {
        if (queued_.empty()) {
            wake_.wait(lock);
            continue;
        }
        attempt(lock);
        if (queued_.empty() || stop_) continue;
        // A failed try waits before the next; a finish asks for quick ones.
        const auto delay = finishing_ ? kFirstRetry : retryIn_;
        // A submit during this wait does not end it; the new changes go along with the next try. A
        // finish ends a wait of, say, 800 ms, but not one of 50 ms, or the loop would retry
        // without pause while finishing_ is set.
        wake_.wait_for(lock, delay, [&] { return stop_ || (finishing_ && delay > kFirstRetry); });
    }
}

void SaveWriter::attempt(std::unique_lock<std::mutex>& lock) {
    // inFlight_ is empty here, because the previous try either cleared it or moved it back to the
    // queue.
    inFlight_.takeFrom(queued_);
    // Copied under the mutex, so setObserver can replace the original while this try calls its
    // copy.
    SaveObserver observer = observer_;
    busy_ = true;
    lock.unlock();

    std::string why;
    SaveStatus::Cause cause = SaveStatus::Cause::Unreadable;
    SavedValues adopted;
    bool ok = file_ || reachFile(why, cause, adopted);
    if (ok) {
        if (observer) {
            // The observer gets the complete contents the file will have after the commit, not
            // just the changes.
            SavedValues after = savedValues();
            inFlight_.applyTo(after);
            std::string json = "{";
            for (const auto& [key, value] : after) appendJsonMember(json, key, value);
            json.push_back('}');
            observer(SavePhase::Writing, json);
        }
        ok = file_->begin();
        if (ok && inFlight_.erasesAll()) ok = file_->eraseAll();
        // After the first failure ok stays false, so the remaining changes are skipped and nothing
        // is committed.
        inFlight_.forEach([&](const std::string& key, const StoredValue& value) { ok = ok && file_->put(key, value); },
                          [&](const std::string& key) { ok = ok && file_->erase(key); });
        if (ok) ok = file_->commit();
        if (!ok) {
            file_->rollback();
            why = file_->error();
            cause = file_->failedBusy()       ? SaveStatus::Cause::Locked
                    : file_->failedFull()     ? SaveStatus::Cause::DiskFull
                    : file_->failedReadOnly() ? SaveStatus::Cause::ReadOnly
                                              : SaveStatus::Cause::Unreadable;
        }
        if (observer) observer(ok ? SavePhase::Written : SavePhase::Failed, {});
    }

    lock.lock();
    busy_ = false;
    // Done even when the try failed: a merge happens once, so its values would otherwise be lost
    // to the session.
    for (auto& [key, value] : adopted) adopted_.insert_or_assign(key, value);
    if (ok) {
        applySaved(inFlight_);
        inFlight_.clear();
        noteSuccess();
    } else {
        // Changes submitted while this try ran are newer and must win over the ones it could not
        // write.
        inFlight_.moveUnder(queued_);
        noteFailure(why, cause);
    }
    done_.notify_all();
}

// Runs within attempt, without the mutex. On failure why and cause tell the reason, and a later
// try calls it again as long as file_ is null.
bool SaveWriter::reachFile(std::string& why, SaveStatus::Cause& cause, SavedValues& adopted) {
    if (reach_ != Reach::ReadAndMerge) {
        file_ = reach_ == Reach::Create ? SaveFile::create(path_, why) : SaveFile::openForSaving(path_, why);
        if (!file_) {
            cause = why.find("full") != std::string::npos ? SaveStatus::Cause::DiskFull : SaveStatus::Cause::ReadOnly;
            return false;
        }
        file_->setBusyWait(busyWaitMs());
        return true;
    }
    SaveFile::Opened opened = SaveFile::openExisting(path_, log_, busyWaitMs());
    if (!opened.readable) {
        why = opened.why;
        cause = opened.damaged ? SaveStatus::Cause::Unreadable : SaveStatus::Cause::Locked;
        return false;
    }
    // This session started without the file: its values are merged with the file's, each key
    // keeping the larger number, or the file's text, so the file never loses progress to a session
    // that started from nothing.
    SavedValues session = savedValues();
    // The changes of this try are not in saved_ yet, so they are added to get the session's real
    // values.
    inFlight_.applyTo(session);
    SavedValues file;
    for (SavedRow& row : opened.rows) file.insert_or_assign(std::move(row.key), std::move(row.value));
    SavedValues merged = file;
    for (const auto& [key, value] : session) {
        auto it = merged.find(key);
        if (it == merged.end())
            merged.emplace(key, value);
        else if (it->second.isInt && value.isInt)
            it->second.intValue = std::max(it->second.intValue, value.intValue);
    }
    inFlight_.clear();
    // Each merged value goes only to the side that lacks it. File 7 and session 5 give 7, which is
    // adopted but not written; file 5 and session 9 give 9, which is written but not adopted.
    for (const auto& [key, value] : merged) {
        const auto inFile = file.find(key);
        if (inFile == file.end() || !sameValue(inFile->second, value)) inFlight_.put(key, value);
        const auto inSession = session.find(key);
        if (inSession == session.end() || !sameValue(inSession->second, value)) adopted.emplace(key, value);
    }
    log_.write(kTag, "save file " + path_.string() + " can be read again; merged this session's " +
                         std::to_string(session.size()) + " values with its " + std::to_string(file.size()) +
                         ", keeping the larger progress of each");
    {
        const std::lock_guard<std::mutex> hold(mutex_);
        // Records what the file holds before the merged changes are written; attempt adds those
        // after the commit. The mutex is taken because saved may be called from another thread.
        setSaved(file);
    }
    // Set before the file is checked, so that a failure from here on leads to a plain reopening
    // and not to a second merge.
    reach_ = Reach::Reopen;
    file_ = std::move(opened.file);
    if (!file_) {
        why = opened.why;
        cause = opened.readOnly ? SaveStatus::Cause::ReadOnly : SaveStatus::Cause::DiskFull;
        return false;
    }
    file_->setBusyWait(busyWaitMs());
    return true;
}

void SaveWriter::noteFailure(const std::string& why, SaveStatus::Cause cause) {
    // Only the first failure in a row is logged, and none if the writer started out failing.
    if (!failing_)
        log_.write(kTag, "save to " + path_.string() + " failed (" + why + "); the changes are kept and tried again");
    failing_ = true;
    if (status_) {
        // The old cause is withdrawn when the reason changes, so the writer has one cause reported
        // at a time.
        if (failingCause_ && *failingCause_ != cause) status_->report(*failingCause_, false);
        status_->report(cause, true);
    }
    failingCause_ = cause;
    // Starting from 0 the delays run 50, 100, 200, 400, 800 and then 1000 ms, where they stay
    // until a success resets them.
    retryIn_ = std::min(kLongestRetry, std::max(kFirstRetry, retryIn_ * 2));
    nextTry_ = std::chrono::steady_clock::now() + retryIn_;
}

void SaveWriter::noteSuccess() {
    if (failing_) log_.write(kTag, "saving to " + path_.string() + " works again");
    // This also ends a cause that was handed to the constructor.
    if (status_ && failingCause_) status_->report(*failingCause_, false);
    failing_ = false;
    failingCause_.reset();
    retryIn_ = std::chrono::milliseconds{0};
}

} // namespace rr
