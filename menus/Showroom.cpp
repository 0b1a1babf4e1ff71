// Showroom: browsing, price and buttons, buying, video unlocks and the loading hand-over.
#include "Showroom.h"

#include <stdexcept>
#include <utility>

#include "Cash.h"
#include "MainMenu.h"
#include "ads/Ads_Manager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/prefs/PlayerPrefs.h"

// shown_ binds to the caller's variable instead of copying it, so browsing here moves the panel's
// own index. That variable must outlive this object and every pending video reward.
Showroom::Showroom(std::string keyPrefix, std::string noun, int &shown)
    : prefix_(std::move(keyPrefix)), noun_(std::move(noun)), shown_(shown) {}

std::string Showroom::Key(std::string_view prefix, int i) {
    return std::string(prefix) + std::to_string(i);
}

std::size_t Showroom::Position(int i) const {
    if (i < 0)
        throw std::out_of_range(noun_ + " " + std::to_string(i) + " is negative");
    return static_cast<std::size_t>(i);
}

// Only sets state; labels and buttons do not change until Refresh runs.
void Showroom::OpenOn(int index) {
    fw::Time::timeScale = 1.0f;
    shown_ = index;
    Own(0);
}

void Showroom::ShowCash() {
    totalCoin->text = std::to_string(cash::Total());
}

void Showroom::Own(int i) const {
    fw::PlayerPrefs::SetInt(Key(prefix_, i), 1);
}

void Showroom::Refresh() {
    if (fw::PlayerPrefs::GetInt(Key(prefix_, shown_), 0) == 1) {
        Price->text = "FREE"; // the buy popup keeps its last price
        Buybutton->SetActive(false);
        SelectButton->SetActive(true);
    } else {
        // Looked up before any label or button changes, so an index without a price throws and
        // leaves the panel as it was.
        const std::string price = std::to_string(Prices().at(Position(shown_)));
        Price->text = price;
        PriceBuyPnl->text = price;
        Buybutton->SetActive(true);
        SelectButton->SetActive(false);
    }
    ShowCash();
    ShowEntry();
}

void Showroom::Previous() {
    // With three entries, 2 goes to 1 and 0 wraps to 2.
    shown_ = shown_ > 0 ? shown_ - 1 : Count() - 1;
    Refresh();
}

void Showroom::Next() {
    shown_ = shown_ < Count() - 1 ? shown_ + 1 : 0;
    Refresh();
}

void Showroom::BuyShown() {
    const std::string key = Key(prefix_, shown_);
    // Ownership is read from the saved key, not from the buttons, so a repeated press on an owned
    // entry starts no second purchase.
    if (fw::PlayerPrefs::GetInt(key, 0) != 1)
        cash::Purchase(key, Prices().at(Position(shown_)), LowCashPanel, BuyPanel);
    Refresh();
}

void Showroom::ShowVideo(std::function<void()> refresh) {
    if (!Ads_Manager::Instance)
        return;
    // The static index and the prefix, not this panel: the save needs no living panel.
    Ads_Manager::Instance->ShowRewardedVideo(
        [prefix = prefix_, shown = &shown_, refresh = std::move(refresh)] {
            // `shown` is the address of the variable behind the reference member, not of a field
            // in this object, so it does not dangle when the panel is destroyed.
            fw::PlayerPrefs::SetInt(Key(prefix, *shown), 1);
            refresh();
        });
}

void Showroom::Rewarded() {
    Own(shown_);
    Refresh();
}

void Showroom::BackFrom(const fw::Ref<fw::GameObject> &panel) {
    MainMenuPanel->SetActive(true);
    panel->SetActive(false);
}

// The arguments are pointers to members: they say which panel to use, and are resolved against
// MainMenu::instance only after the waits.
fw::Sequence Showroom::HandOver(fw::Ref<fw::GameObject> MainMenu::*next,
                                fw::Ref<fw::GameObject> MainMenu::*self) {
    loadingPanel->SetActive(true);
    // Waits count game time, so a time scale of 0 would hold the loading panel up; OpenOn sets the
    // scale to 1.
    co_await fw::WaitForSeconds(2.0f);
    co_await fw::WaitForSeconds(2.0f);
    loadingPanel->SetActive(false);
    ((*MainMenu::instance).*next)->SetActive(true);
    ((*MainMenu::instance).*self)->SetActive(false);
}
