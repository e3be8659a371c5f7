/*
 * Keeps typed preferences in a map in memory and mirrors them in one SQLite table. Opening loads
 * the rows into the map; getters and setters then work on the map alone, and setters also mark
 * what changed. Save writes the marked keys, or the whole map when dirtyAll_ is set, and clears
 * the marks after the commit. Damaged content, met while opening or saving, sends the file through
 * MoveAside and then OpenFresh, which carries the cached values over. Without a handle the map
 * still works, but Save returns false while changes are pending.
 */
#include "engine/io/KeyValueStore.h"

#include <sqlite3.h>

#include <ctime>
#include <filesystem>
#include <system_error>

#include "engine/io/IoLog.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

// These numbers are stored in the type column, so changing one would make existing rows load as
// the wrong type. A new kind needs a new number.
enum : int { kTypeInt = 0, kTypeFloat = 1, kTypeString = 2 };

// Reports success alone; callers that need the reason read it from the handle afterwards.
bool Exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// UTC, so the name does not depend on the local time zone. The text is 15 characters long and has
// a resolution of one second, which is why MoveAside still has to look for a name already taken.
std::string Timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

}  // namespace

KeyValueStore::KeyValueStore(std::string filePath) : path_(std::move(filePath)) {
    // A failure to create the folder is not reported here: the open below then fails and gives the
    // reason. A bare file name has an empty parent and needs no folder.
    std::error_code ec;
    fs::path folder = fs::path(path_).parent_path();
    if (!folder.empty()) fs::create_directories(folder, ec);
    if (!Open()) {
        if (!openCorrupt_) {
            // Busy, missing rights or an unusable path: the file may be fine, so it stays where it is.
            io_detail::LogError("Preference store " + path_ + " cannot be opened (" + openError_ +
                                "); values kept in memory only");
            // SQLite can hand back a handle even when opening fails. Dropping it makes
            // IsPersistent report false.
            Close();
            return;
        }
        MoveAside(openError_);
        // Rows loaded before the damage was met are still in values_, and OpenFresh keeps them for
        // the new file.
        if (!OpenFresh()) {
            io_detail::LogError("Preference store " + path_ +
                                " cannot be written; values kept in memory only");
            Close();
        }
    }
}

KeyValueStore::~KeyValueStore() {
    Close();
}

// Can be called repeatedly, as the handle is nulled. Cached values and change marks are not
// touched.
void KeyValueStore::Close() {
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

// Turns a failed OpenSteps into a reason and a verdict on whether the content is to blame. The
// handle stays open on failure because both are read from it, so the caller must close it.
bool KeyValueStore::Open() {
    Close();
    bool ok = OpenSteps();
    if (!ok && openError_.empty()) openError_ = db_ ? sqlite3_errmsg(db_) : "cannot open";
    if (!ok && db_) {
        // Extended codes keep the primary code in the low byte: 267 & 0xFF is 11, SQLITE_CORRUPT.
        // The "or" below keeps the verdict of the integrity check, which SQLite itself does not
        // report as an error code.
        int code = sqlite3_errcode(db_) & 0xFF;
        openCorrupt_ = openCorrupt_ || code == SQLITE_CORRUPT || code == SQLITE_NOTADB;
    }
    return ok;
}

bool KeyValueStore::OpenSteps() {
    openError_.clear();
    openCorrupt_ = false;
    // NOMUTEX leaves out SQLite's own locking of the connection, and this class adds none, so one
    // store must not be used from two threads at once.
    if (sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK)
        return false;
    // Waits up to two seconds for another connection's lock before giving up as busy.
    sqlite3_busy_timeout(db_, 2000);
    // SQLite opens files lazily, so a file that is not a database shows up at these first
    // statements. The value column has no declared type and keeps integers, reals and text as they
    // were bound.
    if (!Exec(db_, "PRAGMA journal_mode=WAL") || !Exec(db_, "PRAGMA synchronous=FULL") ||
        !Exec(
            db_,
            "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)"))
        return false;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &st, nullptr) != SQLITE_OK) return false;
    // The check returns the single row "ok" for a sound file and descriptions of the problems
    // otherwise, so the first row decides.
    bool healthy = sqlite3_step(st) == SQLITE_ROW &&
                   std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) == "ok";
    sqlite3_finalize(st);
    if (!healthy) {
        openError_ = "integrity check failed";
        openCorrupt_ = true;
        return false;
    }
    if (sqlite3_prepare_v2(db_, "SELECT key, type, value FROM prefs", -1, &st, nullptr) != SQLITE_OK)
        return false;
    values_.clear();
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const unsigned char* k = sqlite3_column_text(st, 0);
        if (!k) continue;
        // The byte count is asked for after the text, since fetching the text may convert the
        // value. Using the count keeps zero bytes inside a key.
        std::string key(reinterpret_cast<const char*>(k), static_cast<size_t>(sqlite3_column_bytes(st, 0)));
        switch (sqlite3_column_int(st, 1)) {
            case kTypeInt:
                values_[key] = static_cast<int>(sqlite3_column_int64(st, 2));
                break;
            case kTypeFloat:
                values_[key] = static_cast<float>(sqlite3_column_double(st, 2));
                break;
            case kTypeString: {
                const unsigned char* v = sqlite3_column_text(st, 2);
                values_[key] = v ? std::string(reinterpret_cast<const char*>(v),
                                               static_cast<size_t>(sqlite3_column_bytes(st, 2)))
                                 : std::string();
                break;
            }
            default:
                break;  // written by a newer build: keep it on disk, do not read it
        }
    }
    // The loop also ends on an error, so anything but SQLITE_DONE counts as a failed open even
    // though some rows were loaded.
    sqlite3_finalize(st);
    return rc == SQLITE_DONE;
}

// Closes first, so that this connection does not hold the file while it is renamed.
void KeyValueStore::MoveAside(std::string reason) {
    Close();
    std::string aside = path_ + ".corrupt-" + Timestamp();
    std::error_code ec;
    // A name already in use gets "-1", "-2" and so on, so an earlier damaged copy is not
    // overwritten.
    for (int n = 1; fs::exists(aside, ec); ++n)
        aside = path_ + ".corrupt-" + Timestamp() + "-" + std::to_string(n);
    if (!fs::exists(path_, ec)) {
        io_detail::LogError("Preference store " + path_ + " cannot be opened (" + reason + ")");
        return;
    }
    fs::rename(path_, aside, ec);
    if (ec) {
        io_detail::LogError("Preference store " + path_ + " is unreadable (" + reason +
                            ") and could not be moved aside: " + ec.message());
        return;
    }
    // The side files belong to the old database. Left behind, they would sit beside the fresh file
    // under its name; renamed with the same base, they stay with the moved one.
    for (const char* suffix : {"-wal", "-shm"}) {
        std::error_code ignored;
        if (fs::exists(path_ + suffix, ignored)) fs::rename(path_ + suffix, aside + suffix, ignored);
    }
    io_detail::LogError("Preference store " + path_ + " is unreadable (" + reason + "); moved to " + aside +
                        " and starting a fresh one");
}

// Open refills values_ from disk, so the cache is moved out first and put back whether or not the
// open worked. Keys saved long ago are no longer in dirty_, hence the full rewrite.
bool KeyValueStore::OpenFresh() {
    // Whatever is cached stays, and goes into the new file at the next save.
    auto kept = std::move(values_);
    bool ok = Open();
    values_ = std::move(kept);
    dirtyAll_ = true;
    return ok;
}

// Types are not converted: after SetFloat("a", 2.5f), GetInt("a", 7) returns 7.
int KeyValueStore::GetInt(std::string_view key, int def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    const int* v = std::get_if<int>(&it->second);
    return v ? *v : def;
}

float KeyValueStore::GetFloat(std::string_view key, float def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    const float* v = std::get_if<float>(&it->second);
    return v ? *v : def;
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::string(def);
    const std::string* v = std::get_if<std::string>(&it->second);
    return v ? *v : std::string(def);
}

// Records the key but not whether it was set or deleted; Save decides that by looking it up in
// values_. With a full rewrite pending, single keys add nothing.
void KeyValueStore::MarkDirty(std::string_view key) {
    if (!dirtyAll_) dirty_.emplace(key);
}

void KeyValueStore::SetInt(std::string_view key, int value) {
    values_.insert_or_assign(std::string(key), value);
    MarkDirty(key);
}

void KeyValueStore::SetFloat(std::string_view key, float value) {
    values_.insert_or_assign(std::string(key), value);
    MarkDirty(key);
}

void KeyValueStore::SetString(std::string_view key, std::string_view value) {
    values_.insert_or_assign(std::string(key), std::string(value));
    MarkDirty(key);
}

bool KeyValueStore::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

// Deleting an unknown key leaves no mark, so it does not make a save necessary.
void KeyValueStore::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    MarkDirty(key);
}

// The rewrite covers earlier single changes, so their marks can go. Keys set afterwards are in
// values_ and are written with it.
void KeyValueStore::DeleteAll() {
    values_.clear();
    dirty_.clear();
    dirtyAll_ = true;
}

bool KeyValueStore::Save() {
    if (!HasUnsavedChanges()) return true;
    if (!db_) return false;
    // The second round runs only after a damaged file was replaced by a fresh one.
    for (int attempt = 0; attempt < 2; ++attempt) {
        // IMMEDIATE takes the write lock now, so a busy database fails here, before a row is
        // changed.
        bool ok = Exec(db_, "BEGIN IMMEDIATE");
        sqlite3_stmt* put = nullptr;
        sqlite3_stmt* del = nullptr;
        ok = ok &&
             sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)",
                                -1, &put, nullptr) == SQLITE_OK;
        ok =
            ok && sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE key = ?1", -1, &del, nullptr) == SQLITE_OK;
        auto write = [&](const std::string& key, const Value& v) {
            // A statement that has been stepped must be reset before new values can be bound to
            // it.
            sqlite3_reset(put);
            sqlite3_bind_text(put, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
            if (const int* i = std::get_if<int>(&v)) {
                sqlite3_bind_int(put, 2, kTypeInt);
                sqlite3_bind_int64(put, 3, *i);
            } else if (const float* f = std::get_if<float>(&v)) {
                sqlite3_bind_int(put, 2, kTypeFloat);
                sqlite3_bind_double(put, 3, static_cast<double>(*f));
            } else {
                const std::string& s = std::get<std::string>(v);
                sqlite3_bind_int(put, 2, kTypeString);
                sqlite3_bind_text(put, 3, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
            }
            return sqlite3_step(put) == SQLITE_DONE;
        };
        if (ok && dirtyAll_) {
            ok = Exec(db_, "DELETE FROM prefs");
            for (auto it = values_.begin(); ok && it != values_.end(); ++it)
                ok = write(it->first, it->second);
        } else {
            // Also entered when a step above failed; ok is then false and the loop does nothing.
            for (auto it = dirty_.begin(); ok && it != dirty_.end(); ++it) {
                auto v = values_.find(*it);
                if (v != values_.end()) {
                    ok = write(v->first, v->second);
                } else {
                    sqlite3_reset(del);
                    sqlite3_bind_text(del, 1, it->data(), static_cast<int>(it->size()), SQLITE_TRANSIENT);
                    ok = sqlite3_step(del) == SQLITE_DONE;
                }
            }
        }
        sqlite3_finalize(put);
        sqlite3_finalize(del);
        ok = ok && Exec(db_, "COMMIT");
        if (ok) {
            // Marks are dropped only once the commit succeeded, so a failed save loses none of
            // them.
            dirty_.clear();
            dirtyAll_ = false;
            return true;
        }
        // Read before ROLLBACK, which would replace the error on the handle.
        int code = sqlite3_errcode(db_) & 0xFF;
        std::string why = sqlite3_errmsg(db_);  // copied: the handle may be closed below
        Exec(db_, "ROLLBACK");
        // The map still holds all values, and OpenFresh sets dirtyAll_, so the next round writes
        // the full set into the new file.
        if (attempt == 0 && (code == SQLITE_CORRUPT || code == SQLITE_NOTADB)) {
            MoveAside(why);
            if (OpenFresh()) continue;
        }
        io_detail::LogError("Could not save preference store " + path_ + ": " + why);
        return false;
    }
    return false;
}

}  // namespace engine
