#pragma once
// Walks a data file with the key path at hand, so every complaint names the file and the key:
// "content.json: garage.vehicle_prices[1] must lie in 0..1000000000". Content, levels, layout
// and models all read through it; each keeps only its own special checks.
#include <cstddef>
#include <filesystem>
#include <map>
#include <string>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "platform/engine/Color.h"

namespace scenes {

// The bytes of a data file, read the one checked way (a regular file, within the size limit);
// any fault is a ContentError naming the file.
std::string ReadDataFile(const std::filesystem::path &file);

class DataReader {
public:
    using json = nlohmann::json;

    // `where` sits between the file and the key, e.g. "level 3: ".
    explicit DataReader(std::string file, std::string where = "");

    // Throws ContentError("<file>: <where><key> <problem>"); raw bytes are printed escaped.
    [[noreturn]] void Fail(const std::string &key, const std::string &problem) const;

    // "a" + "b" -> "a.b" (and "" + "b" -> "b"); "a" + 2 -> "a[2]".
    static std::string Join(const std::string &path, const std::string &key);
    static std::string Item(const std::string &key, std::size_t i);

    const json &Object(const json &v, const std::string &key,
                       const char *problem = "must be an object") const;
    // A member of the object at `path`; Find gives null where At says "is missing".
    const json *Find(const json &parent, const std::string &path, const std::string &key) const;
    const json &At(const json &parent, const std::string &path, const std::string &key) const;

    std::string String(const json &v, const std::string &key,
                       const char *problem = "must be a string") const;
    bool Bool(const json &v, const std::string &key) const;

    // How a file's messages state a whole number's range.
    enum class Wording {
        InRange,       // "must be a whole number in 1..1000"
        FromTo,        // "must be a whole number from 1 to 100"
        KindThenRange, // "must be a whole number", then "must lie in 0..1000000000"
    };
    int Whole(const json &v, const std::string &key, int min, int max,
              Wording wording = Wording::InRange) const;

    // Numbers are read as floats, so one past float range is refused, never made infinity.
    float Number(const json &v, const std::string &key) const;   // "must be a number"
    float Positive(const json &v, const std::string &key) const; // "must be a number above 0"
    // "must be a number above 0 and at most <max>"
    float Positive(const json &v, const std::string &key, double max) const;
    // "must be a number in <lo>..<hi>"
    float Number(const json &v, const std::string &key, double lo, double hi) const;

    const json &List(const json &v, const std::string &key) const;
    const json &List(const json &v, const std::string &key, std::size_t min) const;
    const json &NonEmptyList(const json &v, const std::string &key) const;
    // A list of exactly `n` entries, each read by the caller with its own key.
    const json &Tuple(const json &v, const std::string &key, std::size_t n,
                      const std::string &problem) const;
    // Two or three numbers, refused as a whole with `problem`.
    glm::vec2 Pair(const json &v, const std::string &key, const char *problem) const;
    glm::vec3 Triple(const json &v, const std::string &key, const char *problem) const;

    // "#rrggbb" or "#rrggbbaa".
    fw::Color Colour(const json &v, const std::string &key) const;

    // The value a text names, from a table of names.
    template <class T>
    const T &OneOf(const json &v, const std::string &key, const std::map<std::string, T> &names,
                   const std::string &problem) const {
        auto it = v.is_string() ? names.find(v.get<std::string>()) : names.end();
        if (it == names.end())
            Fail(key, problem);
        return it->second;
    }

private:
    std::string file_;
    std::string where_;
};

} // namespace scenes
