// The level pages: open and locked buttons, the first page, the arrows, and the way into the
// gameplay scene.
#include "MenuPanelsFixture.h"
#include "platform/engine/Time.h"

#include <stdexcept>

using namespace menutest;
using fw::PlayerPrefs;

namespace {

// B level buttons over P pages on the menu's level panel; each button's child 0 is its lock.
struct LevelRig {
    LevelSelection *pages = nullptr;
    std::vector<fw::GameObject *> buttons, panels;
    fw::GameObject *loading = nullptr, *left = nullptr, *right = nullptr;

    // Pages are made before buttons, because each button is created as a child of its page.
    void Lay(Menu &m, int buttonCount, int pageCount) {
        fw::GameObject *p = m.levelPanel;
        pages = p->AddComponent<LevelSelection>();
        for (int i = 0; i < pageCount; ++i) {
            panels.push_back(Hidden("Page" + std::to_string(i), p));
            pages->Panel.emplace_back(panels.back());
        }
        // Whole division, raised to at least 1: 20 buttons on 2 pages give 10 each, and 2 buttons
        // on 4 pages give 0, which becomes 1. The inner max avoids a division by zero when there
        // are no pages.
        const int perPage = std::max(1, buttonCount / std::max(1, pageCount));
        for (int i = 0; i < buttonCount; ++i) {
            // The cap keeps a leftover button on a real page: with 5 buttons on 2 pages, button 4
            // works out as 4 / 2 = 2 and is laid on page 1. Without pages the buttons go straight
            // on the level panel.
            fw::GameObject *page =
                pageCount
                    ? panels.at(static_cast<std::size_t>(std::min(i / perPage, pageCount - 1)))
                    : p;
            // Object names count from 1 but saved keys count from 0, so the object "Level1" is
            // button 0 and is opened by the key "Level0".
            fw::GameObject *b = WithButton("Level" + std::to_string(i + 1), page);
            fw::GameObject::Create("Lock", b);
            buttons.push_back(b);
            pages->LevelButton.emplace_back(b);
        }
        loading = Hidden("LevelLoading", p);
        left = WithButton("LeftArrow", p);
        right = WithButton("RightArrow", p);
        pages->levelpanel = p;
        pages->loading = loading;
        pages->leftButton = left;
        pages->rightButton = right;
    }

    // Both halves are needed: a button that can be pressed but still shows its lock does not count
    // as open.
    bool Open(int i) const {
        return Interactable(buttons.at(i)) && !buttons.at(i)->child(0).activeSelf();
    }
    // Returns -1 when no page is shown and -2 when two or more are, so comparing with a page
    // number also proves that it is the only one showing.
    int ShownPage() const {
        int shown = -1;
        for (std::size_t i = 0; i < panels.size(); ++i)
            if (panels[i]->activeSelf())
                shown = shown == -1 ? static_cast<int>(i) : -2;
        return shown;
    }
};

// Kept apart from the gtest fixture so that LevelPages can make a new world, with a new engine and
// fresh run state, for each case of its loop.
struct LevelWorld {
    fw::Engine engine;
    Menu m;
    LevelRig l;

    LevelWorld() { FreshRun(); }
    void Lay(int buttonCount, int pageCount) {
        engine.Build([&] {
            m.Lay();
            l.Lay(m, buttonCount, pageCount);
        });
        engine.Step();
    }
    void Open() { Show(engine, m.levelPanel); }
};

struct LevelTest : ::testing::Test, LevelWorld {};

} // namespace

TEST_F(LevelTest, TheButtonsAreSetWhenThePanelFirstShows) {
    PlayerPrefs::SetInt("Level0", 1);
    Lay(4, 2);
    EXPECT_FALSE(l.pages->started());
    EXPECT_TRUE(Interactable(l.buttons[0])) << "untouched until the panel shows";
    Open();
    EXPECT_EQ(LevelSelection::instance.get(), l.pages);
    EXPECT_TRUE(l.Open(0));
    // No "Level1" key was saved, so the first frame turned this button off.
    EXPECT_FALSE(Interactable(l.buttons[1]));
}

TEST(LevelPages, FreshInstallLocksEveryButtonOnPageZero) {
    // With two pages the right arrow shows on page 0; with a single page, page 0 is also the last
    // one and neither arrow shows.
    struct Case {
        int buttons, pages;
        bool right;
    } cases[] = {{10, 2, true}, {3, 1, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.pages);
        LevelWorld t;
        t.Lay(c.buttons, c.pages);
        fw::Time::timeScale = 0.0f;
        t.Open();
        EXPECT_EQ(fw::Time::timeScale, 1.0f);
        for (auto *b : t.l.buttons) {
            EXPECT_FALSE(Interactable(b));
            EXPECT_TRUE(b->child(0).activeSelf()) << "the lock stays as the scene has it";
        }
        EXPECT_EQ(t.l.ShownPage(), 0);
        EXPECT_FALSE(t.l.left->activeSelf());
        EXPECT_EQ(t.l.right->activeSelf(), c.right);
    }
}

TEST_F(LevelTest, OpensOnThePageOfTheHighestOpenButton) {
    // Keys 0 to 12 open thirteen buttons. With 20 / 2 = 10 buttons a page, button 12 lies on page
    // 12 / 10 = 1, which is the last page, so only the left arrow remains.
    for (int i = 0; i <= 12; ++i)
        PlayerPrefs::SetInt(LevelSelection::LevelKey(i), 1);
    Lay(20, 2);
    Open();
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(l.Open(i), i <= 12) << i;
    EXPECT_EQ(l.pages->currentPanel, 1);
    EXPECT_EQ(l.ShownPage(), 1);
    EXPECT_TRUE(l.left->activeSelf());
    EXPECT_FALSE(l.right->activeSelf());
}

TEST_F(LevelTest, OnlyASavedOneOpensAButton) {
    // As with the vehicles, only the value 1 opens a button. The 2 does not count when the opening
    // page is chosen either.
    PlayerPrefs::SetInt("Level1", 2);
    Lay(4, 2);
    Open();
    EXPECT_FALSE(Interactable(l.buttons[1]));
    EXPECT_EQ(l.ShownPage(), 0);
}

TEST_F(LevelTest, UnlockLevelsOpensEveryButtonOnPageZeroAndSavesTheKeys) {
    PlayerPrefs::SetInt("UnlockLevels", 1);
    Lay(20, 2);
    Open();
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(PlayerPrefs::GetInt(LevelSelection::LevelKey(i)), 1) << i;
        EXPECT_TRUE(l.Open(i)) << i;
    }
    // The keys written run from Level0 to Level19; Level20 would be one past the last button.
    EXPECT_FALSE(PlayerPrefs::HasKey("Level20"));
    EXPECT_TRUE(l.pages->levelsUnlocked);
    // Button 19 is open and lies on page 1, but this path does not move to the page of the highest
    // open button.
    EXPECT_EQ(l.ShownPage(), 0);
    EXPECT_FALSE(l.left->activeSelf());
    EXPECT_TRUE(l.right->activeSelf());
}

TEST_F(LevelTest, UnlockLevelsSetLaterWaitsForTheNextFirstFrame) {
    Lay(4, 2);
    Open();
    PlayerPrefs::SetInt("UnlockLevels", 1);
    m.levelPanel->SetActive(false);
    // Showing the panel a second time does not repeat the first frame, and only the first frame
    // reads "UnlockLevels".
    Open();
    EXPECT_FALSE(PlayerPrefs::HasKey("Level0"));
    EXPECT_FALSE(Interactable(l.buttons[0]));
}

TEST_F(LevelTest, ALevelButtonLoadsTheGameplaySceneThreeSecondsLater) {
    engine.RegisterScene("GamePlay", LevelSelection::GamePlayBuildIndex,
                         [] { fw::GameObject::Create("Level"); });
    Lay(4, 2);
    Open();
    // There are only four buttons here. The number is stored in LevelNo as given, without being
    // checked against them.
    l.pages->button(5);
    EXPECT_EQ(LevelSelection::LevelNo, 5);
    EXPECT_TRUE(l.loading->activeSelf());
    // Nothing is queued at 2.9 s. The 0.2 s below passes the three-second mark, and the extra
    // Step() makes sure a queued load has been carried out.
    engine.Simulate(2.9f);
    EXPECT_FALSE(engine.HasPendingSceneLoad());
    engine.Simulate(0.2f);
    engine.Step();
    EXPECT_EQ(engine.activeScene().buildIndex, 2);
    EXPECT_EQ(LevelSelection::LevelNo, 5) << "survives the load";
    EXPECT_FALSE(PlayerPrefs::HasKey("Level5")) << "nothing saved";
    EXPECT_FALSE(LevelSelection::instance) << "its panel is gone";
}

TEST_F(LevelTest, ArrowsStepAndWrapOverThreePages) {
    Lay(6, 3);
    Open();
    // The presses run on from page 0: Left wraps to 2, then 1, then Right to 2, wrapping to 0,
    // then 1. The first press calls Left() while the left arrow is hidden, so the wrap works
    // whether or not the arrow shows.
    struct Step {
        bool pressRight; // else left
        int page;
        bool left, right;
    } steps[] = {
        {false, 2, true, false}, {false, 1, true, true}, {true, 2, true, false},
        {true, 0, false, true},  {true, 1, true, true},
    };
    for (const auto &s : steps) {
        if (s.pressRight)
            l.pages->Right();
        else
            l.pages->Left();
        SCOPED_TRACE(s.page);
        EXPECT_EQ(l.pages->currentPanel, s.page);
        EXPECT_EQ(l.ShownPage(), s.page);
        EXPECT_EQ(l.left->activeSelf(), s.left);
        EXPECT_EQ(l.right->activeSelf(), s.right);
    }
}

TEST_F(LevelTest, PageOfAButton) {
    // The page is the index divided by the buttons per page, which is at least 1. For 20 on 2 that
    // is 10 per page, so 9 gives 0 and 10 gives 1; for 2 on 4 it is 1 per page, so 1 gives 1.
    struct Case {
        int buttons, pages, index, page;
    } cases[] = {{20, 2, 9, 0}, {20, 2, 10, 1}, {6, 3, 5, 2}, {2, 4, 1, 1}, {9, 1, 8, 0}};
    for (const auto &c : cases) {
        // No engine or scene is needed, as only the sizes of the two lists count; their entries
        // stay empty.
        LevelSelection pages;
        pages.LevelButton.resize(static_cast<std::size_t>(c.buttons));
        pages.Panel.resize(static_cast<std::size_t>(c.pages));
        EXPECT_EQ(pages.GetPanelIndex(c.index), c.page)
            << c.buttons << " buttons, " << c.pages << " pages, button " << c.index;
    }
    LevelSelection none;
    none.LevelButton.resize(3);
    EXPECT_THROW(none.GetPanelIndex(1), std::domain_error) << "no page: no division by zero";
}

TEST_F(LevelTest, ArrowsWithNoPagesDoNothing) {
    Lay(0, 0);
    Open();
    l.pages->Left();
    l.pages->Right();
    // Without pages there is nothing to wrap to, so the number must not drop to -1 or climb to 1.
    EXPECT_EQ(l.pages->currentPanel, 0);
}

TEST_F(LevelTest, AButtonPastTheLastPageLeavesThePageAndTheOtherButtonsSet) {
    // 5 buttons on 2 pages put button 4 on page 2, which does not exist.
    PlayerPrefs::SetInt("Level1", 1);
    // Opens the button that has no page. The first frame still has to set the button itself and
    // only skip the change of page.
    PlayerPrefs::SetInt("Level4", 1);
    Lay(5, 2);
    Open();
    EXPECT_TRUE(l.Open(4));
    EXPECT_EQ(l.pages->currentPanel, 0);
    EXPECT_EQ(ErrorLines(), 0);
}

TEST_F(LevelTest, BackToTheEnvironmentPanel) {
    Lay(4, 2);
    Open();
    l.pages->levelTomode();
    EXPECT_TRUE(m.envPanel->activeSelf());
    EXPECT_FALSE(m.levelPanel->activeSelf());

    // Without a menu controller only the level panel hides.
    Open();
    // The first half of the test left this panel open. Unless it is hidden again, the check at the
    // end could not tell whether levelTomode() had shown it.
    m.envPanel->SetActive(false);
    fw::Destroy(m.menu);
    engine.Step();
    l.pages->levelTomode();
    EXPECT_FALSE(m.envPanel->activeSelf());
    EXPECT_FALSE(m.levelPanel->activeSelf());
}

TEST_F(LevelTest, ReturningToThePanelKeepsItsState) {
    Lay(4, 2);
    Open();
    l.pages->Right();
    // Saved after the first frame, so it changes nothing on the way back. The page also stays at
    // 1, where another first frame would have chosen page 0.
    PlayerPrefs::SetInt("Level0", 1);
    l.pages->levelTomode();
    m.envPanel->SetActive(false); // the environment choice leads back here
    Show(engine, m.levelPanel);
    EXPECT_EQ(l.pages->currentPanel, 1);
    EXPECT_FALSE(Interactable(l.buttons[0])) << "opens only with a new load of the menu";
}
