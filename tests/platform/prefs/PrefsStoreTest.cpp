/*
 * Drives PrefsStore, and the static PlayerPrefs on top of it, against real SQLite files in
 * temporary folders. Most tests write through the live store, then close and reopen it, so that
 * the second round of checks can only be met from the file. Refused writes are produced by taking
 * SQLite's write lock on a second connection, and damage by placing broken bytes where the store
 * is about to open. Results are read from the getters, the folder's contents and the log, which
 * tests clear just before the step whose lines they count. An open that returns no value has
 * succeeded; a value is the error text.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <variant>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/prefs/PlayerPrefs.h"
#include "tests/platform/prefs/PrefsTestUtil.h"

namespace fw {
namespace {

using test::TempDir;
using Value = std::variant<int, float, std::string>;

// The alternative held by the variant selects both the setter and the expected PrefType. Its index
// is 0 for int, 1 for float and 2 for string, and the type-replacement test relies on that order.
struct Case {
    std::string key;
    Value value;
};

// get_if gives null for any other alternative, so the last branch is reached only by strings.
void Set(PrefsStore &s, const Case &c) {
    if (auto *i = std::get_if<int>(&c.value))
        s.SetInt(c.key, *i);
    else if (auto *f = std::get_if<float>(&c.value))
        s.SetFloat(c.key, *f);
    else
        s.SetString(c.key, std::get<std::string>(c.value));
}

// Floats compare by bits so -0 and NaN count; NaN only needs to stay NaN.
void ExpectStored(const PrefsStore &s, const Case &c) {
    SCOPED_TRACE("key '" + c.key + "'");
    // A fatal assertion leaves this helper only; the calling test carries on with its next case.
    ASSERT_TRUE(s.HasKey(c.key));
    if (auto *i = std::get_if<int>(&c.value)) {
        EXPECT_EQ(s.TypeOf(c.key), PrefType::Int);
        // The default passed here is a value no case stores, so a read that fell back to it cannot
        // pass as a hit.
        EXPECT_EQ(s.GetInt(c.key, 12345), *i);
    } else if (auto *f = std::get_if<float>(&c.value)) {
        EXPECT_EQ(s.TypeOf(c.key), PrefType::Float);
        float got = s.GetFloat(c.key, 12345.0f);
        if (std::isnan(*f))
            EXPECT_TRUE(std::isnan(got));
        else
            EXPECT_EQ(std::bit_cast<std::uint32_t>(got), std::bit_cast<std::uint32_t>(*f))
                << got << " vs " << *f;
    } else {
        EXPECT_EQ(s.TypeOf(c.key), PrefType::String);
        EXPECT_EQ(s.GetString(c.key, "default"), std::get<std::string>(c.value));
    }
}

// Counts error level alone: warnings and the notice that writing works again are left out, so the
// result is the number of reported failures since the last Log::Clear.
std::size_t ErrorLines() {
    std::size_t n = 0;
    for (const auto &l : Log::Lines())
        n += l.level == LogLevel::Error;
    return n;
}

class PrefsStoreTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(store.Open(file)); }
    // Closing first drops the values held in memory, so whatever is read afterwards has come back
    // from disk.
    void Reopen() {
        store.Close();
        ASSERT_FALSE(store.Open(file));
    }
    // Member order matters: file is built from dir, and destruction runs in reverse, so the store
    // lets go of the database before the folder object is destroyed.
    TempDir dir;
    std::filesystem::path file = dir / "prefs.db";
    PrefsStore store;
};

TEST_F(PrefsStoreTest, ValuesSurviveCloseAndReopen) {
    const float inf = std::numeric_limits<float>::infinity();
    // The numeric cases sit at the edges where a detour through another type or through text would
    // lose something: both int limits, the smallest denormal, the infinities and negative zero.
    // The last string passes its length, 3, because building it from the bare literal would stop
    // at the zero byte and leave just "a".
    const std::vector<Case> cases = {
        {"zero", 0},
        {"negative", -1},
        {"int max", std::numeric_limits<int>::max()},
        {"int min", std::numeric_limits<int>::min()},
        {"volume", 0.1f},
        {"negative zero", -0.0f},
        {"float max", std::numeric_limits<float>::max()},
        {"tiny", std::numeric_limits<float>::denorm_min()},
        {"inf", inf},
        {"minus inf", -inf},
        {"nan", std::numeric_limits<float>::quiet_NaN()},
        {"empty", std::string()},
        {"farm", std::string("Willow Creek")},
        {"long", std::string(200000, 'x')},
        {"nul inside", std::string("a\0b", 3)},
    };
    for (const auto &c : cases)
        Set(store, c);
    // A default string_view has no data pointer; it still means "", never SQL NULL.
    store.SetString(std::string_view{}, "empty key");
    store.SetString("null view", std::string_view{});
    for (const auto &c : cases)
        ExpectStored(store, c);

    Reopen();
    // The two string_view writes add a key each to the 15 cases, so 17 rows are expected.
    EXPECT_EQ(store.Size(), cases.size() + 2);
    for (const auto &c : cases)
        ExpectStored(store, c);
    EXPECT_EQ(store.GetString("", "missing"), "empty key");
    EXPECT_EQ(store.TypeOf("null view"), PrefType::String);
}

TEST_F(PrefsStoreTest, MissingKeyReadsCallersDefault) {
    store.SetInt("present", 7);
    // A store that was never opened has to answer reads just like an open one that lacks the key,
    // so both go through the same checks.
    PrefsStore unopened;
    for (const PrefsStore *s : {&store, &unopened}) {
        const PrefsStore &p = *s;
        EXPECT_FALSE(p.HasKey("missing"));
        EXPECT_EQ(p.GetInt("missing"), 0);
        EXPECT_EQ(p.GetInt("missing", -3), -3);
        EXPECT_EQ(p.GetFloat("missing"), 0.0f);
        EXPECT_EQ(p.GetFloat("missing", 2.5f), 2.5f);
        EXPECT_EQ(p.GetString("missing"), "");
        EXPECT_EQ(p.GetString("missing", "fallback"), "fallback");
        EXPECT_EQ(p.TypeOf("missing"), std::nullopt);
        // "present" does exist in the first store, so a lookup that ignored case would return 7
        // here.
        EXPECT_EQ(p.GetInt("Present", -1), -1) << "keys are case sensitive";
    }
}

TEST_F(PrefsStoreTest, OtherTypeReadsDefaultAndSettingReplacesType) {
    // The int 42 and the string "42" are both included, so a getter that converted between types
    // would be caught returning a value instead of the default.
    const std::vector<Case> kinds = {{"k", 42}, {"k", 1.5f}, {"k", std::string("42")}};
    for (const auto &first : kinds) {
        // All nine ordered pairs run on the same key without clearing it, same-type pairs
        // included. Size must stay 1, since a change of type replaces the row and does not add a
        // second one.
        for (const auto &second : kinds) {
            SCOPED_TRACE(std::to_string(first.value.index()) + " then " +
                         std::to_string(second.value.index()));
            Set(store, first);
            Set(store, second);
            // Pass 0 checks the live store and pass 1 the reopened one. The Reopen that ends pass
            // 1 only gives the next pair a fresh start.
            for (int pass = 0; pass < 2; ++pass) {
                EXPECT_EQ(store.Size(), 1u);
                ExpectStored(store, second);
                const std::size_t t = second.value.index();
                // Each getter of another type must yield the caller's default. For a stored 1.5f,
                // GetInt has to return -9, not 1.
                if (t != 0) {
                    EXPECT_EQ(store.GetInt("k", -9), -9);
                }
                if (t != 1) {
                    EXPECT_EQ(store.GetFloat("k", -9.0f), -9.0f);
                }
                if (t != 2) {
                    EXPECT_EQ(store.GetString("k", "dflt"), "dflt");
                }
                Reopen();
            }
        }
    }
}

TEST_F(PrefsStoreTest, DeleteKeyAndDeleteAllArePersisted) {
    store.SetInt("a", 1);
    store.SetFloat("b", 2.0f);
    store.SetString("c", "three");
    store.DeleteKey("b");
    // Deleting an absent key must change nothing; the size of 2 after the reopen covers both this
    // call and the real deletion.
    store.DeleteKey("never set");
    EXPECT_FALSE(store.HasKey("b"));
    EXPECT_EQ(store.GetFloat("b", -1.0f), -1.0f);

    Reopen();
    EXPECT_TRUE(store.HasKey("a"));
    EXPECT_FALSE(store.HasKey("b"));
    EXPECT_EQ(store.GetString("c"), "three");
    EXPECT_EQ(store.Size(), 2u);

    store.DeleteAll();
    EXPECT_EQ(store.Size(), 0u);
    // Size was already 0 in memory, so this reopen is what proves the rows have left the file as
    // well.
    Reopen();
    EXPECT_EQ(store.Size(), 0u);

    // Still writable after wiping, and a deleted key can come back.
    store.SetInt("b", 5);
    Reopen();
    EXPECT_EQ(store.GetInt("b"), 5);
}

TEST_F(PrefsStoreTest, HostileKeysAndValuesAreStoredVerbatim) {
    // The two strings with a zero byte share the prefix "nul" and differ only after it. If keys
    // were cut at the zero they would merge into one row and the size check would come out short.
    // Their explicit lengths, 8 and 9, keep the tail in the std::string.
    const std::vector<std::string> nasty = {
        "'",
        "\"",
        "''; --",
        "a; DROP TABLE prefs; --",
        "'); DELETE FROM prefs; --",
        "x' OR '1'='1",
        "?1",
        ":key",
        "%_*\\",
        "ключ настроек",
        "作物 🌾🚜",
        std::string("nul\0tail", 8),
        std::string("nul\0other", 9),
        "\xff\xfe not utf-8",
    };
    // An ordinary row that must outlive the rest: SQL run by accident from a key or value could
    // drop or empty the table.
    store.SetInt("sentinel", 99);
    std::vector<Case> cases;
    for (std::size_t i = 0; i < nasty.size(); ++i) {
        // Pairing from both ends gives every string a turn as a key and as a value: with 14
        // strings, number 0 stores number 13. The second case stores it once more under a plain
        // key, so a failure can be pinned on the key or on the value.
        cases.push_back({nasty[i], nasty[nasty.size() - 1 - i]});
        cases.push_back({"value of " + std::to_string(i), nasty[i]});
    }
    for (const auto &c : cases)
        Set(store, c);
    Reopen();
    EXPECT_EQ(store.Size(), cases.size() + 1);
    EXPECT_EQ(store.GetInt("sentinel"), 99);
    for (const auto &c : cases)
        ExpectStored(store, c);

    // The key reads like a statement that empties the table, yet just its own row may go: 29 rows
    // become 28, which is cases.size().
    store.DeleteKey("'); DELETE FROM prefs; --");
    Reopen();
    EXPECT_EQ(store.Size(), cases.size());
}

TEST_F(PrefsStoreTest, SaveCheckpointsIntoTheMainFile) {
    store.SetInt("coins", 1200);
    store.SetString("farm", "North Field");
    ASSERT_TRUE(store.Save());
    // The main file alone, without its WAL, must now hold every key.
    TempDir copy;
    // Copied while the store is still open, so no closing checkpoint has helped; only Save can
    // have moved the rows into this file.
    std::filesystem::copy_file(file, copy / "prefs.db");
    PrefsStore other;
    ASSERT_FALSE(other.Open(copy / "prefs.db"));
    EXPECT_EQ(other.GetInt("coins"), 1200);
    EXPECT_EQ(other.GetString("farm"), "North Field");

    store.SetInt("coins", 1300);
    EXPECT_TRUE(store.Save());
    Reopen();
    EXPECT_EQ(store.GetInt("coins"), 1300);
}

TEST_F(PrefsStoreTest, SaveReportsACheckpointItCouldNotFinish) {
    // A reader still on an older snapshot keeps the newest frames out of the main file.
    store.SetInt("coins", 1);
    sqlite3 *reader = nullptr;
    ASSERT_EQ(sqlite3_open_v2(file.c_str(), &reader, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    // A plain BEGIN takes no snapshot in SQLite; the SELECT does. Without it the reader would hold
    // nothing back and the checkpoint could finish.
    ASSERT_EQ(sqlite3_exec(reader, "BEGIN; SELECT count(*) FROM prefs;", nullptr, nullptr, nullptr),
              SQLITE_OK);
    // This commit lands in the WAL after the reader's snapshot. Writing succeeds, since WAL
    // readers do not block a writer, but the checkpoint cannot copy the new frame yet.
    store.SetInt("coins", 2);
    Log::Clear();
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(ErrorLines(), 1u);
    sqlite3_exec(reader, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close_v2(reader);
    // With the reader's transaction over, the same call can finish without any new write.
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(store.GetInt("coins"), 2);
}

TEST_F(PrefsStoreTest, RefusedWriteLogsOnceAndKeepsValueInMemory) {
    store.SetInt("before", 1);
    // Another connection holding the write lock makes SQLite refuse our writes.
    sqlite3 *locker = nullptr;
    ASSERT_EQ(sqlite3_open_v2(file.c_str(), &locker, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    // IMMEDIATE takes the write lock at once instead of at the first write, so the store's next
    // write is certain to meet it.
    ASSERT_EQ(sqlite3_exec(locker, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    Log::Clear();
    store.SetInt("coins", 10);
    store.SetString("farm", "kept");
    store.DeleteKey("before");
    EXPECT_EQ(store.GetInt("coins"), 10);
    EXPECT_EQ(store.GetString("farm"), "kept");
    EXPECT_FALSE(store.HasKey("before"));
    EXPECT_EQ(ErrorLines(), 1u) << "a run of refused writes logs one line, not one per call";
    // The single line names the key of the first refused write; the later refusals of farm and
    // before add none.
    EXPECT_TRUE(Log::Contains("'coins'"));
    EXPECT_TRUE(Log::Contains(file.string()));

    sqlite3_exec(locker, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close_v2(locker);

    // The first write after the lock is released takes the waiting changes with it: coins, farm,
    // the deletion of before, and after itself make the 4 in the log line. The write of coins = 11
    // follows and is not part of that count.
    store.SetInt("after", 3);
    store.SetInt("coins", 11);
    EXPECT_EQ(ErrorLines(), 1u);
    EXPECT_TRUE(Log::Contains("works again (4 change(s) written)"));
    Reopen();
    EXPECT_EQ(store.GetInt("after"), 3);
    EXPECT_EQ(store.GetInt("coins"), 11);
    // The refused changes went with the next write, not only the last one.
    EXPECT_EQ(store.GetString("farm"), "kept");
    EXPECT_FALSE(store.HasKey("before"));
}

// Holds the write lock of `file` from another connection while it lives.
struct WriteLock {
    sqlite3 *db = nullptr;
    // Uses EXPECT because GoogleTest's fatal assertions return from the function, which a
    // constructor does not allow. A failed lock is recorded, but the test goes on.
    explicit WriteLock(const std::filesystem::path &file) {
        EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    // The lock ends with the enclosing block, so tests put the refused writes inside the block and
    // the recovery after it.
    ~WriteLock() {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close_v2(db);
    }
};

TEST_F(PrefsStoreTest, RefusedWritesAreRetriedInOrderBySaveAndNothingIsLost) {
    {
        WriteLock lock(file);
        for (int i = 0; i < 300; ++i)
            store.SetInt("key" + std::to_string(i), i);
        store.SetString("key7", "overwritten while refused");
        // There were 301 calls but 300 changes are waiting: the second write to key7 replaces its
        // pending entry, so the count goes by key, not by call.
        EXPECT_EQ(store.Unsaved(), 300u);
        EXPECT_FALSE(store.Save()) << "a Save that could not write must say so";
        // Returns a message when changes are still unwritten, and no value when none are left. The
        // text must carry the count, the file and SQLite's own reason.
        const auto lost = store.FinalSave(0);
        ASSERT_TRUE(lost);
        EXPECT_NE(lost->find("300 saved change(s) could not be written to '" + file.string()),
                  std::string::npos)
            << *lost;
        EXPECT_NE(lost->find("database is locked"), std::string::npos) << *lost;
    }
    // No setter runs between the release of the lock and this call, so Save itself has to write
    // the waiting changes.
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(store.Unsaved(), 0u);
    EXPECT_EQ(store.FinalSave(0), std::nullopt);
    Reopen();
    EXPECT_EQ(store.Size(), 300u);
    EXPECT_EQ(store.GetInt("key299"), 299);
    // The later of the two pending writes must win, and with it the change of type from int to
    // string.
    EXPECT_EQ(store.GetString("key7"), "overwritten while refused");
}

TEST_F(PrefsStoreTest, ABatchIsOneTransaction) {
    store.Apply(PrefsBatch().SetInt("TotalCash", 100).SetInt("Vehicle2", 1).SetString("n", "x"));
    EXPECT_EQ(store.GetInt("TotalCash"), 100);
    {
        // A batch refused as a whole stays whole: neither half reaches the file on its own.
        WriteLock lock(file);
        store.Apply(PrefsBatch().SetInt("TotalCash", 40).SetInt("Vehicle3", 1));
        EXPECT_EQ(store.Unsaved(), 2u);
        // A second store sees only what has reached the file, so it shows the cash from before the
        // refused batch and no vehicle. Cash of 40 without Vehicle3, or the reverse, would mean
        // the batch had been split.
        PrefsStore other;
        ASSERT_FALSE(other.Open(file));
        EXPECT_EQ(other.GetInt("TotalCash"), 100);
        EXPECT_FALSE(other.HasKey("Vehicle3"));
    }
    EXPECT_TRUE(store.Save());
    Reopen();
    EXPECT_EQ(store.GetInt("TotalCash"), 40);
    EXPECT_EQ(store.GetInt("Vehicle3"), 1);
    EXPECT_EQ(store.GetString("n"), "x");
}

TEST(PrefsStoreDamage, AForeignTableIsMovedAsideLikeDamage) {
    TempDir dir;
    const auto file = dir / "prefs.db";
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    // This is a healthy database, so no integrity check would reject it. Only a comparison of the
    // table's columns can tell that it is not a prefs file.
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TABLE prefs (id INTEGER PRIMARY KEY, name TEXT);"
                           "INSERT INTO prefs (name) VALUES ('theirs');",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    Log::Clear();
    PrefsStore store;
    // Replacing the file counts as a successful open; the caller gets no error, and the log alone
    // tells what happened.
    ASSERT_EQ(store.Open(file), std::nullopt);
    EXPECT_TRUE(Log::Contains("the table prefs has the columns (id,name), not (key,type,value)"));
    EXPECT_TRUE(Log::Contains("moved it to"));
    store.SetInt("coins", 5);
    store.Close();
    ASSERT_FALSE(store.Open(file));
    EXPECT_EQ(store.GetInt("coins"), 5);
    // The extension runs from the last dot, so a moved file's extension starts with ".damaged-",
    // and rfind at position 0 tests for that prefix. Each match adds one; the -wal and -shm
    // companions are skipped so that one move counts once.
    int copies = 0;
    for (const auto &e : std::filesystem::directory_iterator(dir.Path()))
        copies += e.path().extension().string().rfind(".damaged-", 0) == 0 &&
                  e.path().string().find("-wal") == std::string::npos &&
                  e.path().string().find("-shm") == std::string::npos;
    EXPECT_EQ(copies, 1);
}

// One way to break a store. bytes is a plain function pointer, so the table's lambdas must not
// capture anything; they get a scratch path for building a real store first.
struct Damage {
    const char *name;
    const char *reason; // expected in the warning, if not empty
    bool withWal;
    std::string (*bytes)(const std::filesystem::path &scratch);
};

// The fixed seed gives the same bytes on each run, so a failing case can be repeated, while
// different seeds give contents that can be told apart.
std::string Garbage(std::size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::string s(n, '\0');
    for (auto &ch : s)
        ch = static_cast<char>(rng());
    return s;
}

// The bytes of a real, cleanly closed store holding `keys` keys.
std::string RealStoreBytes(const std::filesystem::path &scratch, int keys) {
    {
        // The inner block destroys the store before the file is read. SQLite folds the WAL into
        // the main file when the last connection closes, so the main file's bytes alone then hold
        // all keys.
        PrefsStore s;
        EXPECT_FALSE(s.Open(scratch));
        for (int i = 0; i < keys; ++i)
            s.SetString("key " + std::to_string(i), std::string(40, 'v'));
    }
    return test::ReadFile(scratch);
}

const Damage kDamages[] = {
    {"random bytes", "", true, [](const std::filesystem::path &) { return Garbage(8192, 1); }},
    {"text file", "", false,
     [](const std::filesystem::path &) { return std::string("volume=0.8\nfarm=North\n"); }},
    {"header then garbage", "", false,
     [](const std::filesystem::path &) {
         // The length of 16 takes in the literal's closing zero, which belongs to SQLite's header
         // string. The file therefore passes for a database until its further contents are looked
         // at.
         return std::string("SQLite format 3", 16) + Garbage(8192, 2);
     }},
    {"real store with a trashed page", "", false,
     [](const std::filesystem::path &scratch) {
         std::string bytes = RealStoreBytes(scratch, 2000);
         // Ensures the file reaches well past the range overwritten next, so the damage falls
         // inside it.
         EXPECT_GT(bytes.size(), 3 * 4096u);
         // Bytes 4096 to 8191 are replaced by as many others: the header and the file's length
         // stay as they were, and only the contents are wrong.
         bytes.replace(4096, 4096, Garbage(4096, 3));
         return bytes;
     }},
    // Reads still work here; only the check at open notices.
    {"wrong freelist count", "freelist", false,
     [](const std::filesystem::path &scratch) {
         std::string bytes = RealStoreBytes(scratch, 10);
         // SQLite keeps the number of free pages big-endian in header bytes 36 to 39. Setting the
         // last one to 7 claims free pages in a store from which nothing was ever deleted.
         bytes[39] = 7;
         return bytes;
     }},
};

TEST(PrefsStoreDamage, DamagedFileIsMovedAsideAndAFreshStoreStarts) {
    for (const auto &d : kDamages) {
        SCOPED_TRACE(d.name);
        // A new folder for each case, so the search below cannot pick up a copy left by the one
        // before.
        TempDir dir;
        const auto file = dir / "prefs.db";
        const std::string bytes = d.bytes(dir / "scratch.db");
        test::WriteFile(file, bytes);
        if (d.withWal)
            test::WriteFile(dir / "prefs.db-wal", Garbage(4096, 4));

        Log::Clear();
        PrefsStore store;
        ASSERT_EQ(store.Open(file), std::nullopt);
        EXPECT_EQ(store.Size(), 0u);

        std::filesystem::path moved;
        for (const auto &e : std::filesystem::directory_iterator(dir.Path())) {
            auto name = e.path().filename().string();
            if (name.starts_with("prefs.db.damaged-") && !name.ends_with("-wal") &&
                !name.ends_with("-shm"))
                moved = e.path();
        }
        ASSERT_FALSE(moved.empty()) << "no damaged copy was kept";
        // The copy must match byte for byte: moving the file aside may not repair or alter what
        // the player might still recover.
        EXPECT_EQ(test::ReadFile(moved), bytes);
        if (d.withWal) {
            // The WAL has to move along under the matching name. Left behind, it would sit beside
            // the fresh prefs.db as if it were its own log.
            auto movedWal = moved;
            movedWal += "-wal";
            EXPECT_TRUE(std::filesystem::exists(movedWal));
        }

        // One single warning must hold all the parts. The quote after the file's path matters: the
        // moved file's path begins with the same characters, so without it the new name alone
        // would satisfy the check for the old one.
        bool warned = false;
        for (const auto &l : Log::Lines())
            warned |= l.level == LogLevel::Warning &&
                      l.text.find(file.string() + "'") != std::string::npos &&
                      l.text.find(moved.string()) != std::string::npos &&
                      l.text.find(d.reason) != std::string::npos;
        EXPECT_TRUE(warned) << "expected a warning naming " << file << " and " << moved;

        store.SetInt("coins", 5);
        store.Close();
        // Clears the first open's warning, so the search for "damaged" below sees only what
        // opening the fresh file logs.
        Log::Clear();
        ASSERT_EQ(store.Open(file), std::nullopt);
        EXPECT_EQ(store.GetInt("coins"), 5);
        EXPECT_FALSE(Log::Contains("damaged"));
        EXPECT_EQ(test::IntegrityCheck(file), "ok");
    }
}

TEST(PrefsStoreDamage, SecondDamageInTheSameSecondKeepsBothCopies) {
    TempDir dir;
    PrefsStore store;
    // Seeds 0 and 1 make the two broken files differ. Round 1 overwrites the fresh store left by
    // round 0, which is why the store is closed at the end of each round.
    for (unsigned round = 0; round < 2; ++round) {
        test::WriteFile(dir / "prefs.db", Garbage(4096, round));
        ASSERT_EQ(store.Open(dir / "prefs.db"), std::nullopt);
        store.Close();
    }
    std::vector<std::string> copies;
    for (const auto &e : std::filesystem::directory_iterator(dir.Path()))
        if (e.path().filename().string().starts_with("prefs.db.damaged-"))
            copies.push_back(test::ReadFile(e.path()));
    // Two files of different content show that the second move neither overwrote the first copy
    // nor failed for want of a free name.
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_NE(copies[0], copies[1]);
}

// --- the game-wide facade ---

class PlayerPrefsTest : public ::testing::Test {
protected:
    // Runs even after a fatal assertion. The store behind PlayerPrefs is static and would
    // otherwise stay open on this test's folder into the next test.
    void TearDown() override { PlayerPrefs::Close(); }
    TempDir dir;
};

TEST_F(PlayerPrefsTest, OpensPrefsFileInDataFolder) {
    // Neither level exists yet, so Open has to create the whole path.
    const auto data = dir / "nested" / "furrow";
    ASSERT_EQ(PlayerPrefs::Open(data), std::nullopt);
    EXPECT_TRUE(std::filesystem::exists(data / "prefs.db"));
    PlayerPrefs::SetInt("coins", 3);
    PlayerPrefs::SetFloat("volume", 0.25f);
    PlayerPrefs::SetString("farm", "Hollow");
    EXPECT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::Close();

    // Closed: nothing from the file, but calls still work from memory.
    EXPECT_FALSE(PlayerPrefs::HasKey("coins"));
    PlayerPrefs::SetInt("scratch", 1);
    EXPECT_EQ(PlayerPrefs::GetInt("scratch"), 1);

    ASSERT_EQ(PlayerPrefs::Open(data), std::nullopt);
    // What was set while closed lived in memory only; opening must neither keep it nor write it
    // into the file.
    EXPECT_FALSE(PlayerPrefs::HasKey("scratch"));
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 3);
    EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 0.25f);
    EXPECT_EQ(PlayerPrefs::GetString("farm"), "Hollow");
    // volume was stored as a float, so reading it as a string gives the default here too.
    EXPECT_EQ(PlayerPrefs::GetString("volume", "n/a"), "n/a");
    PlayerPrefs::DeleteKey("coins");
    EXPECT_FALSE(PlayerPrefs::HasKey("coins"));
    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(PlayerPrefs::HasKey("farm"));
}

TEST_F(PlayerPrefsTest, InMemoryStoreWorksWithoutFiles) {
    ASSERT_EQ(PlayerPrefs::OpenInMemory(), std::nullopt);
    PlayerPrefs::SetString("k", "v");
    EXPECT_EQ(PlayerPrefs::GetString("k"), "v");
    // With no file to write to, Save must still report success, so callers need no special case
    // for this mode.
    EXPECT_TRUE(PlayerPrefs::Save());
}

TEST_F(PlayerPrefsTest, UnusableDataFolderIsAnErrorNotACrash) {
    test::WriteFile(dir / "regular", "not a folder");
    // A folder named prefs.db makes the data folder itself usable while the database inside it
    // cannot be opened.
    std::filesystem::create_directories(dir / "db is folder" / "prefs.db");
    const std::filesystem::path folders[] = {
        dir / "regular" / "data", // parent is a file: cannot create
        dir / "regular",          // the folder itself is a file
        dir / "db is folder",     // prefs.db cannot be opened as a file
    };
    for (const auto &folder : folders) {
        SCOPED_TRACE(folder.string());
        auto err = PlayerPrefs::Open(folder);
        ASSERT_TRUE(err.has_value());
        EXPECT_NE(err->find("'" + folder.string() + "'"), std::string::npos) << *err;
        EXPECT_FALSE(PlayerPrefs::IsOpen());
        // After a failed open the game can go on with values held in memory, though nothing is
        // stored.
        PlayerPrefs::SetInt("coins", 4);
        EXPECT_EQ(PlayerPrefs::GetInt("coins"), 4);
    }
    // The file in the way must be left as it was, not moved aside like a damaged store.
    EXPECT_EQ(test::ReadFile(dir / "regular"), "not a folder");
}

} // namespace
} // namespace fw
