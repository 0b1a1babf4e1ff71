// Store: the remove-ads and unlock-everything goals and the free cash.
#include "Store.h"

#include <cstdint>
#include <limits>
#include <stdexcept>

#include "Cash.h"
#include "Garage.h"
#include "platform/engine/ProcessState.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Selectable.h"

namespace {

constexpr int kFreeCash = 500;

// An int that would wrap ends the call instead: the saved value stays as it was.
int Checked(std::int64_t value, const char *what) {
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        throw std::overflow_error(std::string(what) + " out of range");
    return static_cast<int>(value);
}

// The button control on a goal's object; the object itself may be hidden.
fw::Button &ButtonOn(const fw::Ref<fw::GameObject> &object) {
    fw::Button *b = object->GetComponent<fw::Button>();
    if (!b)
        throw fw::MissingReference("no button control on '" + object->name + "'");
    return *b;
}

} // namespace

void Store::Start() {
    instance = this;
    Counter = fw::PlayerPrefs::GetInt("AdsWatched", 0);
    UnlockEverythingCounter = fw::PlayerPrefs::GetInt("OnUnlockEverything", 0);
    UpdateCounterText();
    UpdateCounterTextEverything();
    if (fw::PlayerPrefs::GetInt("RemoveAds", 0) == 1)
        RemodesAdsBtn->SetActive(false);
    // A goal at or below the counter counts as reached, though only a count writes "RemoveAds".
    if (UnlockEverythingCounter >= AdsToUnlockEverything) {
        ButtonOn(UnlockEverythingBtn).interactable = false;
        ButtonOn(RemodesAdsBtn).interactable = false;
    }
    if (Counter >= AdsToRemoveAll)
        ButtonOn(RemodesAdsBtn).interactable = false;
}

std::string Store::ProgressText(int counter, int goal) {
    // Appended: GCC 12 at -O3 reports a false -Wrestrict for " " + std::string.
    std::string text = " ";
    text += std::to_string(counter);
    text += '/';
    text += std::to_string(goal);
    return text;
}

void Store::UpdateCounterText() {
    CounterText->text = ProgressText(Counter, AdsToRemoveAll);
}

void Store::UpdateCounterTextEverything() {
    CounterTextEverything->text = ProgressText(UnlockEverythingCounter, AdsToUnlockEverything);
}

void Store::OnAdWatched() {
    Counter = Checked(std::int64_t{Counter} + 1, "AdsWatched");
    fw::PlayerPrefs::SetInt("AdsWatched", Counter);
    UpdateCounterText();
    // Past the goal every further ad counts on and removes ads again.
    if (Counter >= AdsToRemoveAll)
        RemoveAdsPermanently();
}

void Store::RemoveAdsPermanently() {
    fw::PlayerPrefs::SetInt("RemoveAds", 1);
    ButtonOn(RemodesAdsBtn).interactable = false;
}

void Store::OnUnlockEverything() {
    UnlockEverythingCounter =
        Checked(std::int64_t{UnlockEverythingCounter} + 1, "OnUnlockEverything");
    fw::PlayerPrefs::SetInt("OnUnlockEverything", UnlockEverythingCounter);
    UpdateCounterTextEverything();
    if (UnlockEverythingCounter >= AdsToUnlockEverything)
        UnlockEverythingPermanently();
}

void Store::UnlockEverythingPermanently() {
    fw::PlayerPrefs::SetInt("RemoveAds", 1);
    fw::PlayerPrefs::SetInt("UnlockTractor", 1);
    fw::PlayerPrefs::SetInt("UnlockLevels", 1);
    ButtonOn(UnlockEverythingBtn).interactable = false;
    ButtonOn(RemodesAdsBtn).interactable = false;
    // The level pages pick up "UnlockLevels" on their next first frame; a garage that has not
    // run yet in this scene applies "UnlockTractor" on its own first frame.
    if (Garage::instance)
        Garage::instance->UnlockAllVehicles();
}

void Store::FreeReward() {
    // No label is refreshed here: each panel shows the new cash when it next refreshes.
    cash::Add(kFreeCash);
}

void Store::FreeRewardAd() {}

namespace {
const fw::ProcessReset resetStatics([] { Store::instance = nullptr; });
} // namespace
