#pragma once
// What the garage and the farmer panel share: one entry shown at a time with its price or
// "FREE", arrows that wrap from the last entry to the first and back, buying with cash,
// unlocking by rewarded video, and the loading panel before the next panel of the menu.
// Ownership of entry i is the saved int "<prefix>" + i (1 = owned).
//
// Everything runs on the main thread; a missing reference or an index outside a list aborts
// only the call in progress.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Sequence.h"
#include "platform/ui/Graphic.h"

class MainMenu;

class Showroom : public fw::Behaviour {
public:
    // ---- scene references, in the designer's order ------------------------------------------
    fw::Ref<fw::GameObject> Buybutton; // shown while the entry is not owned
    fw::Ref<fw::GameObject> LeftButton;
    fw::Ref<fw::GameObject> Rightbuton;
    fw::Ref<fw::GameObject> SelectButton; // shown while the entry is owned
    fw::Ref<fw::GameObject> BuyPanel;     // after a successful purchase
    fw::Ref<fw::GameObject> LowCashPanel; // cash below the price
    fw::Ref<fw::GameObject> loadingPanel; // 4 s after Select
    fw::Ref<fw::GameObject> MainMenuPanel;
    fw::Ref<fw::Text> totalCoin;
    fw::Ref<fw::Text> Price;       // the price, or "FREE"
    fw::Ref<fw::Text> PriceBuyPnl; // price on the buy popup

    // Buttons, labels and the shown entry.
    void Refresh();

    // "<prefix>" + i, the saved ownership key of entry i.
    static std::string Key(std::string_view prefix, int i);

protected:
    // `shown`: the panel's static index of the entry shown; `noun` names an entry in errors.
    Showroom(std::string keyPrefix, std::string noun, int &shown);

    // First frame: time runs, `index` is shown and entry 0 is owned.
    void OpenOn(int index);
    void ShowCash();
    void Own(int i) const;
    void Previous(); // wraps from the first entry to the last
    void Next();     // and from the last to the first
    // An owned entry needs no price: it is only refreshed.
    void BuyShown();
    // A rewarded video whose reward marks the entry shown when it arrives, not when it was asked
    // for, then refreshes `panel`. The reward may come after the panel is gone: the entry is saved
    // all the same, and the refresh then ends with a missing-reference error naming the panel.
    template <class Panel> void AskForVideo(Panel *panel) {
        ShowVideo([self = fw::Ref<Panel>(panel)] { self->Refresh(); });
    }
    // The reward on this panel: marks the entry shown, then refreshes.
    void Rewarded();
    // The loading panel for 4 s, then the menu's panel `next` in place of `self`; both are read
    // from the menu at that moment.
    fw::Sequence HandOver(fw::Ref<fw::GameObject> MainMenu::*next,
                          fw::Ref<fw::GameObject> MainMenu::*self);
    // MainMenuPanel in place of `panel` (the showroom's own).
    void BackFrom(const fw::Ref<fw::GameObject> &panel);
    // Position `i` in a list; a negative one throws std::out_of_range.
    std::size_t Position(int i) const;

private:
    virtual int Count() const = 0;
    virtual const std::vector<int> &Prices() const = 0;
    virtual void ShowEntry() = 0; // the entry `shown` on the panel
    void ShowVideo(std::function<void()> refresh);

    std::string prefix_;
    std::string noun_;
    int &shown_;
};
