#pragma once
// The SQLite file behind the key-value store: checking it on open, reading its rows, writing changes.
// One table, kv(key TEXT PRIMARY KEY, type TEXT, int_value INTEGER, text_value TEXT), in WAL mode with
// synchronous=FULL, so a committed save survives a kill or power loss and a torn one never shows.
// Its PRAGMA user_version is 1 for this shape; a file with a larger one is still read and written.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Log.h"
#include "engine/store/StoredValue.h"

struct sqlite3;
struct sqlite3_stmt;

namespace rr {

struct SavedRow {
    std::string key;
    StoredValue value;
};

class SaveFile {
public:
    struct Opened {
        /// Set when the file can take saves.
        std::unique_ptr<SaveFile> file;
        /// True when the rows were read.
        bool readable = false;
        /// True when the file is not a usable save: SQLite says it is not a database or is corrupt,
        /// it failed the integrity check, or its table has the wrong shape. Only such a file is moved aside.
        bool damaged = false;
        /// The rows were read, but the file cannot take saves because it or its folder is read-only.
        bool readOnly = false;
        /// The rows were read from the main file alone and match the whole save, so a later save
        /// may write to it (the disk was full or a companion file could not be made).
        bool canRetrySaves = false;
        /// Why the file is damaged or unreadable, or why a readable file cannot take saves.
        std::string why;
        std::vector<SavedRow> rows;
    };

    /// Opens an existing file, checks it and reads its rows; rows of an unexpected type are skipped
    /// with a log line. A file that cannot be opened as usual (busy, read-only, full disk) is read
    /// without writing anything where that is safe. A file that is not read is closed again unchanged.
    /// Another program's lock is waited for at most `busyWaitMs` milliseconds.
    static Opened openExisting(const std::filesystem::path& path, Log& log, int busyWaitMs = 2000);
    /// The rows that can still be read from a file, damaged or not, without writing to it: reading
    /// stops at the first damaged page, and rows of an unexpected type are left out. Empty when none can.
    static std::vector<SavedRow> readWhatRemains(const std::filesystem::path& path);
    /// Opens an existing good file only to take saves (after a session that could not write to it).
    static std::unique_ptr<SaveFile> openForSaving(const std::filesystem::path& path, std::string& why);
    /// Creates a new, empty save file. Null with the reason in `why` when it cannot be created.
    static std::unique_ptr<SaveFile> create(const std::filesystem::path& path, std::string& why);

    ~SaveFile();
    SaveFile(const SaveFile&) = delete;
    SaveFile& operator=(const SaveFile&) = delete;

    /// A write transaction: begin, then eraseAll and put as needed, then commit (or rollback on failure).
    bool begin();
    bool eraseAll();
    bool erase(std::string_view key);
    bool put(std::string_view key, const StoredValue& value);
    bool commit();
    void rollback();
    /// SQLite's message for the last failed step.
    const std::string& error() const { return error_; }
    /// True when the last failed step found the file locked by another program.
    bool failedBusy() const;
    /// True when the last failed step found the disk full.
    bool failedFull() const;
    /// True when the last failed step found the file or its folder read-only.
    bool failedReadOnly() const;
    /// How long a step waits for another program's lock, in milliseconds (default 2000).
    void setBusyWait(int ms);

private:
    explicit SaveFile(sqlite3* db) : db_(db) {}
    static std::unique_ptr<SaveFile> openAndSetUp(const std::filesystem::path& path, int flags, std::string& why);
    /// WAL journal, synchronous=FULL, the table and the prepared statements.
    bool setUp(std::string& why);
    bool run(sqlite3_stmt* statement);

    sqlite3* db_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    sqlite3_stmt* eraseAll_ = nullptr;
    sqlite3_stmt* erase_ = nullptr;
    sqlite3_stmt* put_ = nullptr;
    sqlite3_stmt* stamp_ = nullptr;
    bool stampVersion_ = false;
    std::string error_;
    int errorCode_ = 0;
};

} // namespace rr
