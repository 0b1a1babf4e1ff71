// A purchase and a reward with its completion key are each one save: with the file locked both
// wait together, and neither reaches the file without the other.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>
#include <unistd.h>

#include "menus/Cash.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/prefs/PlayerPrefs.h"

namespace {

namespace fs = std::filesystem;

// Holds the preferences file locked through a second database connection, so a test can look at
// what waits in memory and what is on disk at the same moment.
struct CashSaveTest : ::testing::Test {
    // Process number and test name keep runs that go on side by side out of each other's files.
    fs::path dir = fs::temp_directory_path() /
                   ("furrow-cash-" + std::to_string(::getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fw::Engine engine;
    sqlite3 *lock = nullptr;

    void SetUp() override {
        fw::Log::SetEcho(false);
        fs::remove_all(dir);
        ASSERT_EQ(fw::PlayerPrefs::Open(dir), std::nullopt);
    }
    void TearDown() override {
        // Gives up the lock first, so that a test which stopped half way does not leave the file
        // locked while the preferences close.
        Unlock();
        fw::PlayerPrefs::Close();
        fs::remove_all(dir);
    }
    void Lock() {
        ASSERT_EQ(sqlite3_open((dir / "prefs.db").c_str(), &lock), SQLITE_OK);
        // Takes the write lock at once instead of at the first write. Other connections can still
        // read, which is why OnDisk works while saves have to wait.
        ASSERT_EQ(sqlite3_exec(lock, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    void Unlock() {
        // Lets TearDown call this again after the test has already unlocked.
        if (!lock)
            return;
        sqlite3_exec(lock, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(lock);
        lock = nullptr;
    }
    // What a fresh start of the game would read.
    int OnDisk(const std::string &key) {
        // A separate store sees only what has reached the file, not the values waiting in
        // PlayerPrefs; -1 means the key is absent.
        fw::PrefsStore other;
        EXPECT_EQ(other.Open(dir / "prefs.db"), std::nullopt);
        return other.GetInt(key, -1);
    }
};

TEST_F(CashSaveTest, APurchaseIsOneSave) {
    fw::PlayerPrefs::SetInt("TotalCash", 1000);
    auto *low = fw::GameObject::Create("LowCash");
    auto *bought = fw::GameObject::Create("Bought");
    low->SetActive(false);
    bought->SetActive(false);
    // Locked after the 1000 was written, so the file keeps the old total while memory already says
    // 1000 - 400 = 600.
    Lock();
    cash::Purchase("Vehicle1", 400, fw::Ref<fw::GameObject>(low), fw::Ref<fw::GameObject>(bought));
    EXPECT_EQ(cash::Total(), 600);
    EXPECT_EQ(fw::PlayerPrefs::Store().Unsaved(), 2u) << "both wait for the file";
    EXPECT_EQ(OnDisk("TotalCash"), 1000);
    EXPECT_EQ(OnDisk("Vehicle1"), -1);
    Unlock();
    EXPECT_TRUE(fw::PlayerPrefs::Save());
    EXPECT_EQ(OnDisk("TotalCash"), 600);
    EXPECT_EQ(OnDisk("Vehicle1"), 1);
}

TEST_F(CashSaveTest, ARewardWithItsKeyIsOneSave) {
    fw::PlayerPrefs::SetInt("TotalCash", 100);
    Lock();
    // The key travels in the same batch as the new total of 100 + 500, so two values wait
    // together.
    cash::Add(500, fw::PrefsBatch().SetInt("Level3", 1));
    EXPECT_EQ(fw::PlayerPrefs::Store().Unsaved(), 2u);
    EXPECT_EQ(OnDisk("Level3"), -1);
    Unlock();
    // Adds nothing to the total but still saves.
    cash::Add(0); // the next save takes the waiting ones along
    EXPECT_EQ(fw::PlayerPrefs::Store().Unsaved(), 0u);
    EXPECT_EQ(OnDisk("TotalCash"), 600);
    EXPECT_EQ(OnDisk("Level3"), 1);
}

} // namespace
