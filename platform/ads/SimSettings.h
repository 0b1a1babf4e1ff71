/*
 * Turns a network's settings section into typed values and per-format arrays. The ReadPerFormat
 * template decides which slots to fill, and its two overloads supply the range-checked read for
 * doubles and for 64-bit integers. Errors go through Settings with the full dotted key.
 */
#pragma once
// Reading a simulated network's settings section (shared by both networks).
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "AdTypes.h"
#include "platform/services/Settings.h"

namespace fw::sim {

// Key("ads.mediation", "fill") gives "ads.mediation.fill".
inline std::string Key(std::string_view section, std::string_view name) {
    return std::string(section) + "." + std::string(name);
}

// A typo'd key would otherwise be ignored without a word.
inline void RejectUnknownKeys(const Settings &s, std::string_view section,
                              std::initializer_list<std::string_view> known) {
    s.RejectUnknownKeys(section, known);
}

// Either one value for every format, or {"interstitial": 1, ...} for some of `formats` (the
// others keep their value in `out`). `read(key)` reads and checks one value.
template <class T, class Read>
void ReadPerFormat(const Settings &s, const std::string &key,
                   std::initializer_list<AdFormat> formats, std::array<T, kAdFormatCount> &out,
                   Read read) {
    if (!s.At(key).is_object()) {
        // Anything but an object or a number, null included, ends here.
        if (!s.At(key).is_number())
            Settings::Fail(key, "must be a number, or an object of numbers by format");
        // Read once and before any write, so a rejected value leaves `out` as it was.
        T v = read(key);
        for (AdFormat a : formats)
            out[static_cast<std::size_t>(a)] = v;
        return;
    }
    for (const auto &name : s.Keys(key)) {
        auto f = ParseAdFormat(name);
        bool allowed = false;
        // An unknown name leaves `f` empty, and a known format this network does not serve matches
        // nothing; both count as not allowed.
        for (AdFormat a : formats)
            allowed |= (f && *f == a);
        if (!allowed) {
            std::string list;
            for (AdFormat a : formats)
                list += (list.empty() ? "" : ", ") + std::string(AdFormatName(a));
            Settings::Fail(key + "." + name, "is not a format of this network (" + list + ")");
        }
        // Dereferencing `f` relies on Fail not returning. With {"interstitial": 0.5} only the
        // interstitial slot changes.
        out[static_cast<std::size_t>(*f)] = read(key + "." + name);
    }
}

// The element type of `out` selects between this overload and the integer one, so plain integer
// bounds such as 0 and 1 still work here.
inline void ReadPerFormat(const Settings &s, const std::string &key,
                          std::initializer_list<AdFormat> formats, double min, double max,
                          std::array<double, kAdFormatCount> &out) {
    ReadPerFormat(s, key, formats, out,
                  [&](const std::string &k) { return s.Number(k, min, max); });
}

inline void ReadPerFormat(const Settings &s, const std::string &key,
                          std::initializer_list<AdFormat> formats, std::int64_t min,
                          std::int64_t max, std::array<std::int64_t, kAdFormatCount> &out) {
    ReadPerFormat(s, key, formats, out, [&](const std::string &k) { return s.Int(k, min, max); });
}

// The dereference relies on ParseShowEnding knowing each word that OneOf lets through; a new
// ending has to be added in both places.
inline ShowEnding ReadEnding(const Settings &s, const std::string &key) {
    return *ParseShowEnding(s.OneOf(key, {"stays", "closes", "completes", "fails"}));
}

} // namespace fw::sim
