#pragma once
// Saved counters that must never wrap, such as the player's cash: every change of one goes
// through AddSaturating, so a huge balance stops at the largest int instead of turning negative.
#include <cstdint>
#include <string_view>

#include "PlayerPrefs.h"

namespace fw {

// `value` + `delta`, held at the ends of int.
int SaturatingSum(int value, std::int64_t delta);

// Moves the saved int at `key` (missing reads 0) by `delta`, saturating, and saves it in one
// transaction with the writes of `with`, which follow it. Returns the value saved.
int AddSaturating(std::string_view key, std::int64_t delta, const PrefsBatch &with = {});

} // namespace fw
