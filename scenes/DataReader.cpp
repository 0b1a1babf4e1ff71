/*
 * Checks and converts single JSON values, turning a mismatch into a ContentError that names the
 * file and the key. Member lookups go through Find and At, typed readers test kind and range
 * before they convert, and failed checks end in Fail, which composes the message and throws. The
 * reader holds only its two message prefixes; callers supply the tree and the key path, and the
 * JSON references handed back point into that tree, so it must outlive them.
 */
#include "DataReader.h"

#include <cmath>
#include <limits>
#include <sstream>

#include "Content.h"
#include "platform/engine/JsonFile.h"

namespace scenes {

// File faults arrive as JsonFileError and are rethrown with the same text, so callers handle one
// type.
std::string ReadDataFile(const std::filesystem::path &file) {
    try {
        return fw::ReadRegularFile(file, file.string(), fw::JsonLimits{}.maxBytes);
    } catch (const fw::JsonFileError &e) {
        throw ContentError(e.what());
    }
}
namespace {

// Stream formatting keeps bounds short in messages: 0.05 prints as "0.05" where std::to_string
// would give "0.050000", and 1e6 prints as "1e+06".
std::string Text(double d) {
    std::ostringstream s;
    s << d;
    return s.str();
}

// A number a float holds: anything past its range would turn into infinity.
bool FloatNumber(const nlohmann::json &v) {
    // 1e39 is a valid double but lies beyond float's limit of about 3.4e38, so it is refused.
    return v.is_number() && std::fabs(v.get<double>()) <= std::numeric_limits<float>::max();
}

} // namespace

DataReader::DataReader(std::string file, std::string where)
    : file_(std::move(file)), where_(std::move(where)) {}

void DataReader::Fail(const std::string &key, const std::string &problem) const {
    // `where_` is joined to the key without a separator, so it must bring its own, as "level 3: "
    // does.
    throw ContentError(file_ + ": " + where_ + fw::Printable(key) + " " + fw::Printable(problem));
}

std::string DataReader::Join(const std::string &path, const std::string &key) {
    return path.empty() ? key : path + "." + key;
}

std::string DataReader::Item(const std::string &key, std::size_t i) {
    return key + "[" + std::to_string(i) + "]";
}

const DataReader::json &DataReader::Object(const json &v, const std::string &key,
                                           const char *problem) const {
    if (!v.is_object())
        Fail(key, problem);
    return v;
}

const DataReader::json *DataReader::Find(const json &parent, const std::string &path,
                                         const std::string &key) const {
    // A parent that is not an object fails here under `path`, so a null result means only that the
    // member is absent. A member whose value is JSON null is still found.
    auto it = Object(parent, path).find(key);
    return it == parent.end() ? nullptr : &*it;
}

const DataReader::json &DataReader::At(const json &parent, const std::string &path,
                                       const std::string &key) const {
    const json *v = Find(parent, path, key);
    if (!v)
        Fail(Join(path, key), "is missing");
    return *v;
}

std::string DataReader::String(const json &v, const std::string &key, const char *problem) const {
    if (!v.is_string())
        Fail(key, problem);
    return v.get<std::string>();
}

bool DataReader::Bool(const json &v, const std::string &key) const {
    if (!v.is_boolean())
        Fail(key, "must be true or false");
    return v.get<bool>();
}

int DataReader::Whole(const json &v, const std::string &key, int min, int max,
                      Wording wording) const {
    const bool whole = v.is_number_integer();
    // `whole &&` keeps get from running on a string, which would throw the library's own
    // exception. 5.0 is held as floating point, so it does not count as whole.
    const bool inRange = whole && v.get<long long>() >= min && v.get<long long>() <= max;
    if (inRange)
        return static_cast<int>(v.get<long long>());
    const std::string lo = std::to_string(min), hi = std::to_string(max);
    std::string problem = "must be a whole number";
    switch (wording) {
    case Wording::InRange:
        problem += " in " + lo + ".." + hi;
        break;
    case Wording::FromTo:
        problem += " from " + lo + " to " + hi;
        break;
    case Wording::KindThenRange:
        if (whole)
            problem = "must lie in " + lo + ".." + hi;
        break;
    }
    Fail(key, problem);
}

float DataReader::Number(const json &v, const std::string &key) const {
    if (!FloatNumber(v))
        Fail(key, "must be a number");
    return v.get<float>();
}

float DataReader::Positive(const json &v, const std::string &key) const {
    const float f = Number(v, key);
    // Tested after conversion, so 1e-50, which becomes 0 as a float, is refused too.
    if (!(f > 0.0f))
        Fail(key, "must be a number above 0");
    return f;
}

float DataReader::Positive(const json &v, const std::string &key, double max) const {
    if (!FloatNumber(v) || !(v.get<double>() > 0.0) || !(v.get<double>() <= max))
        Fail(key, "must be a number above 0 and at most " + Text(max));
    return v.get<float>();
}

float DataReader::Number(const json &v, const std::string &key, double lo, double hi) const {
    // Bounds are compared as doubles: 0.01 becomes about 0.0099999998 as a float and would miss a
    // floor of 0.01 if tested after conversion.
    if (!FloatNumber(v) || !(v.get<double>() >= lo && v.get<double>() <= hi))
        Fail(key, "must be a number in " + Text(lo) + ".." + Text(hi));
    return v.get<float>();
}

const DataReader::json &DataReader::List(const json &v, const std::string &key) const {
    if (!v.is_array())
        Fail(key, "must be a list");
    return v;
}

const DataReader::json &DataReader::List(const json &v, const std::string &key,
                                         std::size_t min) const {
    if (List(v, key).size() < min)
        Fail(key, "must hold at least " + std::to_string(min) + " entries");
    return v;
}

const DataReader::json &DataReader::NonEmptyList(const json &v, const std::string &key) const {
    if (List(v, key).empty())
        Fail(key, "must not be empty");
    return v;
}

const DataReader::json &DataReader::Tuple(const json &v, const std::string &key, std::size_t n,
                                          const std::string &problem) const {
    if (!v.is_array() || v.size() != n)
        Fail(key, problem);
    return v;
}

glm::vec2 DataReader::Pair(const json &v, const std::string &key, const char *problem) const {
    // The size test must come before v[0] and v[1], since indexing a const JSON array past its end
    // is undefined.
    if (!v.is_array() || v.size() != 2 || !FloatNumber(v[0]) || !FloatNumber(v[1]))
        Fail(key, problem);
    return {v[0].get<float>(), v[1].get<float>()};
}

glm::vec3 DataReader::Triple(const json &v, const std::string &key, const char *problem) const {
    if (!v.is_array() || v.size() != 3 || !FloatNumber(v[0]) || !FloatNumber(v[1]) ||
        !FloatNumber(v[2]))
        Fail(key, problem);
    return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}

fw::Color DataReader::Colour(const json &v, const std::string &key) const {
    // A value that is not a string becomes a text of length 0, which the length test refuses
    // before s[0] is examined.
    const std::string s = v.is_string() ? v.get<std::string>() : "";
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#' ||
        s.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos)
        Fail(key, "must be a colour \"#rrggbb\" or \"#rrggbbaa\"");
    // "#ff8000" gives 255/255 = 1, 128/255 = about 0.502 and 0, with alpha 1 because it has seven
    // characters. The digits were checked above, so stoi has a number to read.
    auto channel = [&](std::size_t at) {
        return static_cast<float>(std::stoi(s.substr(at, 2), nullptr, 16)) / 255.0f;
    };
    return {channel(1), channel(3), channel(5), s.size() == 9 ? channel(7) : 1.0f};
}

} // namespace scenes
