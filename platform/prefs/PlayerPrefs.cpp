/*
 * Keeps typed settings in a memory cache and mirrors changes to one SQLite table. A setter queues
 * its change, updates the cache and then flushes the queue, so reads do not touch the database and
 * see a new value even when the file refused it. Refused changes wait in pending_ and go out in
 * order with a later flush. Opening checks the file, prepares the statements and fills the cache;
 * with no database open, the cache alone serves. PlayerPrefs forwards to one shared PrefsStore.
 */
#include "PlayerPrefs.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <limits>
#include <system_error>
#include <utility>

#include "platform/engine/Log.h"

namespace fw {
namespace {

constexpr const char *kMemoryName = ":memory:";
// No waiting inside a frame: a write that finds the file locked stays queued and goes with the
// next write or Save. Opening happens before the first frame and may wait for another copy of
// the game to finish a write.
constexpr int kBusyTimeoutMs = 0;
constexpr int kOpenBusyTimeoutMs = 2000;

// Extended SQLite codes carry the primary code in the low byte: 267 (SQLITE_CORRUPT_VTAB) & 0xff
// is 11, SQLITE_CORRUPT. Busy or full-disk errors are not damage, so they do not get the file
// moved aside.
bool IsDamage(int rc) {
    rc &= 0xff;
    return rc == SQLITE_CORRUPT || rc == SQLITE_NOTADB;
}

// Runs one statement to the end; keeps the first column of the first row for pragmas that
// answer with a value. Returns SQLITE_OK when every row was read.
int Run(sqlite3 *db, const char *sql, std::string *firstText = nullptr) {
    sqlite3_stmt *stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK)
        return rc;
    bool first = true;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        if (first && firstText) {
            auto *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0));
            *firstText = text ? text : "";
        }
        first = false;
    }
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// SQLite binds a null pointer as NULL, which would turn an empty key or value into no value.
const char *TextPtr(std::string_view s) {
    return s.data() ? s.data() : "";
}

std::string Quoted(const std::filesystem::path &p) {
    // Built by appends: GCC 12 at -O3 reports a false -Wrestrict for "'" + std::string.
    std::string out = "'";
    out += p.string();
    out += '\'';
    return out;
}

// Appends without a separator: "prefs.db" and "-wal" give "prefs.db-wal", the name SQLite uses for
// the companion file.
std::filesystem::path WithSuffix(const std::filesystem::path &p, std::string_view suffix) {
    std::filesystem::path out = p;
    out += std::string(suffix);
    return out;
}

// Renames the file and its -wal/-shm companions to "<file>.damaged-<unix time>[-n]". A stale
// WAL must not stay behind: SQLite would replay it into the fresh file.
std::optional<std::filesystem::path> MoveAside(const std::filesystem::path &file,
                                               std::string &error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const std::string stamp =
        ".damaged-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    fs::path dest = WithSuffix(file, stamp);
    // The companion is checked too, since a rename may replace an existing file. With
    // ".damaged-1000" taken, the next try is ".damaged-1000-2".
    for (int n = 2; fs::exists(dest, ec) || fs::exists(WithSuffix(dest, "-wal"), ec); ++n)
        dest = WithSuffix(file, stamp + "-" + std::to_string(n));

    fs::rename(file, dest, ec);
    if (ec) {
        error = "cannot move " + Quoted(file) + " aside: " + ec.message();
        return std::nullopt;
    }
    for (const char *side : {"-wal", "-shm"}) {
        fs::path from = WithSuffix(file, side);
        if (!fs::exists(from, ec))
            continue;
        // Companions take the main file's new name, so the set stays together. One that cannot be
        // renamed is deleted; if that fails too, the call fails with the main file already moved.
        fs::rename(from, WithSuffix(dest, side), ec);
        if (ec && !fs::remove(from, ec)) {
            error = "cannot move " + Quoted(from) + " aside: " + ec.message();
            return std::nullopt;
        }
    }
    return dest;
}

} // namespace

// Only releases the SQLite handles. Queued changes get their last try in Close or FinalSave, so
// one of them has to run first.
PrefsStore::~PrefsStore() {
    CloseDb();
}

std::optional<std::string> PrefsStore::Open(const std::filesystem::path &file) {
    // Writes out what the previous file still has queued, then drops every cached value, including
    // those set while no file was open.
    Close();
    std::string reason;
    OpenResult result = TryOpen(file.string(), reason);
    if (result == OpenResult::Damaged) {
        std::string moveError;
        auto dest = MoveAside(file, moveError);
        if (!dest)
            return "cannot open " + Quoted(file) + ": it is damaged (" + reason + ") and " +
                   moveError;
        Log::Warning("prefs: " + Quoted(file) + " is damaged (" + reason + "); moved it to " +
                     Quoted(*dest) + " and started a fresh store");
        // Tried once more only: if the fresh file fails as well, the caller gets the error.
        result = TryOpen(file.string(), reason);
    }
    if (result != OpenResult::Ok)
        return "cannot open " + Quoted(file) + ": " + reason;
    return std::nullopt;
}

std::optional<std::string> PrefsStore::OpenInMemory() {
    Close();
    std::string reason;
    if (TryOpen(kMemoryName, reason) != OpenResult::Ok)
        return "cannot open an in-memory store: " + reason;
    return std::nullopt;
}

// Runs each step from opening to loading the cache. Every failure path closes the store, so a
// result other than Ok means it is closed and empty. The lambdas take the error text before Close,
// which frees the connection that holds it.
PrefsStore::OpenResult PrefsStore::TryOpen(const std::string &target, std::string &reason) {
    auto damaged = [&](std::string why) {
        // Closing would checkpoint into the damaged file and delete its WAL; keep both as found.
        sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        reason = std::move(why);
        Close();
        return OpenResult::Damaged;
    };
    auto fail = [&](int rc) {
        // db_ is null only if SQLite could not allocate the connection; after other open failures
        // it is set and still has to be closed.
        std::string why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        if (db_ && IsDamage(rc))
            return damaged(std::move(why));
        reason = std::move(why);
        Close();
        return IsDamage(rc) ? OpenResult::Damaged : OpenResult::Failed;
    };

    file_ = target;
    std::error_code existsError;
    // Asked before the open, which can create the file. A memory store never counts as fresh, so
    // it skips the synchronous=OFF phase.
    const bool fresh = target != kMemoryName && !std::filesystem::exists(target, existsError);
    int rc =
        sqlite3_open_v2(target.c_str(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK)
        return fail(rc);
    // SQLite may fall back to read-only access and still report a successful open; without this
    // check the trouble would first show at a write.
    if (sqlite3_db_readonly(db_, "main") == 1) {
        Close();
        reason = "the file is read-only";
        return OpenResult::Failed;
    }
    sqlite3_busy_timeout(db_, kOpenBusyTimeoutMs);

    if ((rc = SetJournal(target, fresh)) != SQLITE_OK)
        return fail(rc);

    std::string check;
    if ((rc = Run(db_, "PRAGMA quick_check", &check)) != SQLITE_OK)
        return fail(rc);
    // Run returns SQLITE_OK even when the check finds problems, because they arrive as rows; only
    // the text "ok" means a sound file.
    if (check != "ok") {
        // Keep the report on one log line.
        std::replace(check.begin(), check.end(), '\n', ' ');
        return damaged("quick_check: " + check);
    }

    // Creating the table doubles as the write check for a new folder.
    rc = Run(db_, "CREATE TABLE IF NOT EXISTS prefs ("
                  "key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID");
    if (rc != SQLITE_OK)
        return fail(rc);
    // Ends the synchronous=OFF phase that SetJournal began for a fresh file; left out, the
    // connection would stay at OFF.
    if (fresh && (rc = Run(db_, "PRAGMA synchronous=NORMAL")) != SQLITE_OK)
        return fail(rc);
    // A table of that name from another program is damage too: it cannot hold our keys.
    std::string columns;
    // IF NOT EXISTS passes over an existing table whatever its columns, so the real ones are read
    // back here in declared order.
    if ((rc = Run(db_, "SELECT group_concat(name, ',') FROM pragma_table_info('prefs')",
                  &columns)) != SQLITE_OK)
        return fail(rc);
    if (columns != "key,type,value")
        return damaged("the table prefs has the columns (" + columns + "), not (key,type,value)");

    if ((rc = PrepareStatements()) != SQLITE_OK)
        return fail(rc);
    if ((rc = LoadCache()) != SQLITE_OK)
        return fail(rc);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    return OpenResult::Ok;
}

int PrefsStore::SetJournal(const std::string &target, bool fresh) {
    int rc = SQLITE_OK;
    // A new file holds nothing worth a wait on the disk while it is laid out (a power cut leaves
    // at worst an empty store); its first Save() syncs it like any other.
    if (fresh && (rc = Run(db_, "PRAGMA synchronous=OFF")) != SQLITE_OK)
        return rc;

    // WAL with synchronous=NORMAL: each commit reaches the OS before the call returns, so a
    // killed game loses nothing; only a power cut can, until the next Save().
    std::string mode;
    if ((rc = Run(db_, "PRAGMA journal_mode=WAL", &mode)) != SQLITE_OK)
        return rc;
    if (mode != "wal" && target != kMemoryName)
        Log::Warning("prefs: " + Quoted(target) + " cannot use WAL, journal mode is " + mode);
    if (!fresh && (rc = Run(db_, "PRAGMA synchronous=NORMAL")) != SQLITE_OK)
        return rc;
    return SQLITE_OK;
}

int PrefsStore::PrepareStatements() {
    const std::pair<const char *, sqlite3_stmt **> statements[] = {
        {"INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) "
         "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value",
         &upsert_},
        {"DELETE FROM prefs WHERE key = ?1", &delete_},
        {"DELETE FROM prefs", &deleteAll_},
    };
    // A failure part way leaves the earlier statements set; the caller closes the store, and
    // CloseDb finalizes them.
    for (auto [sql, stmt] : statements)
        if (int rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr);
            rc != SQLITE_OK)
            return rc;
    return SQLITE_OK;
}

// Keeps only rows whose stored value fits their type number. A skipped row stays in the file but
// reads as missing; setting that key again overwrites it.
int PrefsStore::LoadCache() {
    cache_.clear();
    sqlite3_stmt *stmt = nullptr;
    int rc = sqlite3_prepare_v2(db_, "SELECT key, type, value FROM prefs", -1, &stmt, nullptr);
    if (rc != SQLITE_OK)
        return rc;
    int skipped = 0;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        auto *keyText = reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0));
        // The text is fetched before the byte count so that the count is for its UTF-8 form.
        // Passing the count keeps any zero bytes inside the key.
        std::string key(keyText ? keyText : "",
                        static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0)));
        // Asked before the value is read, because a column call that converts the value leaves its
        // type undefined.
        const int stored = sqlite3_column_type(stmt, 2);
        switch (static_cast<PrefType>(sqlite3_column_int(stmt, 1))) {
        case PrefType::Int: {
            // Read at 64 bits so the range check works: a stored 3000000000 is above the int
            // maximum 2147483647 and is skipped, not cut to its low 32 bits.
            sqlite3_int64 v = sqlite3_column_int64(stmt, 2);
            if (stored == SQLITE_INTEGER && v >= std::numeric_limits<int>::min() &&
                v <= std::numeric_limits<int>::max())
                cache_.emplace(std::move(key), static_cast<int>(v));
            else
                ++skipped;
            break;
        }
        // Integers are accepted too, so a stored 3 loads as 3.0f.
        case PrefType::Float:
            // SQLite stores NaN as NULL.
            if (stored == SQLITE_NULL)
                cache_.emplace(std::move(key), std::numeric_limits<float>::quiet_NaN());
            else if (stored == SQLITE_FLOAT || stored == SQLITE_INTEGER)
                cache_.emplace(std::move(key), static_cast<float>(sqlite3_column_double(stmt, 2)));
            else
                ++skipped;
            break;
        case PrefType::String:
            if (stored == SQLITE_TEXT) {
                auto *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, 2));
                cache_.emplace(
                    std::move(key),
                    std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, 2))));
            } else {
                ++skipped;
            }
            break;
        default:
            ++skipped;
        }
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE)
        return rc;
    if (skipped > 0)
        Log::Warning("prefs: ignored " + std::to_string(skipped) + " unreadable entries in " +
                     Quoted(file_));
    return SQLITE_OK;
}

void PrefsStore::Close() {
    // A failed Flush keeps the queue, so its size counts what is about to be dropped. The log
    // comes before the clearing below, which wipes the path, the count and lastError_.
    if (db_ && !Flush() && !lossReported_)
        Log::Error("prefs: closing " + Quoted(file_) + " with " + std::to_string(pending_.size()) +
                   " change(s) unwritten (" + lastError_ + ")");
    CloseDb();
    cache_.clear();
    file_.clear();
    pending_.clear();
    writeFailing_ = false;
    lossReported_ = false;
    lastError_.clear();
}

// Works on a closed store too, as finalizing a null statement does nothing. Statements go first:
// sqlite3_close_v2 would otherwise keep the connection alive until the last one is finalized. A
// null db_ puts the store into memory-only mode.
void PrefsStore::CloseDb() {
    for (sqlite3_stmt **stmt : {&upsert_, &delete_, &deleteAll_}) {
        sqlite3_finalize(*stmt);
        *stmt = nullptr;
    }
    if (db_) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
}

bool PrefsStore::Execute(const Change &change) {
    // The all flag is tested first, since such a change has no value either and would otherwise
    // run as the delete of one key.
    sqlite3_stmt *stmt = change.all ? deleteAll_ : change.value ? upsert_ : delete_;
    // SQLITE_STATIC makes SQLite use the string in place, so change has to outlive the step;
    // clearing the bindings at the end drops those pointers.
    if (!change.all)
        sqlite3_bind_text(stmt, 1, TextPtr(change.key), static_cast<int>(change.key.size()),
                          SQLITE_STATIC);
    if (change.value) {
        const Value &value = *change.value;
        // Variant index plus one is the stored type: a float has index 1 and is saved as 2, which
        // LoadCache reads back as PrefType::Float.
        sqlite3_bind_int(stmt, 2, static_cast<int>(value.index()) + 1);
        if (auto *i = std::get_if<int>(&value)) {
            sqlite3_bind_int(stmt, 3, *i);
        } else if (auto *f = std::get_if<float>(&value)) {
            sqlite3_bind_double(stmt, 3, *f);
        } else {
            const auto &text = std::get<std::string>(value);
            sqlite3_bind_text(stmt, 3, TextPtr(text), static_cast<int>(text.size()), SQLITE_STATIC);
        }
    }
    const bool ok = sqlite3_step(stmt) == SQLITE_DONE;
    if (!ok) {
        lastError_ = sqlite3_errmsg(db_);
        std::string what = change.all     ? "delete every key"
                           : change.value ? "save key '" + change.key + "'"
                                          : "delete key '" + change.key + "'";
        lastError_ = "could not " + what + ": " + lastError_;
    }
    // A stepped statement refuses new bindings until it is reset, so this runs after failures too.
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return ok;
}

void PrefsStore::Queue(Change change) {
    if (!db_)
        return; // memory only: the cache is all there is
    // Deleting every key makes the changes queued before it pointless. Later ones are added behind
    // it, so the queue holds at most one such entry, at its front.
    if (change.all)
        pending_.clear();
    else
        // Only the newest change of a key matters; it goes in the newest one's place.
        std::erase_if(pending_, [&](const Change &c) { return !c.all && c.key == change.key; });
    pending_.push_back(std::move(change));
}

bool PrefsStore::Flush() {
    if (!db_ || pending_.empty())
        return true;
    // A single change commits on its own. Several share a transaction, and IMMEDIATE takes the
    // write lock at BEGIN, so a locked file refuses before the first change runs.
    const bool together = pending_.size() > 1;
    bool ok = !together || Run(db_, "BEGIN IMMEDIATE") == SQLITE_OK;
    if (!ok)
        lastError_ = std::string("could not start a write: ") + sqlite3_errmsg(db_);
    for (std::size_t i = 0; ok && i < pending_.size(); ++i)
        ok = Execute(pending_[i]);
    if (ok && together && Run(db_, "COMMIT") != SQLITE_OK) {
        ok = false;
        lastError_ = std::string("could not commit: ") + sqlite3_errmsg(db_);
    }
    // Some errors make SQLite roll back by itself, and a refused BEGIN opened nothing, so this
    // runs only if a transaction is still open. If the third of three changes fails, the first two
    // are undone and all three stay queued.
    if (!ok && !sqlite3_get_autocommit(db_))
        Run(db_, "ROLLBACK");
    if (!ok) {
        if (!writeFailing_)
            Log::Error("prefs: " + lastError_ + " in " + Quoted(file_) + "; keeping " +
                       std::to_string(pending_.size()) +
                       " change(s) in memory and trying again with the next write");
        writeFailing_ = true;
        return false;
    }
    // Comes before the queue is cleared, as it reports the count. While writeFailing_ is set the
    // queue is not empty, so the early return above cannot skip this message.
    if (writeFailing_)
        Log::Info("prefs: saving to " + Quoted(file_) + " works again (" +
                  std::to_string(pending_.size()) + " change(s) written)");
    writeFailing_ = false;
    pending_.clear();
    return true;
}

// Replaces the value whatever its type was, so setting a string over an int also changes what
// TypeOf reports.
void PrefsStore::Remember(std::string_view key, Value value) {
    if (auto it = cache_.find(key); it != cache_.end())
        it->second = std::move(value);
    else
        cache_.emplace(std::string(key), std::move(value));
}

// The cache is updated before the flush, so it holds the value even if the write is refused. The
// result of Flush is dropped here; Unsaved() shows what is still waiting.
void PrefsStore::SetInt(std::string_view key, int value) {
    Value v(std::in_place_type<int>, value);
    Queue({std::string(key), v});
    Remember(key, std::move(v));
    Flush();
}

void PrefsStore::SetFloat(std::string_view key, float value) {
    Value v(std::in_place_type<float>, value);
    Queue({std::string(key), v});
    Remember(key, std::move(v));
    Flush();
}

void PrefsStore::SetString(std::string_view key, std::string_view value) {
    Value v(std::in_place_type<std::string>, value);
    Queue({std::string(key), v});
    Remember(key, std::move(v));
    Flush();
}

// Queueing everything before the single Flush is what puts the batch into one transaction; changes
// refused earlier go out in it too. Of two writes to one key only the later is kept: 5 then 7
// writes 7.
void PrefsStore::Apply(const PrefsBatch &batch) {
    for (const auto &[key, value] : batch.writes) {
        Queue({key, value});
        Remember(key, value);
    }
    Flush();
}

// Only records the write; the store sees it when Apply runs.
PrefsBatch &PrefsBatch::SetInt(std::string_view key, int value) {
    writes.emplace_back(std::string(key), PrefValue(std::in_place_type<int>, value));
    return *this;
}
PrefsBatch &PrefsBatch::SetFloat(std::string_view key, float value) {
    writes.emplace_back(std::string(key), PrefValue(std::in_place_type<float>, value));
    return *this;
}
PrefsBatch &PrefsBatch::SetString(std::string_view key, std::string_view value) {
    writes.emplace_back(std::string(key), PrefValue(std::in_place_type<std::string>, value));
    return *this;
}

// Types are not converted: after SetFloat("x", 1.0f), GetInt("x", 5) returns 5.
int PrefsStore::GetInt(std::string_view key, int def) const {
    auto it = cache_.find(key);
    if (it == cache_.end())
        return def;
    auto *v = std::get_if<int>(&it->second);
    return v ? *v : def;
}

float PrefsStore::GetFloat(std::string_view key, float def) const {
    auto it = cache_.find(key);
    if (it == cache_.end())
        return def;
    auto *v = std::get_if<float>(&it->second);
    return v ? *v : def;
}

std::string PrefsStore::GetString(std::string_view key, std::string def) const {
    auto it = cache_.find(key);
    if (it == cache_.end())
        return def;
    auto *v = std::get_if<std::string>(&it->second);
    return v ? *v : def;
}

std::optional<PrefType> PrefsStore::TypeOf(std::string_view key) const {
    auto it = cache_.find(key);
    if (it == cache_.end())
        return std::nullopt;
    // Relies on the order of PrefValue's alternatives: a string has index 2 and gives 3,
    // PrefType::String.
    return static_cast<PrefType>(it->second.index() + 1);
}

void PrefsStore::DeleteKey(std::string_view key) {
    // Queued even if the cache lacks the key, because the file may hold a row for it that
    // LoadCache skipped.
    Queue({std::string(key), std::nullopt});
    if (auto it = cache_.find(key); it != cache_.end())
        cache_.erase(it);
    Flush();
}

void PrefsStore::DeleteAll() {
    Queue({{}, std::nullopt, true});
    cache_.clear();
    Flush();
}

std::optional<std::string> PrefsStore::FinalSave(int waitMs) {
    if (!db_)
        return std::nullopt;
    sqlite3_busy_timeout(db_, waitMs);
    Flush();
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    if (pending_.empty())
        return std::nullopt;
    // The changes stay queued, so a later Close tries again; the flag only silences its log line.
    lossReported_ = true;
    std::string message = std::to_string(pending_.size()) +
                          " saved change(s) could not be written to " + Quoted(file_) + " (" +
                          lastError_ + ") and are lost";
    std::error_code ec;
    if (auto space = std::filesystem::space(file_.parent_path(), ec); !ec)
        message += "; " + std::to_string(space.available / 1024) + " KiB free there";
    return message;
}

// Checkpoints even when nothing is queued, since earlier commits may still sit unsynced in the
// WAL.
bool PrefsStore::Save() {
    if (!db_)
        return true;
    if (!Flush())
        return false;
    // FULL for the checkpoint so the WAL and the main file are synced to the disk itself.
    std::string problem;
    sqlite3_stmt *stmt = nullptr;
    // The chain stops at the first failure, so sqlite3_errmsg describes that step. A busy file is
    // reported in the row and not as an error, hence the separate test of its first column.
    if (Run(db_, "PRAGMA synchronous=FULL") != SQLITE_OK ||
        sqlite3_prepare_v2(db_, "PRAGMA wal_checkpoint(FULL)", -1, &stmt, nullptr) != SQLITE_OK ||
        sqlite3_step(stmt) != SQLITE_ROW)
        problem = sqlite3_errmsg(db_);
    else if (sqlite3_column_int(stmt, 0) != 0) // the row is: busy, WAL frames, frames copied
        problem = "another connection kept the file busy";
    sqlite3_finalize(stmt);
    // Runs after a failure as well, or later commits would stay at FULL. An earlier problem is
    // kept as the one to report.
    if (Run(db_, "PRAGMA synchronous=NORMAL") != SQLITE_OK && problem.empty())
        problem = sqlite3_errmsg(db_);
    if (!problem.empty())
        Log::Error("prefs: could not checkpoint " + Quoted(file_) + ": " + problem);
    return problem.empty();
}

// --- PlayerPrefs ---

PrefsStore &PlayerPrefs::Store() {
    // Built on first use, so setters and getters work before Open.
    static PrefsStore store;
    return store;
}

std::optional<std::string> PlayerPrefs::Open(const std::filesystem::path &dataDir) {
    namespace fs = std::filesystem;
    // Closed first so that an early return below leaves an empty memory-only store and not the
    // previous file. Values set before Open are dropped, so open before setting anything that has
    // to last.
    Store().Close();
    const std::string folder = Quoted(dataDir);
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    if (ec)
        return "cannot create the data folder " + folder + ": " + ec.message();
    if (!fs::is_directory(dataDir, ec))
        return "the data folder " + folder + " is not a folder";
    if (auto err = Store().Open(dataDir / "prefs.db")) {
        std::string message =
            "cannot save preferences in the data folder " + folder + " (" + *err + ")";
        // A full disk reads as "disk I/O error"; the free space says what to do about it.
        if (auto space = fs::space(dataDir, ec); !ec)
            message += "; " + std::to_string(space.available / 1024) + " KiB free there";
        return message;
    }
    return std::nullopt;
}

std::optional<std::string> PlayerPrefs::OpenInMemory() {
    return Store().OpenInMemory();
}
void PlayerPrefs::Close() {
    Store().Close();
}
bool PlayerPrefs::IsOpen() {
    return Store().IsOpen();
}

// The calls from here on forward to the shared store and follow its rules on types, queueing and
// refused writes.
void PlayerPrefs::SetInt(std::string_view key, int value) {
    Store().SetInt(key, value);
}
int PlayerPrefs::GetInt(std::string_view key, int def) {
    return Store().GetInt(key, def);
}
void PlayerPrefs::SetFloat(std::string_view key, float value) {
    Store().SetFloat(key, value);
}
float PlayerPrefs::GetFloat(std::string_view key, float def) {
    return Store().GetFloat(key, def);
}
void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    Store().SetString(key, value);
}
void PlayerPrefs::Apply(const PrefsBatch &batch) {
    Store().Apply(batch);
}
std::string PlayerPrefs::GetString(std::string_view key, std::string def) {
    return Store().GetString(key, std::move(def));
}
bool PlayerPrefs::HasKey(std::string_view key) {
    return Store().HasKey(key);
}
void PlayerPrefs::DeleteKey(std::string_view key) {
    Store().DeleteKey(key);
}
void PlayerPrefs::DeleteAll() {
    Store().DeleteAll();
}
bool PlayerPrefs::Save() {
    return Store().Save();
}
// Has to come before Close: a closed store has nothing to write and reports no loss.
std::optional<std::string> PlayerPrefs::FinalSave(int waitMs) {
    return Store().FinalSave(waitMs);
}

} // namespace fw
