#pragma once
// "TotalCash", the only currency: reading it, adding to it and paying with it.
#include <cstdint>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

namespace cash {

int Total();

// Saturates instead of wrapping: a huge balance must not turn negative.
void Add(std::int64_t amount);

// Buys the item behind `ownedKey` unless it is owned: an equal amount buys. Too little cash shows
// `lowCashPanel` and saves nothing; a purchase shows `boughtPanel`. A price that would push the
// cash past what an int holds (a negative one) throws and saves nothing.
void Purchase(const std::string &ownedKey, int price, const fw::Ref<fw::GameObject> &lowCashPanel,
              const fw::Ref<fw::GameObject> &boughtPanel);

} // namespace cash
