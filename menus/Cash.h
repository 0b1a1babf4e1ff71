#pragma once
// "TotalCash", the only currency: reading it, adding to it and paying with it.
#include <cstdint>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/prefs/PlayerPrefs.h"

namespace cash {

int Total();

// Saturates instead of wrapping (fw::AddSaturating): a huge balance must not turn negative.
void Add(std::int64_t amount);
// The same, saved in one transaction with the writes of `with` (a level's completion key).
void Add(std::int64_t amount, const fw::PrefsBatch &with);

// Buys the item behind `ownedKey` unless it is owned: an equal amount buys. Too little cash shows
// `lowCashPanel` and saves nothing; a purchase lowers the cash and marks the item in one
// transaction and shows `boughtPanel`.
void Purchase(const std::string &ownedKey, int price, const fw::Ref<fw::GameObject> &lowCashPanel,
              const fw::Ref<fw::GameObject> &boughtPanel);

} // namespace cash
