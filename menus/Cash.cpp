#include "Cash.h"

#include <limits>
#include <stdexcept>

#include "platform/prefs/PlayerPrefs.h"

namespace cash {

int Total() {
    return fw::PlayerPrefs::GetInt("TotalCash", 0);
}

void Add(std::int64_t amount) {
    Add(amount, {});
}

void Add(std::int64_t amount, const fw::PrefsBatch &with) {
    const std::int64_t sum = std::int64_t{Total()} + amount;
    const std::int64_t clamped =
        sum > std::numeric_limits<int>::max()   ? std::numeric_limits<int>::max()
        : sum < std::numeric_limits<int>::min() ? std::numeric_limits<int>::min()
                                                : sum;
    fw::PrefsBatch batch;
    batch.SetInt("TotalCash", static_cast<int>(clamped));
    batch.writes.insert(batch.writes.end(), with.writes.begin(), with.writes.end());
    fw::PlayerPrefs::Apply(batch);
}

void Purchase(const std::string &ownedKey, int price, const fw::Ref<fw::GameObject> &lowCashPanel,
              const fw::Ref<fw::GameObject> &boughtPanel) {
    if (fw::PlayerPrefs::GetInt(ownedKey, 0) == 1)
        return;
    const int cash = Total();
    if (cash < price) {
        lowCashPanel->SetActive(true);
        return;
    }
    const std::int64_t left = std::int64_t{cash} - price;
    if (left > std::numeric_limits<int>::max())
        throw std::overflow_error("TotalCash out of range");
    // One transaction: a kill between the two must not keep the cash and the item for sale.
    fw::PlayerPrefs::Apply(
        fw::PrefsBatch().SetInt("TotalCash", static_cast<int>(left)).SetInt(ownedKey, 1));
    boughtPanel->SetActive(true);
}

} // namespace cash
