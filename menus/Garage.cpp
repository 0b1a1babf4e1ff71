// Garage: browsing, buying, video unlocks and the hand-over to the mode panel.
#include "Garage.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <stdexcept>

#include "Cash.h"
#include "MainMenu.h"
#include "ads/Ads_Manager.h"
#include "ads/RemoteConfig.h"
#include "platform/engine/ProcessState.h"
#include "platform/engine/Time.h"
#include "platform/prefs/PlayerPrefs.h"

int Garage::_index = 0;

namespace {

std::size_t Position(int i) {
    if (i < 0)
        throw std::out_of_range("vehicle " + std::to_string(i) + " is negative");
    return static_cast<std::size_t>(i);
}

} // namespace

std::string Garage::VehicleKey(int i) {
    return "Vehicle" + std::to_string(i);
}

void Garage::Start() {
    fw::Time::timeScale = 1.0f;
    instance = this;
    // The garage always opens on vehicle 0, whatever was chosen before the menu loaded.
    _index = 0;
    fw::PlayerPrefs::SetInt("Vehicle0", 1);
    // The store's unlock-everything goal may have been reached before this garage existed;
    // without this its vehicles would stay locked for good.
    if (fw::PlayerPrefs::GetInt("UnlockTractor", 0) == 1)
        for (std::size_t i = 0; i < Vehicle.size(); ++i)
            fw::PlayerPrefs::SetInt(VehicleKey(static_cast<int>(i)), 1);
    totalCoin->text = std::to_string(cash::Total());
    SetVehicle();
}

void Garage::SetVehicle() {
    if (fw::PlayerPrefs::GetInt(VehicleKey(_index), 0) == 1) {
        Price->text = "FREE"; // the buy popup keeps its last price
        Buybutton->SetActive(false);
        SelectButton->SetActive(true);
    } else {
        const std::string price = std::to_string(VehiclePrice.at(Position(_index)));
        Price->text = price;
        PriceBuyPnl->text = price;
        Buybutton->SetActive(true);
        SelectButton->SetActive(false);
    }
    totalCoin->text = std::to_string(cash::Total());
    DisableAllVehicle();
    Vehicle.at(Position(_index))->SetActive(true);
}

void Garage::UnlockAllVehicles() {
    for (std::size_t i = 0; i < Vehicle.size(); ++i)
        fw::PlayerPrefs::SetInt(VehicleKey(static_cast<int>(i)), 1);
    SetVehicle();
}

void Garage::DisableAllVehicle() {
    for (const auto &v : Vehicle)
        v->SetActive(false);
}

void Garage::Left() {
    _index = _index > 0 ? _index - 1 : static_cast<int>(Vehicle.size()) - 1;
    SetVehicle();
}

void Garage::Right() {
    _index = _index < static_cast<int>(Vehicle.size()) - 1 ? _index + 1 : 0;
    SetVehicle();
}

void Garage::Buy() {
    // An owned vehicle needs no price: it is only refreshed.
    if (fw::PlayerPrefs::GetInt(VehicleKey(_index), 0) != 1)
        cash::Purchase(VehicleKey(_index), VehiclePrice.at(Position(_index)), LowCashPanel,
                       BuyPanel);
    SetVehicle();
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
    loadingPanel->SetActive(true);
    co_await fw::WaitForSeconds(2.0f);
    co_await fw::WaitForSeconds(2.0f);
    loadingPanel->SetActive(false);
    MainMenu::instance->ModePanel->SetActive(true);
    MainMenu::instance->GaragePanel->SetActive(false);
}

void Garage::Back() {
    MainMenuPanel->SetActive(true);
    garagePanel->SetActive(false);
}

void Garage::WatchVideoToUnlock() {
    if (!Ads_Manager::Instance)
        return;
    // The reward may arrive after this garage is gone: the vehicle is saved all the same, and
    // the refresh then ends with a missing-reference error instead of touching a dead object.
    Ads_Manager::Instance->ShowRewardedVideo([self = fw::Ref<Garage>(this)] {
        SaveRewardedVehicle();
        self->SetVehicle();
    });
}

void Garage::SaveRewardedVehicle() {
    // The vehicle shown when the reward arrives, not when the video was asked for.
    fw::PlayerPrefs::SetInt(VehicleKey(_index), 1);
}

void Garage::Reeard() {
    SaveRewardedVehicle();
    SetVehicle();
}

const fw::MethodTable &Garage::Methods() const {
    static const fw::MethodTable table = fw::MethodTable::Of<Garage>({
        {"SetVehicle", &Garage::SetVehicle},
        {"UnlockAllVehicles", &Garage::UnlockAllVehicles},
        {"DisableAllVehicle", &Garage::DisableAllVehicle},
        {"Left", &Garage::Left},
        {"Right", &Garage::Right},
        {"Buy", &Garage::Buy},
        {"SelectVehicle", &Garage::SelectVehicle},
        {"Back", &Garage::Back},
        {"WatchVideoToUnlock", &Garage::WatchVideoToUnlock},
        {"Reeard", &Garage::Reeard},
    });
    return table;
}

namespace {
const fw::ProcessReset resetStatics([] {
    Garage::_index = 0;
    Garage::instance = nullptr;
});
} // namespace
