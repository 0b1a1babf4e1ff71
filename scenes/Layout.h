#pragma once
// Where each element of the screens sits and how it looks, read from data/layout.json, so a
// designer moves a button or recolours a panel without touching code. Scene builders create the
// objects and their bindings; LayOut then gives every object under a canvas the rectangle, image,
// text and control looks its entry names.
//
// The file:
//   "styles": { NAME: ENTRY, ... }            shared values; an entry's "style" starts from one
//   "canvas_order": { SCENE: N, ... }         sorting order of a scene's canvas (default 0)
//   "level_pages": { "pages": N }             pages of the level panel
//   "scenes": { SCENE: { OBJECT: ENTRY } }    OBJECT is an object name; "Name#" stands for
//                                             Name0, Name1, ... (see "grid")
// An ENTRY:
//   "anchor"   "center", "top", "bottom", "left", "right", "top-left", "top-right",
//              "bottom-left", "bottom-right", "stretch", [x, y] or [[x0, y0], [x1, y1]]
//   "pivot"    [x, y], default [0.5, 0.5]
//   "pos"      [x, y] canvas units from the anchor to the pivot
//   "size"     [w, h] canvas units (beyond the anchors' spread for stretched anchors)
//   "color"    "#rrggbb" or "#rrggbbaa": the element's image; "sprite" a shape name
//              (fw::kSpriteNames); "raycast" false lets the pointer through it
//   "text"     { "text", "size", "align" (fw::TextAnchor name), "color", "wrap" }; "text" fills
//              only a label the scene left empty (a button's caption); in a grid "{n}" reads
//              the cell's number counted from 1
//   "pressed", "disabled"  a control's looks besides "color"; "fill" a bar's filled part
//   "panel"    true: a panel, whose controls must not overlap each other
//   "samples"  the longest texts the element can show, for the layout check
//   "grid"     { "columns", "step": [dx, dy], "from" }: Name#'s cell is (number + from); its
//              position moves by step per column and per row
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Color.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"

namespace fw {
class GameObject;
}

namespace scenes {

struct TextLayout {
    std::string text; // caption for an empty label
    int size = 32;
    fw::TextAnchor align = fw::TextAnchor::MiddleCenter;
    fw::Color color = fw::Colors::White;
    bool wrap = true;
};

struct ElementLayout {
    std::string key; // "scenes.MainMenu.PlayBtn", for messages
    glm::vec2 anchorMin{0.5f}, anchorMax{0.5f}, pivot{0.5f};
    glm::vec2 position{0.0f}, size{0.0f};
    std::optional<fw::Color> color; // an image
    std::string sprite;
    bool raycast = true;
    std::optional<TextLayout> text;
    std::optional<fw::Color> pressed, disabled, fill;
    bool panel = false;
    std::vector<std::string> samples;
    int gridColumns = 0; // 0: not a grid
    glm::vec2 gridStep{0.0f};
    int gridFrom = 0;
};

class Layout {
public:
    // Throw ContentError naming the file and the key at fault.
    static Layout Load(const std::filesystem::path &file);
    static Layout Parse(const std::string &text, const std::string &fileName);
    // Paths::ContentDir()/layout.json.
    static std::filesystem::path DefaultFile();

    bool empty() const { return scenes_.empty(); }
    const std::string &fileName() const { return file_; }
    int levelPages() const { return levelPages_; }
    int CanvasOrder(const std::string &scene) const;

    // The entry for an object of this name in the scene (a "Name#" entry for a numbered name),
    // or nullptr.
    const ElementLayout *Find(const std::string &scene, const std::string &name) const;
    // The scene's entries by object name ("Name#" for the numbered ones).
    const std::map<std::string, ElementLayout> *Entries(const std::string &scene) const;

    // Makes `root` a canvas of the scene and lays out every object under it that has an entry.
    // An object under it with a graphic or a control but no entry is logged as an error.
    void LayOut(const std::string &scene, fw::GameObject &root) const;
    // The layout table a canvas was laid out from by LayOut, or empty.
    static std::string SceneOf(const fw::GameObject &canvasRoot);
    // One object, from its entry (no-op without one). Returns whether it had an entry.
    bool Apply(const std::string &scene, fw::GameObject &o) const;

private:
    std::string file_;
    int levelPages_ = 1;
    std::map<std::string, int> canvasOrder_;
    std::map<std::string, std::map<std::string, ElementLayout>> scenes_;
};

} // namespace scenes
