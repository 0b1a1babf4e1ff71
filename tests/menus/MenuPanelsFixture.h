#pragma once
// A small menu scene laid out the way the designer would for the garage, farmer, level and
// store panels: a running main-menu controller with its panels, every panel but the main one
// hidden, each panel's component waiting for its first frame until the panel is shown.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ads/Ads_Manager.h"
#include "menus/FarmerSelection.h"
#include "menus/Garage.h"
#include "menus/LevelSelection.h"
#include "menus/MainMenu.h"
#include "menus/Store.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/ProcessState.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/Services.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"

namespace menutest {

// The statics of a fresh run of the game and an empty preference store.
inline void FreshRun() {
    fw::Log::SetEcho(false);
    fw::ResetProcessState();
    fw::PlayerPrefs::OpenInMemory();
    fw::PlayerPrefs::DeleteAll();
}

inline fw::GameObject *Hidden(const std::string &name, fw::GameObject *parent = nullptr) {
    fw::GameObject *o = fw::GameObject::Create(name, parent);
    o->SetActive(false);
    return o;
}

inline fw::Text *Label(const std::string &name, fw::GameObject *parent) {
    return fw::GameObject::Create(name, parent)->AddComponent<fw::Text>();
}

inline fw::GameObject *WithButton(const std::string &name, fw::GameObject *parent) {
    fw::GameObject *o = fw::GameObject::Create(name, parent);
    o->AddComponent<fw::Button>();
    return o;
}

inline bool Interactable(fw::GameObject *o) {
    return o->GetComponent<fw::Button>()->interactable;
}

inline bool LogHas(const std::string &fragment) {
    return fw::Log::Contains(fragment);
}

inline int ErrorLines() {
    int n = 0;
    for (const auto &l : fw::Log::Lines())
        n += l.level == fw::LogLevel::Error;
    return n;
}

// The main-menu controller and the panels its neighbours switch.
struct Menu {
    MainMenu *menu = nullptr;
    fw::GameObject *bg = nullptr;
    fw::GameObject *garagePanel = nullptr;
    fw::GameObject *modePanel = nullptr;
    fw::GameObject *farmerPanel = nullptr;
    fw::GameObject *envPanel = nullptr;
    fw::GameObject *levelPanel = nullptr;
    fw::GameObject *storePanel = nullptr;

    // Inside a scene build.
    void Lay() {
        fw::GameObject *root = fw::GameObject::Create("MainMenu");
        bg = fw::GameObject::Create("BG", root);
        garagePanel = Hidden("GaragePanel", root);
        modePanel = Hidden("ModePanel", root);
        farmerPanel = Hidden("FarmerSelection", root);
        envPanel = Hidden("ENVSelection", root);
        levelPanel = Hidden("levelpanel", root);
        storePanel = Hidden("StorePanel", root);
        menu = root->AddComponent<MainMenu>();
        menu->BG = bg;
        menu->GaragePanel = garagePanel;
        menu->ModePanel = modePanel;
        menu->FarmerSelection = farmerPanel;
        menu->ENVSelection = envPanel;
        menu->levelpanel = levelPanel;
        menu->loading = Hidden("loading", root);
        menu->WeatherSelection = Hidden("WeatherSelection", root);
        // The controller takes the handle on its own first frame; set here too, so these
        // panels' tests stand on the handle alone.
        MainMenu::instance = menu;
    }
};

// The garage on its panel: four vehicles, vehicle 0 free by rule.
struct GarageRig {
    static inline const std::vector<int> kPrices{0, 1000, 2500, 4000};
    Garage *garage = nullptr;
    std::vector<fw::GameObject *> vehicles;
    fw::GameObject *buy = nullptr, *select = nullptr, *buyPanel = nullptr, *lowCash = nullptr,
                   *loading = nullptr;
    fw::Text *coin = nullptr, *price = nullptr, *pricePnl = nullptr;

    // Inside a scene build, after Menu::Lay.
    void Lay(Menu &m) {
        fw::GameObject *p = m.garagePanel;
        garage = p->AddComponent<Garage>();
        for (std::size_t i = 0; i < kPrices.size(); ++i) {
            vehicles.push_back(fw::GameObject::Create("Vehicle" + std::to_string(i), p));
            garage->Vehicle.emplace_back(vehicles.back());
        }
        garage->VehiclePrice = kPrices;
        buy = WithButton("Buy", p);
        select = WithButton("Select", p);
        buyPanel = Hidden("BuyPanel", p);
        lowCash = Hidden("LowCashPanel", p);
        loading = Hidden("GarageLoading", p);
        coin = Label("Coin", p);
        price = Label("Price", p);
        pricePnl = Label("PriceBuyPnl", p);
        garage->Buybutton = buy;
        garage->LeftButton = WithButton("Left", p);
        garage->Rightbuton = WithButton("Right", p);
        garage->SelectButton = select;
        garage->BuyPanel = buyPanel;
        garage->LowCashPanel = lowCash;
        garage->loadingPanel = loading;
        garage->MainMenuPanel = m.bg;
        garage->garagePanel = p;
        garage->totalCoin = coin;
        garage->Price = price;
        garage->PriceBuyPnl = pricePnl;
    }

    // Exactly the shown vehicle is active.
    int Shown() const {
        int shown = -1;
        for (std::size_t i = 0; i < vehicles.size(); ++i)
            if (vehicles[i]->activeSelf()) {
                if (shown != -1)
                    return -2;
                shown = static_cast<int>(i);
            }
        return shown;
    }
};

// The frame after `panel` is shown, its components have run their first frame.
inline void Show(fw::Engine &engine, fw::GameObject *panel) {
    panel->SetActive(true);
    engine.Step();
}

} // namespace menutest
