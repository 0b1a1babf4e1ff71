#pragma once
// The level pages of the main menu: level buttons spread over pages, each open or locked by its
// saved "Level" + position. The level chosen there travels into the gameplay scene through the
// static LevelNo.
//
// Creation (Awake) sets the handle; the first frame (Start) runs when the panel is first shown
// after the menu scene loads, and only then are the buttons opened or locked. Everything runs on
// the main thread; a missing reference or a bad index aborts only the call in progress.
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Sequence.h"

class LevelSelection : public fw::Behaviour {
public:
    // ---- scene references and state, in the designer's order --------------------------------
    // By position; each carries a button control, and its child 0 is the lock icon.
    std::vector<fw::Ref<fw::GameObject>> LevelButton;
    std::vector<fw::Ref<fw::GameObject>> Panel; // the pages, page 0 first
    fw::Ref<fw::GameObject> levelpanel;         // hidden by levelTomode
    fw::Ref<fw::GameObject> loading;            // shown before the gameplay scene loads
    // The level in play, counted from 0 (0 is the walk-in level). Lives for the whole run and
    // survives scene loads; never saved.
    static int LevelNo;
    int currentPanel = 0;
    fw::Ref<fw::GameObject> leftButton;  // shown on every page but the first
    fw::Ref<fw::GameObject> rightButton; // shown on every page but the last
    bool levelsUnlocked = false;         // "UnlockLevels" applied in this component's life
    // The level panel created last; empty once its scene is gone.
    static inline fw::Ref<LevelSelection> instance;

    void Awake() override; // creation
    void Start() override; // first frame

    // Saves "Level" + i = 1 for every button position and writes the store to storage at once.
    void UnlockAllLevels();
    // Page of the button at position levelIndex; throws when there is no page.
    int GetPanelIndex(int levelIndex) const;
    void UpdatePanelVisibility();
    void UpdateButtonVisibility();

    // Button handlers. Each level button passes its own level number to `button`.
    void button(int Level);
    void Left();
    void Right();
    void levelTomode(); // back to the environment panel

    // Loading panel, 2 s + 1 s, then the gameplay scene (build index 2).
    fw::Sequence Loading();

    static constexpr int GamePlayBuildIndex = 2;
    // "Level" + n, the saved completion key of level n.
    static std::string LevelKey(int n);
};
