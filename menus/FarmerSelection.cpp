// FarmerSelection: the showroom of farmer skins and the saved choice.
#include "FarmerSelection.h"

#include "MainMenu.h"
#include "platform/engine/Log.h"
#include "platform/engine/ProcessState.h"
#include "platform/engine/Time.h"
#include "platform/prefs/PlayerPrefs.h"

void FarmerSelection::Start() {
    instance = this;
    // The panel opens on the farmer selected last, not the one last browsed.
    OpenOn(SavedChoice());
    ShowCash();
    SetFarmer();
}

int FarmerSelection::SavedChoice() const {
    const int saved = fw::PlayerPrefs::GetInt("SelectedFarmer", 0);
    if (saved != 0 && (saved < 0 || saved >= GetTotalSkins())) {
        // A save from another build or an edited file: farmer 0 is always there.
        fw::Log::Warning("FarmerSelection: saved SelectedFarmer " + std::to_string(saved) +
                         " is not one of the " + std::to_string(GetTotalSkins()) +
                         " farmers; showing farmer 0");
        return 0;
    }
    return saved;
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

void FarmerSelection::SelectFarmer() {
    fw::PlayerPrefs::SetInt("SelectedFarmer", _index);
    MainMenu::instance->ENVSelection->SetActive(true);
    StartSequence(StartLoading());
}

fw::Sequence FarmerSelection::StartLoading() {
    return HandOver(&MainMenu::ENVSelection, &MainMenu::FarmerSelection);
}

namespace {
const fw::ProcessReset resetStatics([] {
    FarmerSelection::_index = 0;
    FarmerSelection::instance = nullptr;
});
} // namespace
