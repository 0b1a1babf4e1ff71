#pragma once
// The garage of the main menu: one showroom vehicle at a time, bought with cash, unlocked by a
// rewarded video or selected when owned. The vehicle chosen there travels into the gameplay
// scene through the static _index.
//
// The first frame (Start) runs when the garage panel is first shown after the menu scene loads.
// Button handlers, the reward callback and StartLoading run on the main thread; a missing scene
// reference or an index outside a list aborts only the call in progress.
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Sequence.h"
#include "platform/ui/Graphic.h"

class Garage : public fw::Behaviour {
public:
    // ---- scene references and values, in the designer's order -------------------------------
    std::vector<fw::Ref<fw::GameObject>> Vehicle; // showroom vehicles, by vehicle number
    std::vector<int> VehiclePrice;                // cash price per vehicle, same order
    fw::Ref<fw::GameObject> Buybutton;            // shown while the vehicle is not owned
    fw::Ref<fw::GameObject> LeftButton;
    fw::Ref<fw::GameObject> Rightbuton;
    fw::Ref<fw::GameObject> SelectButton; // shown while the vehicle is owned
    fw::Ref<fw::GameObject> BuyPanel;     // after a successful purchase
    fw::Ref<fw::GameObject> LowCashPanel; // cash below the price
    fw::Ref<fw::GameObject> loadingPanel; // 4 s after Select
    fw::Ref<fw::GameObject> MainMenuPanel;
    fw::Ref<fw::GameObject> garagePanel;
    // The chosen vehicle, an index into the gameplay scene's vehicle lists in garage order.
    // 0 at launch; lives for the whole run and survives scene loads; never saved.
    static int _index;
    fw::Ref<fw::Text> totalCoin;
    fw::Ref<fw::Text> Price;       // the price, or "FREE"
    fw::Ref<fw::Text> PriceBuyPnl; // price on the buy popup
    // The garage that ran its first frame last; empty once its scene is gone.
    static inline fw::Ref<Garage> instance;

    // First frame: resets the index, marks vehicle 0 owned (and every vehicle when the store's
    // unlock-everything goal was reached), shows the cash, refreshes.
    void Start() override;

    void SetVehicle(); // buttons, labels and the shown vehicle
    // Marks every vehicle owned, then refreshes (the store's unlock-everything goal).
    void UnlockAllVehicles();
    void DisableAllVehicle();

    // Button handlers.
    void Left();
    void Right();
    void Buy();
    void SelectVehicle(); // mode panel, loading panel, menu ad step 1
    void Back();
    void WatchVideoToUnlock(); // rewarded video paying Reeard
    // Reward callback: marks the vehicle shown when the reward arrives, then refreshes.
    void Reeard();
    // The reward's save on its own, which needs no garage: "Vehicle" + _index = 1.
    static void SaveRewardedVehicle();

    const fw::MethodTable &Methods() const override;

    // The 4 s loading panel, then the mode panel in place of the garage.
    fw::Sequence StartLoading();

    // "Vehicle" + i, the saved ownership key of vehicle i.
    static std::string VehicleKey(int i);
};
