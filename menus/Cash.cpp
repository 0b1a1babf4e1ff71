#include "Cash.h"

#include <limits>
#include <stdexcept>

#include "platform/prefs/PlayerPrefs.h"

namespace cash {

int Total() {
    return fw::PlayerPrefs::GetInt("TotalCash", 0);
}

void Add(std::int64_t amount) {
    const std::int64_t sum = std::int64_t{Total()} + amount;
    const std::int64_t clamped =
        sum > std::numeric_limits<int>::max()   ? std::numeric_limits<int>::max()
        : sum < std::numeric_limits<int>::min() ? std::numeric_limits<int>::min()
                                                : sum;
    fw::PlayerPrefs::SetInt("TotalCash", static_cast<int>(clamped));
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
    fw::PlayerPrefs::SetInt("TotalCash", static_cast<int>(left));
    fw::PlayerPrefs::SetInt(ownedKey, 1);
    boughtPanel->SetActive(true);
}

} // namespace cash
