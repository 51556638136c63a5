#include "engine/store/SaveFile.h"

#include <climits>
#include <sqlite3.h>
#include <unistd.h>

namespace rr {

namespace {

// How long a file another program has locked is waited for before the game plays without it.
constexpr int kBusyTimeoutMs = 2000;
constexpr std::string_view kIntType = "int";
constexpr std::string_view kStringType = "string";
// The shape of the save this game writes; a file with a larger number is read as long as its kv table fits.
constexpr const char* kStampVersion = "PRAGMA user_version = 1";

// The columns checkTable expects, in table order. They must match the CREATE TABLE in setUp, or
// files written here would be refused as damaged at the next open.
struct ColumnShape {
    std::string_view name;
    std::string_view type;
    bool primaryKey;
};
constexpr ColumnShape kColumns[] = {
    {"key", "TEXT", true},
    {"type", "TEXT", false},
    {"int_value", "INTEGER", false},
    {"text_value", "TEXT", false},
};

// Finalizes on every way out of a scope, and finalizing null does nothing. The helpers' statements
// are therefore gone before openExisting closes the connection, which SQLite would refuse while
// one is left.
struct Statement {
    sqlite3_stmt* s = nullptr;
    ~Statement() { sqlite3_finalize(s); }
};

// The view points into SQLite's own memory and dies at the next step or finalize, so callers copy
// what they keep. A NULL column gives an empty view.
std::string_view columnText(sqlite3_stmt* s, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
    if (!text) return {};
    return {text, static_cast<std::size_t>(sqlite3_column_bytes(s, column))};
}

/// Why a step failed, and whether that shows the file is not a usable save.
struct Failure {
    std::string why;
    // False unless damage is shown, so an unclear error never marks a good file as damaged.
    bool damaged = false;
};

// Extended codes keep the primary code in their low 8 bits: SQLITE_CORRUPT_INDEX is 779, and 779 &
// 0xff is 11, SQLITE_CORRUPT.
bool damageCode(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Must run before any other call on the connection, since SQLite keeps only the latest error. It
// returns false so that callers can fail in one statement.
bool sqliteFailed(sqlite3* db, Failure& f) {
    f.why = sqlite3_errmsg(db);
    f.damaged = damageCode(sqlite3_extended_errcode(db));
    return false;
}

// For faults found by the checks here, where SQLite itself reported no error; these count as
// damage.
bool contentFailed(std::string why, Failure& f) {
    f.why = std::move(why);
    f.damaged = true;
    return false;
}

bool prepare(sqlite3* db, const char* sql, sqlite3_stmt** out, Failure& f) {
    if (sqlite3_prepare_v2(db, sql, -1, out, nullptr) == SQLITE_OK) return true;
    return sqliteFailed(db, f);
}

// For setUp, which needs only the reason: the damaged flag is dropped.
bool prepare(sqlite3* db, const char* sql, sqlite3_stmt** out, std::string& why) {
    Failure f;
    if (prepare(db, sql, out, f)) return true;
    why = f.why;
    return false;
}

/// Runs a statement that returns no rows we need.
bool exec(sqlite3* db, const char* sql, std::string& why) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    why = message ? message : sqlite3_errmsg(db);
    // The message is allocated by SQLite and must go back through sqlite3_free, which accepts
    // null.
    sqlite3_free(message);
    return false;
}

/// The first text column of the first row of a query; false when the query fails.
bool queryText(sqlite3* db, const char* sql, std::string& result, Failure& f) {
    Statement q;
    if (!prepare(db, sql, &q.s, f)) return false;
    const int rc = sqlite3_step(q.s);
    // No row is a success with an empty result; checkTable relies on this to tell a missing kv
    // table from a failed query.
    if (rc == SQLITE_DONE) {
        result.clear();
        return true;
    }
    if (rc != SQLITE_ROW) return sqliteFailed(db, f);
    result = std::string(columnText(q.s, 0));
    return true;
}

bool queryText(sqlite3* db, const char* sql, std::string& result, std::string& why) {
    Failure f;
    if (queryText(db, sql, result, f)) return true;
    why = f.why;
    return false;
}

/// False unless the kv table has the expected shape; `empty` is set when the database holds nothing yet.
bool checkTable(sqlite3* db, bool& empty, Failure& f) {
    std::string count;
    if (!queryText(db, "SELECT count(*) FROM sqlite_master", count, f)) return false;
    empty = count == "0";
    if (empty) return true;
    std::string kind;
    if (!queryText(db, "SELECT type FROM sqlite_master WHERE name = 'kv'", kind, f)) return false;
    std::string extra;
    if (!queryText(db,
                   "SELECT type || ' ' || name FROM sqlite_master WHERE NOT (type = 'table' AND name = 'kv') "
                   "AND NOT (type = 'index' AND name = 'sqlite_autoindex_kv_1') LIMIT 1",
                   extra, f))
        return false;
    if (!extra.empty()) return contentFailed("it holds a " + extra + ", which a save never has", f);
    if (kind != "table") return contentFailed(kind.empty() ? "it has no kv table" : "its kv is a " + kind + ", not a table", f);
    Statement info;
    if (!prepare(db, "PRAGMA table_info(kv)", &info.s, f)) return false;
    std::size_t n = 0;
    int rc;
    while ((rc = sqlite3_step(info.s)) == SQLITE_ROW) {
        const bool primaryKey = sqlite3_column_int(info.s, 5) != 0;
        // A later version may add columns after the four; the save stays readable and writable when
        // each can be left out of a row.
        if (n >= std::size(kColumns)) {
            const bool canBeLeftOut = sqlite3_column_int(info.s, 3) == 0 || sqlite3_column_type(info.s, 4) != SQLITE_NULL;
            if (primaryKey || !canBeLeftOut) return contentFailed("its kv table has unexpected columns", f);
            ++n;
            continue;
        }
        if (columnText(info.s, 1) != kColumns[n].name ||
            columnText(info.s, 2) != kColumns[n].type || primaryKey != kColumns[n].primaryKey)
            return contentFailed("its kv table has unexpected columns", f);
        ++n;
    }
    if (rc != SQLITE_DONE) return sqliteFailed(db, f);
    if (n < std::size(kColumns)) return contentFailed("its kv table has unexpected columns", f);
    return true;
}

/// Turns one row into a value; false with the reason when its type is unexpected.
bool readRow(sqlite3_stmt* s, SavedRow& row, std::string& problem) {
    if (sqlite3_column_type(s, 0) != SQLITE_TEXT) {
        problem = "a key that is not text";
        return false;
    }
    row.key = std::string(columnText(s, 0));
    const std::string_view type = sqlite3_column_type(s, 1) == SQLITE_TEXT ? columnText(s, 1) : "";
    if (type == kIntType) {
        if (sqlite3_column_type(s, 2) != SQLITE_INTEGER) {
            problem = "an int without an integer value";
            return false;
        }
        // Read as 64 bits and checked before narrowing: 3000000000 is refused here, where a plain
        // cast would give -1294967296.
        const sqlite3_int64 v = sqlite3_column_int64(s, 2);
        if (v < INT_MIN || v > INT_MAX) {
            problem = "an int out of range (" + std::to_string(v) + ")";
            return false;
        }
        row.value = {true, static_cast<int>(v), {}};
        return true;
    }
    if (type == kStringType) {
        if (sqlite3_column_type(s, 3) != SQLITE_TEXT) {
            problem = "a string without a text value";
            return false;
        }
        row.value = {false, 0, std::string(columnText(s, 3))};
        return true;
    }
    problem = "an unknown type";
    return false;
}

// A row that readRow refuses costs only that key and a log line. A failing step fails the whole
// read and may leave rows already added, which openExisting clears.
bool readRows(sqlite3* db, std::vector<SavedRow>& rows, Log& log, Failure& f) {
    Statement q;
    if (!prepare(db, "SELECT key, type, int_value, text_value FROM kv ORDER BY key", &q.s, f)) return false;
    int rc;
    while ((rc = sqlite3_step(q.s)) == SQLITE_ROW) {
        SavedRow row;
        std::string problem;
        if (readRow(q.s, row, problem)) {
            rows.push_back(std::move(row));
        } else {
            const std::string key = sqlite3_column_type(q.s, 0) == SQLITE_TEXT ? std::string(columnText(q.s, 0)) : "?";
            log.write("STORE", "skipped saved key \"" + key + "\": it holds " + problem);
        }
    }
    if (rc != SQLITE_DONE) return sqliteFailed(db, f);
    return true;
}

/// Checks an open database and reads its rows; false when that fails, with whether the file is damaged.
bool checkAndRead(sqlite3* db, std::vector<SavedRow>& rows, Log& log, Failure& f) {
    std::string check;
    // The limit of 1 stops the check at its first problem; a sound database answers with the
    // single row "ok".
    if (!queryText(db, "PRAGMA quick_check(1)", check, f)) return false;
    if (check != "ok") return contentFailed("it failed the integrity check: " + check, f);
    bool empty = false;
    // An empty database has no kv table, so selecting from it would fail; it is a good save with
    // no rows.
    return checkTable(db, empty, f) && (empty || readRows(db, rows, log, f));
}

/// Opens a connection; on failure closes it and fills the failure.
sqlite3* openConnection(const std::string& name, int flags, Failure& f, int busyWaitMs = kBusyTimeoutMs) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(name.c_str(), &db, flags, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(db, busyWaitMs);
        return db;
    }
    if (db) sqliteFailed(db, f);
    else f.why = "out of memory";
    sqlite3_close(db);
    return nullptr;
}

/// A file: URI for the path, with the characters URIs give a meaning escaped.
std::string fileUri(const std::filesystem::path& path, const char* query) {
    std::string out = "file:";
    // Bytes are taken as unsigned so that those from 0x80 up index kHex correctly. A '?' (0x3F)
    // becomes "%3F"; left as it is, it would end the path and start the query.
    for (const unsigned char c : std::filesystem::absolute(path).string()) {
        if (c == '%' || c == '?' || c == '#' || c < 0x20 || c >= 0x7f) {
            static constexpr char kHex[] = "0123456789ABCDEF";
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "?" + query;
}

/// The absolute path: a name like "file:x" is then never taken for a URI.
std::string plainPath(const std::filesystem::path& path) { return std::filesystem::absolute(path).string(); }

bool busyCode(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

bool writable(const std::filesystem::path& p) { return ::access(p.c_str(), W_OK) == 0; }

/// The write-ahead log beside the file holds nothing: the main file alone is the whole save.
bool walIsEmpty(const std::filesystem::path& path) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path.string() + "-wal", ec);
    // A size that cannot be read, as when there is no -wal file, counts as empty.
    return ec || size == 0;
}

} // namespace

SaveFile::Opened SaveFile::openExisting(const std::filesystem::path& path, Log& log, int busyWaitMs) {
    Opened result;
    std::error_code walError;
    const auto walBytes = std::filesystem::file_size(path.string() + "-wal", walError);
    Failure f;
    sqlite3* db = openConnection(plainPath(path), SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW, f, busyWaitMs);
    int failedCode = SQLITE_OK;
    if (db) {
        // Closing must not fold a -wal file into a file we are about to move aside.
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        if (checkAndRead(db, result.rows, log, f)) {
            result.readable = true;
            if (!walError && walBytes > 0)
                log.write("STORE", "save file " + path.string() + " had a write-ahead log of " + std::to_string(walBytes) +
                                       " bytes beside it; the saves committed in it were read as part of the save");
            sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
            if (sqlite3_db_readonly(db, "main") == 1) {
                result.readOnly = true;
                result.why = "it is read-only";
                sqlite3_close(db);
                return result;
            }
            std::unique_ptr<SaveFile> file(new SaveFile(db));
            if (file->setUp(result.why))
                result.file = std::move(file);
            else
                result.canRetrySaves = true;
            return result;
        }
        failedCode = sqlite3_extended_errcode(db);
        result.rows.clear();
        sqlite3_close(db);
    }
    result.why = f.why;
    if (f.damaged) {
        result.damaged = true;
        return result;
    }
    // Busy with another program: what it holds may be half written, so nothing is read.
    if (busyCode(failedCode)) return result;
    // A read-only folder or a full disk cannot take the -shm and -wal files a usual open makes. When
    // the write-ahead log holds nothing, the main file is the whole save: read it as it is.
    if (!walIsEmpty(path)) {
        result.why += "; its write-ahead log cannot be read";
        return result;
    }
    Failure again;
    sqlite3* still = openConnection(fileUri(path, "immutable=1"), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, again);
    if (!still) return result;
    if (!checkAndRead(still, result.rows, log, again)) {
        result.rows.clear();
        sqlite3_close(still);
        if (again.damaged) {
            result.damaged = true;
            result.why = again.why;
        }
        return result;
    }
    sqlite3_close(still);
    result.readable = true;
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    result.readOnly = !writable(path) || !writable(folder);
    result.canRetrySaves = !result.readOnly;
    return result;
}

std::vector<SavedRow> SaveFile::readWhatRemains(const std::filesystem::path& path) {
    std::vector<SavedRow> rows;
    Failure f;
    sqlite3* db = openConnection(fileUri(path, "mode=ro"), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOFOLLOW, f, 0);
    if (!db) return rows;
    Statement q;
    if (prepare(db, "SELECT key, type, int_value, text_value FROM kv", &q.s, f)) {
        while (sqlite3_step(q.s) == SQLITE_ROW) {
            SavedRow row;
            std::string problem;
            if (readRow(q.s, row, problem)) rows.push_back(std::move(row));
        }
    }
    sqlite3_finalize(q.s);
    q.s = nullptr;
    sqlite3_close(db);
    return rows;
}

std::unique_ptr<SaveFile> SaveFile::openForSaving(const std::filesystem::path& path, std::string& why) {
    // Without the CREATE flag a save file that has vanished is an error, not silently replaced by
    // an empty one.
    return openAndSetUp(path, SQLITE_OPEN_READWRITE, why);
}

std::unique_ptr<SaveFile> SaveFile::create(const std::filesystem::path& path, std::string& why) {
    return openAndSetUp(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, why);
}

std::unique_ptr<SaveFile> SaveFile::openAndSetUp(const std::filesystem::path& path, int flags, std::string& why) {
    Failure f;
    sqlite3* db = openConnection(plainPath(path), flags | SQLITE_OPEN_NOFOLLOW, f);
    if (!db) {
        why = f.why;
        return nullptr;
    }
    std::unique_ptr<SaveFile> file(new SaveFile(db));
    if (!file->setUp(why)) return nullptr;
    return file;
}

SaveFile::~SaveFile() {
    for (sqlite3_stmt* s : {begin_, commit_, rollback_, eraseAll_, erase_, put_, stamp_}) sqlite3_finalize(s);
    sqlite3_close(db_);
}

bool SaveFile::setUp(std::string& why) {
    std::string mode;
    if (!queryText(db_, "PRAGMA journal_mode=WAL", mode, why)) return false;
    if (mode != "wal") {
        why = "cannot switch it to WAL mode (it stays in " + mode + " mode)";
        return false;
    }
    std::string version;
    if (!queryText(db_, "PRAGMA user_version", version, why)) return false;
    // A file of this shape from before versions were kept, or a new one, gets its number at its next save;
    // a later version's number is left as it is.
    stampVersion_ = version == "0";
    return exec(db_, "PRAGMA synchronous=FULL", why) &&
           prepare(db_, kStampVersion, &stamp_, why) &&
           exec(db_,
                "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, "
                "int_value INTEGER, text_value TEXT)",
                why) &&
           prepare(db_, "BEGIN IMMEDIATE", &begin_, why) && prepare(db_, "COMMIT", &commit_, why) &&
           prepare(db_, "ROLLBACK", &rollback_, why) && prepare(db_, "DELETE FROM kv", &eraseAll_, why) &&
           prepare(db_, "DELETE FROM kv WHERE key = ?1", &erase_, why) &&
           prepare(db_,
                   "INSERT OR REPLACE INTO kv (key, type, int_value, text_value) VALUES (?1, ?2, ?3, ?4)",
                   &put_, why);
}

bool SaveFile::run(sqlite3_stmt* statement) {
    const int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    if (rc == SQLITE_DONE || rc == SQLITE_ROW) return true;
    error_ = sqlite3_errmsg(db_);
    errorCode_ = sqlite3_extended_errcode(db_);
    return false;
}

bool SaveFile::failedBusy() const { return busyCode(errorCode_); }

bool SaveFile::failedFull() const { return (errorCode_ & 0xff) == SQLITE_FULL; }

bool SaveFile::failedReadOnly() const { return (errorCode_ & 0xff) == SQLITE_READONLY; }

void SaveFile::setBusyWait(int ms) { sqlite3_busy_timeout(db_, ms); }

bool SaveFile::begin() { return run(begin_); }

bool SaveFile::eraseAll() { return run(eraseAll_); }

bool SaveFile::erase(std::string_view key) {
    sqlite3_bind_text64(erase_, 1, key.data() ? key.data() : "", key.size(), SQLITE_STATIC, SQLITE_UTF8);
    const bool ok = run(erase_);
    sqlite3_clear_bindings(erase_);
    return ok;
}

bool SaveFile::put(std::string_view key, const StoredValue& value) {
    const std::string_view type = value.isInt ? kIntType : kStringType;
    // A default string_view has a null pointer, which SQLite would bind as NULL and the NOT NULL
    // key would reject; "" binds an empty text instead. SQLITE_STATIC means no copy is made, so
    // key and value must stay unchanged until run returns.
    sqlite3_bind_text64(put_, 1, key.data() ? key.data() : "", key.size(), SQLITE_STATIC, SQLITE_UTF8);
    sqlite3_bind_text64(put_, 2, type.data(), type.size(), SQLITE_STATIC, SQLITE_UTF8);
    if (value.isInt) {
        sqlite3_bind_int(put_, 3, value.intValue);
        sqlite3_bind_null(put_, 4);
    } else {
        // The column of the other type is set to NULL, so a key that changes from integer to
        // string keeps no old number.
        sqlite3_bind_null(put_, 3);
        sqlite3_bind_text64(put_, 4, value.stringValue.data(), value.stringValue.size(), SQLITE_STATIC, SQLITE_UTF8);
    }
    const bool ok = run(put_);
    // Drops the pointers into the caller's strings, which may not outlive this call.
    sqlite3_clear_bindings(put_);
    return ok;
}

bool SaveFile::commit() {
    if (stampVersion_ && !run(stamp_)) return false;
    if (!run(commit_)) return false;
    stampVersion_ = false;
    // The write-ahead log is folded into the file and emptied after every save, so it never grows
    // past one save (the browser copies every changed file whole). When a reader keeps it from
    // finishing, the next save tries again.
    sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    return true;
}

void SaveFile::rollback() {
    // Autocommit is on when no transaction is open, either because begin failed or because SQLite
    // already rolled back by itself. A ROLLBACK would then fail and overwrite the message in
    // error_.
    if (!sqlite3_get_autocommit(db_)) run(rollback_);
}

} // namespace rr
