#include "Cash.h"

#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/SavedSum.h"

namespace cash {

namespace {
constexpr const char *kKey = "TotalCash";
}

int Total() {
    return fw::PlayerPrefs::GetInt(kKey, 0);
}

void Add(std::int64_t amount) {
    Add(amount, {});
}

void Add(std::int64_t amount, const fw::PrefsBatch &with) {
    fw::AddSaturating(kKey, amount, with);
}

void Purchase(const std::string &ownedKey, int price, const fw::Ref<fw::GameObject> &lowCashPanel,
              const fw::Ref<fw::GameObject> &boughtPanel) {
    if (fw::PlayerPrefs::GetInt(ownedKey, 0) == 1)
        return;
    if (Total() < price) {
        lowCashPanel->SetActive(true);
        return;
    }
    // One transaction: a kill between the two must not keep the cash and the item for sale.
    Add(-std::int64_t{price}, fw::PrefsBatch().SetInt(ownedKey, 1));
    boughtPanel->SetActive(true);
}

} // namespace cash
