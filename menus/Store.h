#pragma once
// The store panel of the main menu: two ad-watching goals (remove ads; unlock everything) and
// free cash. It asks for no ad itself: the scene calls OnAdWatched, OnUnlockEverything and
// FreeReward, and each call counts one ad or pays once.
//
// The first frame (Start) runs when the store panel is first shown after the menu scene loads.
// Main thread only; a missing reference aborts only the call in progress.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Graphic.h"

class Store : public fw::Behaviour {
public:
    // The store that ran its first frame last; empty once its scene is gone.
    static inline fw::Ref<Store> instance;
    int Counter = 0;                 // toward removing ads ("AdsWatched")
    int UnlockEverythingCounter = 0; // toward unlocking everything ("OnUnlockEverything")
    int AdsToRemoveAll = 0;          // goals, scene data
    int AdsToUnlockEverything = 0;
    fw::Ref<fw::Text> CounterText;
    fw::Ref<fw::Text> CounterTextEverything;
    fw::Ref<fw::GameObject> RemodesAdsBtn;       // carries a button control
    fw::Ref<fw::GameObject> UnlockEverythingBtn; // carries a button control

    // First frame: loads both counters, writes both texts, disables the controls of goals
    // already reached and hides the remove-ads control once ads are removed.
    void Start() override;

    void UpdateCounterText();
    void UpdateCounterTextEverything();
    void OnAdWatched();
    void RemoveAdsPermanently();
    void OnUnlockEverything();
    void UnlockEverythingPermanently(); // ads removed, levels open, vehicles owned
    void FreeReward();                  // + 500 "TotalCash"
    void FreeRewardAd();                // bound in the scene; does nothing

    // " {0}/{1}" of a counter and its goal.
    static std::string ProgressText(int counter, int goal);
};
