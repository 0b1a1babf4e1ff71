/*
 * Translates key names from the window into the engine keys the vehicle reads, through a table
 * from action to keys. Load starts from Defaults and replaces the list of each action the JSON
 * file sets correctly. KeyEvent looks a key up in that table and keeps, per action, the bound keys
 * now down; the engine key stays set while that list is not empty. ReleaseAll empties the lists
 * and lets go of the engine keys they held.
 */
#include "Controls.h"

#include <algorithm>
#include <cctype>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/engine/Input.h"
#include "platform/engine/JsonFile.h"

namespace fw::render {

namespace {
std::string Lower(std::string s) {
    // tolower is undefined for negative values, which a plain char can hold for bytes outside
    // ASCII, hence the cast.
    for (char &c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}
} // namespace

const std::map<std::string, std::string> &Controls::Actions() {
    static const std::map<std::string, std::string> actions{{"forward", "up"},
                                                            {"back", "down"},
                                                            {"left", "left"},
                                                            {"right", "right"},
                                                            {"brake", "space"}};
    return actions;
}

Controls Controls::Defaults() {
    Controls c;
    c.bindings_ = {{"forward", {"up", "w"}},
                   {"back", {"down", "s"}},
                   {"left", {"left", "a"}},
                   {"right", {"right", "d"}},
                   {"brake", {"space"}}};
    return c;
}

Controls Controls::Load(const std::filesystem::path &file, std::vector<std::string> &problems,
                        const std::function<bool(const std::string &)> &knownKey) {
    Controls c = Defaults();
    const std::string where = file.filename().string();
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        nlohmann::json j = c.bindings_;
        std::ofstream(file) << j.dump(2) << "\n";
        return c;
    }
    nlohmann::json j;
    try {
        j = ReadJsonFile(file, where);
    } catch (const JsonFileError &e) {
        problems.push_back(std::string(e.what()) + "; the default keys are used");
        return c;
    }
    if (!j.is_object()) {
        problems.push_back(where + ": must be an object of actions; the default keys are used");
        return c;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string &action = it.key();
        if (!Actions().count(action)) {
            problems.push_back(where + ": " + action +
                               " is not an action (forward, back, left, right or brake)");
            continue;
        }
        std::vector<std::string> keys;
        std::string bad;
        if (it->is_string())
            keys.push_back(Lower(it->get<std::string>()));
        else if (it->is_array())
            for (const auto &k : *it) {
                if (!k.is_string()) {
                    bad = "must be a key name or a list of key names";
                    break;
                }
                keys.push_back(Lower(k.get<std::string>()));
            }
        else
            bad = "must be a key name or a list of key names";
        // The first problem found is the one reported: once bad is set, the remaining names are
        // not looked up.
        for (const std::string &k : keys)
            if (bad.empty() && (k.empty() || !knownKey(k)))
                bad = "'" + k + "' is not a key name";
        if (bad.empty() && keys.empty())
            bad = "needs at least one key";
        if (!bad.empty()) {
            problems.push_back(where + ": " + action + " " + bad + "; its default keys are used");
            continue;
        }
        // The list replaces the defaults rather than adding to them: with {"forward": "i"}, "up"
        // and "w" no longer drive forward, while actions the file leaves out keep theirs.
        c.bindings_[action] = keys;
    }
    return c;
}

void Controls::KeyEvent(const std::string &key, bool down) {
    for (const auto &[action, keys] : bindings_) {
        if (std::find(keys.begin(), keys.end(), key) == keys.end())
            continue;
        // Two keys may hold one action. With "up" and "w" both down, releasing "w" leaves "up" in
        // the list, so forward stays on until that is released too.
        auto &held = held_[action];
        auto at = std::find(held.begin(), held.end(), key);
        if (down && at == held.end())
            held.push_back(key);
        else if (!down && at != held.end())
            held.erase(at);
        // at() finds the action because bindings_ holds just the default actions and names Load
        // has checked against Actions().
        Input::SetKey(Actions().at(action), !held.empty());
    }
}

void Controls::ReleaseAll() {
    for (const auto &[action, held] : held_)
        if (!held.empty())
            Input::SetKey(Actions().at(action), false);
    held_.clear();
}

} // namespace fw::render
