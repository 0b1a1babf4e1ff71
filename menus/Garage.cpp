// Garage: the showroom of vehicles and the hand-over to the mode panel.
#include "Garage.h"

#include <cstddef>

#include "MainMenu.h"
#include "ads/Ads_Manager.h"
#include "ads/RemoteConfig.h"
#include "platform/engine/ProcessState.h"
#include "platform/engine/Time.h"
#include "platform/prefs/PlayerPrefs.h"

int Garage::_index = 0;

void Garage::Start() {
    instance = this;
    // The garage always opens on vehicle 0, whatever was chosen before the menu loaded.
    OpenOn(0);
    // The store's unlock-everything goal may have been reached before this garage existed;
    // without this its vehicles would stay locked for good.
    if (fw::PlayerPrefs::GetInt("UnlockTractor", 0) == 1)
        OwnAll();
    ShowCash();
    SetVehicle();
}

void Garage::ShowEntry() {
    DisableAllVehicle();
    Vehicle.at(Position(_index))->SetActive(true);
}

void Garage::OwnAll() {
    for (std::size_t i = 0; i < Vehicle.size(); ++i)
        Own(static_cast<int>(i));
}

void Garage::UnlockAllVehicles() {
    OwnAll();
    SetVehicle();
}

void Garage::DisableAllVehicle() {
    for (const auto &v : Vehicle)
        v->SetActive(false);
}

void Garage::SelectVehicle() {
    MainMenu::instance->ModePanel->SetActive(true);
    StartSequence(StartLoading());
    // Menu ad step 1 is asked for at the press, not after the loading wait.
    if (RemoteConfig::IshowMenuAd1st() && Ads_Manager::Instance) {
        if (RemoteConfig::AdmobFirstAd())
            Ads_Manager::Instance->ShowAdmobInterstitial();
        else
            Ads_Manager::Instance->ShowInterstitial();
    }
}

fw::Sequence Garage::StartLoading() {
    return HandOver(&MainMenu::ModePanel, &MainMenu::GaragePanel);
}

namespace {
const fw::ProcessReset resetStatics([] {
    Garage::_index = 0;
    Garage::instance = nullptr;
});
} // namespace
