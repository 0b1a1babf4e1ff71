// The menu scene: main panel, settings, exit dialog, the chain garage -> mode -> weather ->
// farmer -> environment -> level pages, the store and the daily reward.
#include <algorithm>
#include <initializer_list>
#include <memory>

#include "SceneKit.h"
#include "Scenes.h"
#include "ads/AdEnable.h"
#include "ads/ShowMediumRectangle.h"
#include "menus/FarmerSelection.h"
#include "menus/Garage.h"
#include "menus/LevelSelection.h"
#include "menus/MainMenu.h"
#include "menus/SettingPnlMenu.h"
#include "menus/Store.h"
#include "platform/audio/AudioMixer.h"
#include "platform/engine/Renderer.h"
#include "platform/services/DailyReward.h"
#include "platform/vehicle/DrivingControls.h"

namespace scenes {
namespace {

using namespace kit;

// The purchase dialogs of a shop panel (garage, farmer): bought, with its price, and low cash.
template <class Shop>
void LayPurchaseDialogs(Shop &shop, const std::string &prefix, fw::GameObject *panel) {
    // Works for any shop type with PriceBuyPnl, BuyPanel and LowCashPanel members. Each OK button
    // is a child of the dialog it acts on and passes false, where the menu's StoreBtn passes true
    // to open a panel.
    fw::GameObject *bought = Hidden(prefix + "BuyPanel", panel);
    shop.PriceBuyPnl = Label(prefix + "BuyPrice", bought);
    Toggle(prefix + "BuyOk", bought, bought, false);
    shop.BuyPanel = bought;
    fw::GameObject *low = Hidden(prefix + "LowCash", panel);
    Label(prefix + "LowCashText", low, "Not enough cash");
    Toggle(prefix + "LowCashOk", low, low, false);
    shop.LowCashPanel = low;
}

// What the garage and the farmer panel share: browsing, buying, the video unlock, going back,
// the purchase dialogs, the loading cover and the cash and price labels.
template <class Shop>
void LayShop(MainMenu &menu, fw::GameObject *panel, Shop *shop, const std::string &prefix,
             void (Shop::*select)()) {
    // The prefix keeps the element names of the two shops apart: "Garage" gives GarageBuy and
    // "Farmer" gives FarmerBuy. These names are what the layout entries refer to, so renaming one
    // here means renaming it there. The select method is passed in because it is the one handler
    // whose name differs between the two classes.
    shop->Buybutton = &Btn(prefix + "Buy", panel, shop, &Shop::Buy)->gameObject();
    shop->LeftButton = &Btn(prefix + "Left", panel, shop, &Shop::Left)->gameObject();
    shop->Rightbuton = &Btn(prefix + "Right", panel, shop, &Shop::Right)->gameObject();
    shop->SelectButton = &Btn(prefix + "Select", panel, shop, select)->gameObject();
    Btn(prefix + "Back", panel, shop, &Shop::Back);
    Btn(prefix + "Video", panel, shop, &Shop::WatchVideoToUnlock);
    shop->totalCoin = Label(prefix + "Cash", panel);
    shop->Price = Label(prefix + "Price", panel);
    // The menu gathers the cash labels of all its panels in this list, next to MenuCash from the
    // main panel.
    menu.totalcoin.emplace_back(shop->totalCoin);
    // The dialogs and the cover after the labels, so they lie over them.
    LayPurchaseDialogs(*shop, prefix, panel);
    shop->loadingPanel = Hidden(prefix + "Loading", panel);
    // Needs menu.BG to be set already, so LayMainPanel has to run before the career chain is
    // built.
    shop->MainMenuPanel = menu.BG;
}

void LayGarage(MainMenu &menu, fw::GameObject *panel, const Content &c) {
    auto *g = panel->AddComponent<Garage>();
    // One showroom vehicle for each price, so index i means the same vehicle in both lists. They
    // are made before LayShop so that the buttons, labels and dialogs come later in the drawing
    // order.
    for (std::size_t i = 0; i < c.vehiclePrices.size(); ++i)
        g->Vehicle.emplace_back(Hidden("ShowroomVehicle" + std::to_string(i), panel));
    g->VehiclePrice = c.vehiclePrices;
    LayShop(menu, panel, g, "Garage", &Garage::SelectVehicle);
    g->garagePanel = panel;
}

void LayFarmer(MainMenu &menu, fw::GameObject *panel, const Content &c) {
    auto *f = panel->AddComponent<FarmerSelection>();
    fw::GameObject *model = Obj("FarmerModel", panel);
    auto *renderer = model->AddComponent<fw::Renderer>();
    // The renderer needs a slot for every material a skin may replace, so the list grows to the
    // highest index used. Sets for materials 0 and 2 give three slots, and slot 1 is there
    // although no set names it.
    std::vector<fw::Material> materials;
    for (const MaterialTextureSet &set : c.farmerSkins)
        if (static_cast<std::size_t>(set.materialIndex) >= materials.size())
            materials.resize(static_cast<std::size_t>(set.materialIndex) + 1);
    // Without any skin sets the model still gets one default material.
    renderer->SetMaterials(materials.empty() ? std::vector<fw::Material>(1) : materials);
    f->farmerRenderer = renderer;
    f->materialTextureSets = c.farmerSkins;
    f->FarmerPrice = c.farmerPrices;
    LayShop(menu, panel, f, "Farmer", &FarmerSelection::SelectFarmer);
    f->farmerPanel = panel;
}

void LayLevels(fw::GameObject *panel, const Content &c) {
    auto *l = panel->AddComponent<LevelSelection>();
    // Level 0 has its own button, on page 0 beside the others.
    const int buttons = static_cast<int>(c.levels.size()) - 1;
    const int pages = c.layout.levelPages();
    // With 12 buttons on 3 pages this is 4, so i = 11 falls on page 2. It relies on the even split
    // that CheckLevelPages demands: 7 buttons on 2 pages would give 3 a page, and i = 6 would ask
    // for a third page and make at() throw. The max keeps the division below from being one by
    // zero.
    const int perPage = std::max(1, buttons / pages);
    for (int p = 0; p < pages; ++p)
        l->Panel.emplace_back(Hidden("LevelPage" + std::to_string(p), panel));
    // The walk-in level is always open.
    auto *first = Obj("Level0Btn", l->Panel.front().get())->AddComponent<fw::Button>();
    first->onClick.AddListener([t = fw::Ref<LevelSelection>(l)] { t->button(0); });
    // Position i opens when level i is done, and plays level i + 1.
    for (int i = 0; i < buttons; ++i) {
        const int level = i + 1;
        fw::GameObject *page = l->Panel.at(static_cast<std::size_t>(i / perPage)).get();
        fw::GameObject *b = Obj("LevelBtn" + std::to_string(level), page);
        Obj("Lock", b);
        // The level is captured by value, so each button keeps its own number after the loop has
        // moved on.
        b->AddComponent<fw::Button>()->onClick.AddListener(
            [t = fw::Ref<LevelSelection>(l), level] { t->button(level); });
        // Added in order, so LevelButton[i] is the button of level i + 1 whatever page it sits on.
        l->LevelButton.emplace_back(b);
    }
    l->levelpanel = panel;
    l->loading = Hidden("LevelLoading", panel);
    l->leftButton = &Btn("LevelLeft", panel, l, &LevelSelection::Left)->gameObject();
    l->rightButton = &Btn("LevelRight", panel, l, &LevelSelection::Right)->gameObject();
    Btn("LevelBack", panel, l, &LevelSelection::levelTomode);
}

void LayStore(fw::GameObject *panel, const Content &c) {
    auto *s = panel->AddComponent<Store>();
    // The numbers of ads come from the content file, so they can be changed without touching the
    // code.
    s->AdsToRemoveAll = c.adsToRemoveAll;
    s->AdsToUnlockEverything = c.adsToUnlockEverything;
    s->CounterText = Label("RemoveAdsCounter", panel);
    s->CounterTextEverything = Label("UnlockEverythingCounter", panel);
    s->RemodesAdsBtn = &Btn("RemoveAdsBtn", panel, s, &Store::OnAdWatched)->gameObject();
    s->UnlockEverythingBtn =
        &Btn("UnlockEverythingBtn", panel, s, &Store::OnUnlockEverything)->gameObject();
    Btn("StoreFreeCash", panel, s, &Store::FreeReward);
    Toggle("StoreBack", panel, panel, false);
}

// The main panel: cash, the way into the career and the menu's own buttons.
fw::GameObject *LayMainPanel(MainMenu *m, fw::GameObject *root) {
    // Sets m->BG, which both shops copy, and also returns the panel because the store button is
    // added to it later.
    fw::GameObject *bg = Obj("BG", root);
    m->BG = bg;
    m->totalcoin.emplace_back(Label("MenuCash", bg));
    Btn("PlayBtn", bg, m, &MainMenu::Play);
    Btn("SettingBtn", bg, m, &MainMenu::Setting);
    Btn("ExitBtn", bg, m, &MainMenu::Exit);
    Btn("PrivacyBtn", bg, m, &MainMenu::Privacy);
    Btn("MoreGamesBtn", bg, m, &MainMenu::MoreGame);
    Btn("RateUsBtn", bg, m, &MainMenu::RetaUs);
    Btn("DailyRewardBtn", bg, m, &MainMenu::DailyReward);
    Btn("FreeCashBtn", bg, m, &MainMenu::VideoReword);
    // Where the banner goes; gone when ads are off.
    Obj("BannerSpace", bg)->AddComponent<AdEnable>();
    return bg;
}

// Volumes (each button drives the mixer and tells the menu) and the choice of controls.
void LaySettingsPanel(MainMenu *m, fw::GameObject *root) {
    fw::GameObject *settings = Hidden("SettingPanel", root);
    m->SettingPanel = settings;
    auto *volumes = settings->AddComponent<SettingPnlMenu>();
    volumes->SettingMixer = GameMixer();
    // Every volume button gets two handlers: Btn ties it to the volume component and Bind adds the
    // menu's own method on the same button. Leaving out either call would change the mixer without
    // the menu knowing, or the other way round.
    volumes->MusicOn = Btn("MusicOnBtn", settings, volumes, &SettingPnlMenu::IncreaseMusicVolume);
    Bind(volumes->MusicOn.get(), m, &MainMenu::Music);
    volumes->MusicOff = Btn("MusicOffBtn", settings, volumes, &SettingPnlMenu::DecreaseMusicVolume);
    Bind(volumes->MusicOff.get(), m, &MainMenu::MusicOff);
    volumes->SoundOn = Btn("SoundOnBtn", settings, volumes, &SettingPnlMenu::IncreaseSFXVolume);
    Bind(volumes->SoundOn.get(), m, &MainMenu::Sound);
    volumes->SoundOff = Btn("SoundOffBtn", settings, volumes, &SettingPnlMenu::DecreaseSFXVolume);
    Bind(volumes->SoundOff.get(), m, &MainMenu::SoundOff);
    auto *controls = Obj("ControlChoice", settings)->AddComponent<fw::UIControl>();
    // The menu holds this control directly, and the steering and touch buttons below go to the
    // menu rather than to the control.
    m->UIcontrol = controls;
    Btn("SteeringBtn", settings, m, &MainMenu::Steering);
    Btn("TouchBtn", settings, m, &MainMenu::Touch);
    Btn("SettingBackBtn", settings, m, &MainMenu::Settingback);
}

void LayExitPanel(MainMenu *m, fw::GameObject *root) {
    fw::GameObject *exit = Hidden("ExitPanel", root);
    m->ExitPanel = exit;
    exit->AddComponent<ShowMediumRectangle>();
    Label("ExitText", exit, "Leave the farm?");
    Btn("YesBtn", exit, m, &MainMenu::Yes);
    Btn("NoBtn", exit, m, &MainMenu::No);
}

// A step of the career chain: its choices, each going on, and the way back.
fw::GameObject *LayChoice(MainMenu *m, fw::GameObject *root, const char *panel,
                          std::initializer_list<const char *> choices, void (MainMenu::*choose)(),
                          const char *back, void (MainMenu::*goBack)()) {
    // All choices of a step share one handler that takes no argument. SunnyBtn and RainyBtn both
    // call WeatherSelect, and SummerFarmBtn and WinterFarmBtn both call EnvSelect, so the call
    // itself does not say which button was pressed.
    fw::GameObject *p = Hidden(panel, root);
    for (const char *choice : choices)
        Btn(choice, p, m, choose);
    Btn(back, p, m, goBack);
    return p;
}

// The career chain in its order: garage -> mode -> weather -> farmer -> environment -> levels.
void LayCareerChain(MainMenu *m, fw::GameObject *root, const Content &c) {
    // The order of creation is also the drawing order. Each panel is stored in its menu field
    // before it is filled.
    fw::GameObject *garage = Hidden("GaragePanel", root);
    m->GaragePanel = garage;
    LayGarage(*m, garage, c);

    m->ModePanel = LayChoice(m, root, "ModePanel", {"CareerModeBtn"}, &MainMenu::CareerMode,
                             "ModeBack", &MainMenu::ModeToBack);
    m->WeatherSelection =
        LayChoice(m, root, "WeatherSelection", {"SunnyBtn", "RainyBtn"}, &MainMenu::WeatherSelect,
                  "WeatherBack", &MainMenu::WeatherToBack);

    fw::GameObject *farmer = Hidden("FarmerSelection", root);
    m->FarmerSelection = farmer;
    LayFarmer(*m, farmer, c);

    m->ENVSelection = LayChoice(m, root, "ENVSelection", {"SummerFarmBtn", "WinterFarmBtn"},
                                &MainMenu::EnvSelect, "EnvBack", &MainMenu::ENVToBack);

    fw::GameObject *levels = Hidden("levelpanel", root);
    m->levelpanel = levels;
    LayLevels(levels, c);
}

void LayDailyReward(MainMenu *m, fw::GameObject *root) {
    fw::GameObject *daily = Hidden("DailyRewardpanel", root);
    m->DailyRewardpanel = daily;
    auto *calendar = Obj("Calendar", daily)->AddComponent<fw::DailyReward>();
    auto *claim = Obj("ClaimBtn", daily)->AddComponent<fw::Button>();
    // The button sits beside the calendar rather than inside it, so it is tied to the calendar's
    // Claim by hand.
    claim->onClick.AddListener([t = fw::Ref<fw::DailyReward>(calendar)] { t->Claim(); });
    Toggle("DailyRewardBack", daily, daily, false);
}

} // namespace

// Builds the whole object tree first and positions it at the end. The web addresses come from the
// content, and the menu component must exist before the Lay functions, which store their panels in
// it.
void BuildMainMenu(const Content &c) {
    fw::GameObject *root = Obj("MainMenu");
    auto *m = root->AddComponent<MainMenu>();
    m->PrivacyPolicyUrl = c.privacyPolicyUrl;
    m->MoreGamesUrl = c.moreGamesUrl;
    m->RateUsUrl = c.rateUsUrl;

    // Panels in drawing order: each later one lies over the ones before it.
    fw::GameObject *bg = LayMainPanel(m, root);
    LaySettingsPanel(m, root);
    LayExitPanel(m, root);
    LayCareerChain(m, root, c);

    fw::GameObject *store = Hidden("StorePanel", root);
    LayStore(store, c);
    // The button belongs to the main panel but is made only now, because its target, the store
    // panel, has to exist first.
    Toggle("StoreBtn", bg, store, true);

    LayDailyReward(m, root);

    // Covers last, over every panel.
    m->loading = Hidden("loading", root);
    m->adFailPanel = Hidden("adFailPanel", root);
    // Comes last because the layout is applied to the finished tree; an element added after this
    // call would not be placed.
    c.layout.LayOut("MainMenu", *root);
}

// Guards the page arithmetic in LayLevels. Level 0 is left out of the count because it has its own
// button: 9 levels leave 8 buttons, which fit 2 pages of 4, while 3 pages leave a remainder of 2
// and are refused. A file with no level beyond 0 is refused as well.
void CheckLevelPages(const Content &c) {
    const int buttons = static_cast<int>(c.levels.size()) - 1;
    const int pages = c.layout.levelPages();
    if (buttons < 1 || buttons % pages != 0)
        throw ContentError(c.layout.fileName() + ": level_pages.pages: " + std::to_string(pages) +
                           " pages cannot share " + std::to_string(buttons) +
                           " level buttons evenly (every page must hold as many)");
}

} // namespace scenes
