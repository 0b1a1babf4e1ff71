#pragma once
// Small typed key/value settings that outlive the game: volume, last farm, tutorial flags.
// Backed by one SQLite file in the data folder; reads come from a memory cache so game code
// can call Get* every frame. Main thread only.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace fw {

// Stored in the type column; the numbers are on disk, so never renumber them.
enum class PrefType : int { Int = 1, Float = 2, String = 3 };

// Alternative index + 1 is the PrefType.
using PrefValue = std::variant<int, float, std::string>;

// Writes that must land together or not at all, such as a purchase's cash and owned key.
class PrefsBatch {
public:
    PrefsBatch &SetInt(std::string_view key, int value);
    PrefsBatch &SetFloat(std::string_view key, float value);
    PrefsBatch &SetString(std::string_view key, std::string_view value);

    std::vector<std::pair<std::string, PrefValue>> writes; // in order
};

class PrefsStore {
public:
    // Not open: values live in memory only, so callers never need a null check.
    PrefsStore() = default;
    ~PrefsStore();
    PrefsStore(const PrefsStore &) = delete;
    PrefsStore &operator=(const PrefsStore &) = delete;

    // Opens (or creates) the file and loads every key. A damaged file is moved aside to
    // "<file>.damaged-<unix time>" and a fresh one started. Returns an error message when the
    // file cannot be opened for writing; the store is then left closed and empty.
    std::optional<std::string> Open(const std::filesystem::path &file);
    // A private SQLite database in memory: the same code path as a file, nothing on disk.
    std::optional<std::string> OpenInMemory();
    // Closes the database and forgets every value.
    void Close();
    bool IsOpen() const { return db_ != nullptr; }
    const std::filesystem::path &File() const { return file_; }

    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    // One transaction for every write of the batch.
    void Apply(const PrefsBatch &batch);

    // A missing key, or one stored with another type, reads as `def`.
    int GetInt(std::string_view key, int def = 0) const;
    float GetFloat(std::string_view key, float def = 0.0f) const;
    std::string GetString(std::string_view key, std::string def = "") const;
    std::optional<PrefType> TypeOf(std::string_view key) const;

    bool HasKey(std::string_view key) const { return cache_.find(key) != cache_.end(); }
    std::size_t Size() const { return cache_.size(); }
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Every write is already committed and survives a crash of the game; Save also makes it
    // survive a power cut. A write the file refused (locked by another program, a full disk)
    // stays queued, in order, and is tried again with the next write and here. Returns false
    // (and logs) if something is still unwritten or the checkpoint failed.
    bool Save();
    // The changes still waiting to be written.
    std::size_t Unsaved() const { return pending_.size(); }
    // At exit: one last try, waiting up to `waitMs` for a lock; the message for what is lost.
    std::optional<std::string> FinalSave(int waitMs);

private:
    using Value = PrefValue;
    // One queued change: a value, or a delete (no value); `all` deletes every key.
    struct Change {
        std::string key;
        std::optional<Value> value;
        bool all = false;
    };
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const noexcept {
            return std::hash<std::string_view>{}(s);
        }
    };
    using Cache = std::unordered_map<std::string, Value, KeyHash, std::equal_to<>>;

    enum class OpenResult { Ok, Damaged, Failed };
    OpenResult TryOpen(const std::string &target, std::string &reason);
    // Parts of TryOpen; each returns the SQLite code of the first step that fails.
    int SetJournal(const std::string &target, bool fresh);
    int PrepareStatements();
    void CloseDb();
    int LoadCache();
    void Queue(Change change);
    // Writes the queue, more than one change in one transaction; keeps it all when refused.
    bool Flush();
    bool Execute(const Change &change);
    void Remember(std::string_view key, Value value);

    sqlite3 *db_ = nullptr;
    sqlite3_stmt *upsert_ = nullptr;
    sqlite3_stmt *delete_ = nullptr;
    sqlite3_stmt *deleteAll_ = nullptr;
    std::filesystem::path file_;
    Cache cache_;
    std::vector<Change> pending_;
    // Set after a refused write so a full disk logs once instead of once per frame.
    bool writeFailing_ = false;
    bool lossReported_ = false; // FinalSave told the player; Close need not say it again
    std::string lastError_;
};

// The game-wide preferences. Before Open (or after a failed one) it keeps values in memory.
class PlayerPrefs {
public:
    // Uses "prefs.db" inside `dataDir`, creating the folder if needed. On failure returns a
    // message naming the folder and keeps working from memory.
    static std::optional<std::string> Open(const std::filesystem::path &dataDir);
    static std::optional<std::string> OpenInMemory();
    static void Close();
    static bool IsOpen();

    static void SetInt(std::string_view key, int value);
    static int GetInt(std::string_view key, int def = 0);
    static void SetFloat(std::string_view key, float value);
    static float GetFloat(std::string_view key, float def = 0.0f);
    static void SetString(std::string_view key, std::string_view value);
    static void Apply(const PrefsBatch &batch);
    static std::string GetString(std::string_view key, std::string def = "");
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    static bool Save();
    // See PrefsStore::FinalSave.
    static std::optional<std::string> FinalSave(int waitMs);

    // The store behind the facade, for tools and tests.
    static PrefsStore &Store();
};

} // namespace fw
