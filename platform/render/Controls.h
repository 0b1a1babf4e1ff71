#pragma once
// The driving keys, remappable in controls.json in the data folder:
//   {"forward": ["up", "w"], "back": ["down", "s"], "left": ["left", "a"],
//    "right": ["right", "d"], "brake": ["space"]}
// Key names are the window's key names in lower case ("w", "up", "space", "left shift").
// Each action drives the engine key the vehicle package reads ("up", "down", "left", "right",
// "space"), so any key bound to "forward" drives forward.
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace fw::render {

class Controls {
public:
    static Controls Defaults();
    // Reads `file` over the defaults. A missing file is written with the defaults, so there is
    // one to edit. Anything wrong adds a message naming the key to `problems`, and that key
    // keeps its default. `knownKey` says whether a key name exists.
    static Controls Load(const std::filesystem::path &file, std::vector<std::string> &problems,
                         const std::function<bool(const std::string &)> &knownKey);

    const std::map<std::string, std::vector<std::string>> &bindings() const { return bindings_; }
    // A key went down or up: sets the engine keys of the actions it is bound to.
    void KeyEvent(const std::string &key, bool down);
    void ReleaseAll();

    // The engine key an action drives.
    static const std::map<std::string, std::string> &Actions();

private:
    std::map<std::string, std::vector<std::string>> bindings_;
    std::map<std::string, std::vector<std::string>> held_; // action -> keys held for it
};

} // namespace fw::render
