#pragma once
// The farmer panel of the main menu. A showroom like the garage, but it shows one farmer model
// and re-skins it, and the choice is saved ("SelectedFarmer") at Select.
//
// The first frame (Start) runs when the panel is first shown after the menu scene loads.
// Everything runs on the main thread; a missing reference or a bad index aborts only the call
// in progress.
#include <string>
#include <vector>

#include "MaterialTextureSet.h"
#include "Showroom.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/Sequence.h"

class FarmerSelection : public Showroom {
public:
    FarmerSelection() : Showroom("Farmer", "farmer", _index) {}

    // ---- scene references and values, in the designer's order (and Showroom's) --------------
    fw::Ref<fw::Renderer> farmerRenderer; // the model shown on the panel
    // The material slots that change with the farmer; the first set's texture count is the
    // number of farmers.
    std::vector<MaterialTextureSet> materialTextureSets;
    std::vector<int> FarmerPrice; // cash price by farmer number
    fw::Ref<fw::GameObject> farmerPanel;
    // The farmer shown; 0 at launch, then the saved choice from each panel's first frame.
    static inline int _index = 0;
    // The farmer panel that ran its first frame last; empty once its scene is gone.
    static inline fw::Ref<FarmerSelection> instance;

    // First frame: index from "SelectedFarmer", marks farmer 0 owned, shows the cash, refreshes.
    void Start() override;

    void SetFarmer() { Refresh(); } // buttons, labels and the model's skin
    int GetTotalSkins() const;
    void ApplyTextures();

    // Button handlers.
    void Left() { Previous(); }
    void Right() { Next(); }
    void Buy() { BuyShown(); }
    void SelectFarmer(); // saves the choice, environment panel with the loading panel; no ad
    void Back() { BackFrom(farmerPanel); }
    void WatchVideoToUnlock() { AskForVideo(this); } // a rewarded video that unlocks as Reward
    // Reward callback: marks the farmer shown when the reward arrives, then refreshes.
    void Reward() { Rewarded(); }

    // The 4 s loading panel, then the environment panel in place of the farmer panel.
    fw::Sequence StartLoading();

    // "Farmer" + i, the saved ownership key of farmer i.
    static std::string FarmerKey(int i) { return Key("Farmer", i); }

private:
    int Count() const override { return GetTotalSkins(); }
    const std::vector<int> &Prices() const override { return FarmerPrice; }
    void ShowEntry() override { ApplyTextures(); }
    // The saved choice, or farmer 0 when it names no farmer.
    int SavedChoice() const;
};
