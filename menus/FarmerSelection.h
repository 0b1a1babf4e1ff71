#pragma once
// The farmer panel of the main menu. Works like the garage, but shows one farmer model and
// re-skins it, and the choice is saved ("SelectedFarmer") at Select.
//
// The first frame (Start) runs when the panel is first shown after the menu scene loads.
// Everything runs on the main thread; a missing reference or a bad index aborts only the call
// in progress.
#include <string>
#include <vector>

#include "MaterialTextureSet.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/Sequence.h"
#include "platform/ui/Graphic.h"

class FarmerSelection : public fw::Behaviour {
public:
    // ---- scene references and values, in the designer's order -------------------------------
    fw::Ref<fw::Renderer> farmerRenderer; // the model shown on the panel
    // The material slots that change with the farmer; the first set's texture count is the
    // number of farmers.
    std::vector<MaterialTextureSet> materialTextureSets;
    std::vector<int> FarmerPrice;      // cash price by farmer number
    fw::Ref<fw::GameObject> Buybutton; // shown while the farmer is not owned
    fw::Ref<fw::GameObject> LeftButton;
    fw::Ref<fw::GameObject> Rightbuton;
    fw::Ref<fw::GameObject> SelectButton; // shown while the farmer is owned
    fw::Ref<fw::GameObject> BuyPanel;     // after a successful purchase
    fw::Ref<fw::GameObject> LowCashPanel; // cash below the price
    fw::Ref<fw::GameObject> loadingPanel; // 4 s after Select
    fw::Ref<fw::GameObject> MainMenuPanel;
    fw::Ref<fw::GameObject> farmerPanel;
    fw::Ref<fw::Text> totalCoin;
    fw::Ref<fw::Text> Price;       // the price, or "FREE"
    fw::Ref<fw::Text> PriceBuyPnl; // price on the buy popup
    // The farmer shown; 0 at launch, then the saved choice from each panel's first frame.
    static inline int _index = 0;
    // The farmer panel that ran its first frame last; empty once its scene is gone.
    static inline fw::Ref<FarmerSelection> instance;

    // First frame: index from "SelectedFarmer", marks farmer 0 owned, shows the cash, refreshes.
    void Start() override;

    void SetFarmer(); // buttons, labels and the model's skin
    int GetTotalSkins() const;
    void ApplyTextures();

    // Button handlers.
    void Left();
    void Right();
    void Buy();
    void SelectFarmer(); // saves the choice, environment panel with the loading panel; no ad
    void Back();
    void WatchVideoToUnlock(); // rewarded video paying Reward
    // Reward callback: marks the farmer shown when the reward arrives, then refreshes.
    void Reward();
    // The reward's save on its own, which needs no panel: "Farmer" + _index = 1.
    static void SaveRewardedFarmer();

    const fw::MethodTable &Methods() const override;

    // The 4 s loading panel, then the environment panel in place of the farmer panel.
    fw::Sequence StartLoading();

    // "Farmer" + i, the saved ownership key of farmer i.
    static std::string FarmerKey(int i);
};
