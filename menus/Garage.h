#pragma once
// The garage of the main menu: one showroom vehicle at a time, bought with cash, unlocked by a
// rewarded video or selected when owned (the showroom part is Showroom's). The vehicle chosen
// there travels into the gameplay scene through the static _index.
//
// The first frame (Start) runs when the garage panel is first shown after the menu scene loads.
// Button handlers, the reward callback and StartLoading run on the main thread; a missing scene
// reference or an index outside a list aborts only the call in progress.
#include <string>
#include <vector>

#include "Showroom.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Sequence.h"

class Garage : public Showroom {
public:
    Garage() : Showroom("Vehicle", "vehicle", _index) {}

    // ---- scene references and values, in the designer's order (and Showroom's) --------------
    std::vector<fw::Ref<fw::GameObject>> Vehicle; // showroom vehicles, by vehicle number
    std::vector<int> VehiclePrice;                // cash price per vehicle, same order
    fw::Ref<fw::GameObject> garagePanel;
    // The chosen vehicle, an index into the gameplay scene's vehicle lists in garage order.
    // 0 at launch; lives for the whole run and survives scene loads; never saved.
    static int _index;
    // The garage that ran its first frame last; empty once its scene is gone.
    static inline fw::Ref<Garage> instance;

    // First frame: resets the index, marks vehicle 0 owned (and every vehicle when the store's
    // unlock-everything goal was reached), shows the cash, refreshes.
    void Start() override;

    void SetVehicle() { Refresh(); } // buttons, labels and the shown vehicle
    // Marks every vehicle owned, then refreshes (the store's unlock-everything goal).
    void UnlockAllVehicles();
    void DisableAllVehicle();

    // Button handlers.
    void Left() { Previous(); }
    void Right() { Next(); }
    void Buy() { BuyShown(); }
    void SelectVehicle(); // mode panel, loading panel, menu ad step 1
    void Back() { BackFrom(garagePanel); }
    void WatchVideoToUnlock() { AskForVideo(this); } // a rewarded video that unlocks as Reeard
    // Reward callback: marks the vehicle shown when the reward arrives, then refreshes.
    void Reeard() { Rewarded(); }

    // The 4 s loading panel, then the mode panel in place of the garage.
    fw::Sequence StartLoading();

    // "Vehicle" + i, the saved ownership key of vehicle i.
    static std::string VehicleKey(int i) { return Key("Vehicle", i); }

private:
    int Count() const override { return static_cast<int>(Vehicle.size()); }
    const std::vector<int> &Prices() const override { return VehiclePrice; }
    void ShowEntry() override; // only the shown vehicle active
    void OwnAll();
};
