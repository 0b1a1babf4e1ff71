// FarmerSelection: browsing, buying and video unlocks of farmer skins, and the saved choice.
#include "FarmerSelection.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <stdexcept>

#include "Cash.h"
#include "MainMenu.h"
#include "ads/Ads_Manager.h"
#include "platform/engine/Log.h"
#include "platform/engine/ProcessState.h"
#include "platform/engine/Time.h"
#include "platform/prefs/PlayerPrefs.h"

namespace {

std::size_t Position(int i) {
    if (i < 0)
        throw std::out_of_range("farmer " + std::to_string(i) + " is negative");
    return static_cast<std::size_t>(i);
}

} // namespace

std::string FarmerSelection::FarmerKey(int i) {
    return "Farmer" + std::to_string(i);
}

void FarmerSelection::Start() {
    fw::Time::timeScale = 1.0f;
    instance = this;
    // The panel opens on the farmer selected last, not the one last browsed.
    _index = fw::PlayerPrefs::GetInt("SelectedFarmer", 0);
    if (_index != 0 && (_index < 0 || _index >= GetTotalSkins())) {
        // A save from another build or an edited file: farmer 0 is always there.
        fw::Log::Warning("FarmerSelection: saved SelectedFarmer " + std::to_string(_index) +
                         " is not one of the " + std::to_string(GetTotalSkins()) +
                         " farmers; showing farmer 0");
        _index = 0;
    }
    fw::PlayerPrefs::SetInt("Farmer0", 1);
    totalCoin->text = std::to_string(cash::Total());
    SetFarmer();
}

void FarmerSelection::SetFarmer() {
    if (fw::PlayerPrefs::GetInt(FarmerKey(_index), 0) == 1) {
        Price->text = "FREE"; // the buy popup keeps its last price
        Buybutton->SetActive(false);
        SelectButton->SetActive(true);
    } else {
        const std::string price = std::to_string(FarmerPrice.at(Position(_index)));
        Price->text = price;
        PriceBuyPnl->text = price;
        Buybutton->SetActive(true);
        SelectButton->SetActive(false);
    }
    totalCoin->text = std::to_string(cash::Total());
    ApplyTextures();
}

int FarmerSelection::GetTotalSkins() const {
    // Only the first set decides how many farmers there are.
    if (materialTextureSets.empty())
        return 0;
    return static_cast<int>(materialTextureSets.front().textures.size());
}

void FarmerSelection::ApplyTextures() {
    ApplyMaterialTextureSets(*farmerRenderer, materialTextureSets, _index);
}

void FarmerSelection::Left() {
    const int n = GetTotalSkins();
    _index = _index > 0 ? _index - 1 : n - 1;
    SetFarmer();
}

void FarmerSelection::Right() {
    const int n = GetTotalSkins();
    _index = _index < n - 1 ? _index + 1 : 0;
    SetFarmer();
}

void FarmerSelection::Buy() {
    // An owned farmer needs no price: it is only refreshed.
    if (fw::PlayerPrefs::GetInt(FarmerKey(_index), 0) != 1)
        cash::Purchase(FarmerKey(_index), FarmerPrice.at(Position(_index)), LowCashPanel, BuyPanel);
    SetFarmer();
}

void FarmerSelection::SelectFarmer() {
    fw::PlayerPrefs::SetInt("SelectedFarmer", _index);
    MainMenu::instance->ENVSelection->SetActive(true);
    StartSequence(StartLoading());
}

fw::Sequence FarmerSelection::StartLoading() {
    loadingPanel->SetActive(true);
    co_await fw::WaitForSeconds(2.0f);
    co_await fw::WaitForSeconds(2.0f);
    loadingPanel->SetActive(false);
    MainMenu::instance->ENVSelection->SetActive(true);
    MainMenu::instance->FarmerSelection->SetActive(false);
}

void FarmerSelection::Back() {
    MainMenuPanel->SetActive(true);
    farmerPanel->SetActive(false);
}

void FarmerSelection::WatchVideoToUnlock() {
    if (!Ads_Manager::Instance)
        return;
    // The reward may arrive after this panel is gone: the farmer is saved all the same, and the
    // refresh then ends with a missing-reference error instead of touching a dead object.
    Ads_Manager::Instance->ShowRewardedVideo([self = fw::Ref<FarmerSelection>(this)] {
        SaveRewardedFarmer();
        self->SetFarmer();
    });
}

void FarmerSelection::SaveRewardedFarmer() {
    // The farmer shown when the reward arrives, not when the video was asked for.
    fw::PlayerPrefs::SetInt(FarmerKey(_index), 1);
}

void FarmerSelection::Reward() {
    SaveRewardedFarmer();
    SetFarmer();
}

const fw::MethodTable &FarmerSelection::Methods() const {
    static const fw::MethodTable table = fw::MethodTable::Of<FarmerSelection>({
        {"SetFarmer", &FarmerSelection::SetFarmer},
        {"ApplyTextures", &FarmerSelection::ApplyTextures},
        {"Left", &FarmerSelection::Left},
        {"Right", &FarmerSelection::Right},
        {"Buy", &FarmerSelection::Buy},
        {"SelectFarmer", &FarmerSelection::SelectFarmer},
        {"Back", &FarmerSelection::Back},
        {"WatchVideoToUnlock", &FarmerSelection::WatchVideoToUnlock},
        {"Reward", &FarmerSelection::Reward},
    });
    return table;
}

namespace {
const fw::ProcessReset resetStatics([] {
    FarmerSelection::_index = 0;
    FarmerSelection::instance = nullptr;
});
} // namespace
