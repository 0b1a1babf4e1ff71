// LevelSelection: open and locked level buttons, the pages and the way into the gameplay scene.
#include "LevelSelection.h"

#include <algorithm>
#include <cstddef>
#include <stdexcept>

#include "MainMenu.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ProcessState.h"
#include "platform/engine/Time.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Selectable.h"

int LevelSelection::LevelNo = 0;

namespace {

fw::Button &ButtonOn(fw::GameObject &object) {
    fw::Button *b = object.GetComponent<fw::Button>();
    if (!b)
        throw fw::MissingReference("no button control on '" + object.name + "'");
    return *b;
}

} // namespace

std::string LevelSelection::LevelKey(int n) {
    return "Level" + std::to_string(n);
}

void LevelSelection::Awake() {
    instance = this;
}

void LevelSelection::Start() {
    fw::Time::timeScale = 1.0f;
    if (fw::PlayerPrefs::GetInt("UnlockLevels", 0) == 1 && !levelsUnlocked) {
        levelsUnlocked = true;
        UnlockAllLevels();
    }
    for (std::size_t i = 0; i < LevelButton.size(); ++i) {
        fw::GameObject &b = *LevelButton.at(i);
        const int position = static_cast<int>(i);
        if (fw::PlayerPrefs::GetInt(LevelKey(position), 0) == 1) {
            ButtonOn(b).interactable = true;
            b.child(0).SetActive(false); // the lock icon
            // The page of the highest open button shows first, unless everything is open.
            // A button past the last page (counts the scene should not have) leaves the page
            // as it was rather than stopping the buttons after it from being set.
            if (fw::PlayerPrefs::GetInt("UnlockLevels", 0) == 0) {
                const int page = GetPanelIndex(position);
                if (page < static_cast<int>(Panel.size())) {
                    Panel.at(static_cast<std::size_t>(page))->SetActive(true);
                    currentPanel = page;
                }
            }
        } else {
            ButtonOn(b).interactable = false; // the lock icon stays as the scene has it
        }
    }
    UpdatePanelVisibility();
    UpdateButtonVisibility();
}

void LevelSelection::UnlockAllLevels() {
    for (std::size_t i = 0; i < LevelButton.size(); ++i)
        fw::PlayerPrefs::SetInt(LevelKey(static_cast<int>(i)), 1);
    // The one explicit write to storage in the menus.
    fw::PlayerPrefs::Save();
    levelsUnlocked = true;
}

int LevelSelection::GetPanelIndex(int levelIndex) const {
    const int pages = static_cast<int>(Panel.size());
    if (pages == 0)
        throw std::domain_error("the level pages have no page");
    const int perPage = std::max(1, static_cast<int>(LevelButton.size()) / pages);
    return levelIndex / perPage;
}

void LevelSelection::UpdatePanelVisibility() {
    for (std::size_t p = 0; p < Panel.size(); ++p)
        Panel.at(p)->SetActive(static_cast<int>(p) == currentPanel);
}

void LevelSelection::UpdateButtonVisibility() {
    leftButton->SetActive(currentPanel != 0);
    rightButton->SetActive(currentPanel != static_cast<int>(Panel.size()) - 1);
}

void LevelSelection::button(int Level) {
    // A locked button is not interactable, so its open state is not tested again here.
    LevelNo = Level;
    StartSequence(Loading());
}

fw::Sequence LevelSelection::Loading() {
    loading->SetActive(true);
    co_await fw::WaitForSeconds(2.0f);
    co_await fw::WaitForSeconds(1.0f);
    fw::SceneManager::LoadScene(GamePlayBuildIndex);
}

void LevelSelection::Left() {
    if (Panel.empty())
        return;
    const int pages = static_cast<int>(Panel.size());
    currentPanel = (pages + currentPanel - 1) % pages;
    UpdatePanelVisibility();
    UpdateButtonVisibility();
}

void LevelSelection::Right() {
    if (Panel.empty())
        return;
    const int pages = static_cast<int>(Panel.size());
    currentPanel = (currentPanel + 1) % pages;
    UpdatePanelVisibility();
    UpdateButtonVisibility();
}

void LevelSelection::levelTomode() {
    if (MainMenu::instance)
        MainMenu::instance->ENVSelection->SetActive(true);
    levelpanel->SetActive(false);
}

namespace {
const fw::ProcessReset resetStatics([] {
    LevelSelection::LevelNo = 0;
    LevelSelection::instance = nullptr;
});
} // namespace
