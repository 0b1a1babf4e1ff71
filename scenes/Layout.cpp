/*
 * Turns layout JSON into per-scene tables of ElementLayout and stamps them onto live objects.
 * Parse walks the top-level keys and, for each scene entry, runs Resolve to fold in its styles and
 * then ReadElement to check and convert the result. LayOut makes a root object a canvas, applies
 * the entries found by object name, and notes the root with its scene in a list shared by the
 * whole program. SceneOf searches that list, so it can answer only for roots that LayOut has
 * handled. Find and Apply both rely on Numbered, which lets one "Name#" entry serve many objects.
 */
#include "Layout.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <set>
#include <tuple>

#include <nlohmann/json.hpp>

#include "Content.h"
#include "DataReader.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/JsonFile.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/Paths.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace scenes {
namespace {

using json = nlohmann::json;

// Layout numbers read "from 4 to 400"; positions are pairs, pivots and anchors fractions.
struct Reader : DataReader {
    using DataReader::DataReader;

    int Int(const json &v, const std::string &key, int min, int max) const {
        return Whole(v, key, min, max, Wording::FromTo);
    }
    glm::vec2 Pair(const json &v, const std::string &key) const {
        // The call is qualified because this two-argument Pair hides the base's overload. Fixing
        // the wording here gives positions, sizes and steps the same message.
        return DataReader::Pair(v, key, "must be two numbers [x, y]");
    }
    glm::vec2 Fractions(const json &v, const std::string &key) const {
        const glm::vec2 p = Pair(v, key);
        // Both ends of the range pass: [0, 1] is accepted and [0, 1.2] fails.
        if (p.x < 0.0f || p.x > 1.0f || p.y < 0.0f || p.y > 1.0f)
            Fail(key, "must be fractions from 0 to 1");
        return p;
    }
};

fw::TextAnchor Alignment(const Reader &r, const json &v, const std::string &key) {
    static const std::map<std::string, fw::TextAnchor> names{
        {"UpperLeft", fw::TextAnchor::UpperLeft},
        {"UpperCenter", fw::TextAnchor::UpperCenter},
        {"UpperRight", fw::TextAnchor::UpperRight},
        {"MiddleLeft", fw::TextAnchor::MiddleLeft},
        {"MiddleCenter", fw::TextAnchor::MiddleCenter},
        {"MiddleRight", fw::TextAnchor::MiddleRight},
        {"LowerLeft", fw::TextAnchor::LowerLeft},
        {"LowerCenter", fw::TextAnchor::LowerCenter},
        {"LowerRight", fw::TextAnchor::LowerRight}};
    // The message repeats the map's names by hand, so a new alignment has to be added in both
    // places.
    return r.OneOf(v, key, names,
                   "must be one of UpperLeft, UpperCenter, UpperRight, MiddleLeft, "
                   "MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight");
}

// Takes a preset name, two corners or one point. A point gives equal corners, so the element keeps
// its own size; corners that differ along an axis stretch it there, which the size check in
// ReadElement depends on.
void Anchor(const Reader &r, const json &v, const std::string &key, ElementLayout &e) {
    static const std::map<std::string, std::pair<glm::vec2, glm::vec2>> presets{
        {"center", {{0.5f, 0.5f}, {0.5f, 0.5f}}},
        {"top", {{0.5f, 1.0f}, {0.5f, 1.0f}}},
        {"bottom", {{0.5f, 0.0f}, {0.5f, 0.0f}}},
        {"left", {{0.0f, 0.5f}, {0.0f, 0.5f}}},
        {"right", {{1.0f, 0.5f}, {1.0f, 0.5f}}},
        {"top-left", {{0.0f, 1.0f}, {0.0f, 1.0f}}},
        {"top-right", {{1.0f, 1.0f}, {1.0f, 1.0f}}},
        {"bottom-left", {{0.0f, 0.0f}, {0.0f, 0.0f}}},
        {"bottom-right", {{1.0f, 0.0f}, {1.0f, 0.0f}}},
        {"stretch", {{0.0f, 0.0f}, {1.0f, 1.0f}}}};
    if (v.is_string()) {
        std::tie(e.anchorMin, e.anchorMax) =
            r.OneOf(v, key, presets,
                    "must be center, top, bottom, left, right, top-left, top-right, "
                    "bottom-left, bottom-right, stretch, [x, y] or [[x0, y0], [x1, y1]]");
    } else if (v.is_array() && v.size() == 2 && v[0].is_array()) {
        // Looking at v[0] tells [[0, 1], [1, 1]] from a plain [0.5, 1]: both are arrays of two,
        // but only the first holds an array. Everything else falls to the last branch, where
        // Fractions judges it.
        e.anchorMin = r.Fractions(v[0], key + "[0]");
        e.anchorMax = r.Fractions(v[1], key + "[1]");
        // Equal coordinates pass, so corners may stretch one axis and not the other: [[0, 1], [1,
        // 1]] spans the top edge and leaves the height to "size".
        if (e.anchorMax.x < e.anchorMin.x || e.anchorMax.y < e.anchorMin.y)
            r.Fail(key, "must have its second corner above and right of its first");
    } else {
        e.anchorMin = e.anchorMax = r.Fractions(v, key);
    }
}

// Keys left out keep the defaults of TextLayout. Messages carry the full dotted path, such as
// "scenes.MainMenu.PlayBtn.text.size", because each nested key is appended to k before its value
// is read.
TextLayout ReadText(const Reader &r, const json &v, const std::string &k) {
    r.Object(v, k);
    TextLayout t;
    for (auto f = v.begin(); f != v.end(); ++f) {
        const std::string fk = k + "." + f.key();
        if (f.key() == "text")
            t.text = r.String(*f, fk);
        else if (f.key() == "size")
            t.size = r.Int(*f, fk, 4, 400);
        else if (f.key() == "align")
            t.align = Alignment(r, *f, fk);
        else if (f.key() == "color")
            t.color = r.Colour(*f, fk);
        else if (f.key() == "wrap")
            t.wrap = r.Bool(*f, fk);
        else
            r.Fail(fk, "is not a text key (text, size, align, color, wrap)");
    }
    return t;
}

// Where the cells of an entry named "Name#" sit: columns, the step, the number offset.
void ReadGrid(const Reader &r, const json &v, const std::string &key, ElementLayout &e) {
    const std::string k = key + ".grid";
    if (!v.is_object() || !v.contains("columns") || !v.contains("step"))
        r.Fail(k, "must be an object with \"columns\" and \"step\"");
    // At least one column keeps the division and remainder by gridColumns in Apply valid, and
    // leaves 0 free to mean that an entry has no grid.
    e.gridColumns = r.Int(v["columns"], k + ".columns", 1, 100);
    e.gridStep = r.Pair(v["step"], k + ".step");
    // Without "from" the offset stays 0 and Name0 takes the first cell; with -1, names that count
    // from 1 start there instead.
    if (v.contains("from"))
        e.gridFrom = r.Int(v["from"], k + ".from", -100, 100);
    // A cell comes from the number in an object's name, so a grid on an entry for one fixed name
    // would have nothing to spread.
    if (key.back() != '#')
        r.Fail(k, "belongs to an entry named \"Name#\"");
}

// Expects the object Resolve returns, with its styles merged in. Some checks read fields set a few
// lines earlier, so "anchor" has to be read before the size check and "color" before "sprite".
ElementLayout ReadElement(const Reader &r, const json &v, const std::string &key) {
    static const std::set<std::string> known{"style",    "anchor", "pivot",   "pos",     "size",
                                             "color",    "sprite", "raycast", "text",    "pressed",
                                             "disabled", "fill",   "panel",   "samples", "grid"};
    ElementLayout e;
    e.key = key;
    for (auto it = v.begin(); it != v.end(); ++it)
        if (!known.count(it.key()))
            r.Fail(key + "." + it.key(), "is not a layout key");
    if (auto it = v.find("anchor"); it != v.end())
        Anchor(r, *it, key + ".anchor", e);
    if (auto it = v.find("pivot"); it != v.end())
        e.pivot = r.Fractions(*it, key + ".pivot");
    if (auto it = v.find("pos"); it != v.end())
        e.position = r.Pair(*it, key + ".pos");
    if (auto it = v.find("size"); it != v.end())
        e.size = r.Pair(*it, key + ".size");
    // Along a stretched axis the size is added to the spread of the anchors, so zero or less is
    // fine: anchors [[0, 1], [1, 1]] with size [-40, 80] leave a margin at the sides. Along the
    // other axes it is the whole extent. The check also runs when "size" is left out, and as the
    // default is 0, a point anchor without a size fails here.
    const bool stretchedX = e.anchorMin.x != e.anchorMax.x;
    const bool stretchedY = e.anchorMin.y != e.anchorMax.y;
    if ((!stretchedX && e.size.x <= 0.0f) || (!stretchedY && e.size.y <= 0.0f))
        r.Fail(key + ".size", "must be above 0 along an axis the anchors do not stretch");
    if (auto it = v.find("color"); it != v.end())
        e.color = r.Colour(*it, key + ".color");
    if (auto it = v.find("sprite"); it != v.end()) {
        e.sprite = r.String(*it, key + ".sprite");
        if (!fw::IsSpriteName(e.sprite))
            r.Fail(key + ".sprite", "'" + e.sprite + "' is not a sprite the window can draw");
        // Apply sets the sprite only together with a color, so a sprite alone would have no
        // effect.
        if (!e.color)
            r.Fail(key + ".sprite", "needs a \"color\" to draw in");
    }
    if (auto it = v.find("raycast"); it != v.end())
        e.raycast = r.Bool(*it, key + ".raycast");
    if (auto it = v.find("text"); it != v.end())
        e.text = ReadText(r, *it, key + ".text");
    // Each slot points into e, so one loop fills three optional colours. A key left out leaves its
    // slot empty, and Apply then derives the pressed and disabled looks from the normal colour.
    for (auto [name, slot] : {std::pair{"pressed", &e.pressed}, std::pair{"disabled", &e.disabled},
                              std::pair{"fill", &e.fill}})
        if (auto it = v.find(name); it != v.end())
            *slot = r.Colour(*it, key + "." + name);
    if (auto it = v.find("panel"); it != v.end())
        e.panel = r.Bool(*it, key + ".panel");
    if (auto it = v.find("samples"); it != v.end()) {
        if (!it->is_array())
            r.Fail(key + ".samples", "must be a list of texts");
        for (std::size_t i = 0; i < it->size(); ++i)
            e.samples.push_back(r.String((*it)[i], Reader::Item(key + ".samples", i)));
    }
    if (auto it = v.find("grid"); it != v.end())
        ReadGrid(r, *it, key, e);
    return e;
}

// The entry laid over its style, and the style over its own.
json Resolve(const Reader &r, const json &styles, const json &entry, const std::string &key,
             std::set<std::string> seen = {}) {
    r.Object(entry, key);
    if (!entry.contains("style"))
        return entry;
    const std::string name = r.String(entry["style"], key + ".style");
    // seen holds the style names already followed on this chain. If style a builds on b and b on
    // a, an entry using a visits a, then b, and the second a fails here instead of recursing
    // without end.
    if (!seen.insert(name).second)
        r.Fail(key + ".style", "'" + name + "' leads back to itself");
    auto it = styles.find(name);
    if (it == styles.end())
        r.Fail(key + ".style", "'" + name + "' is not one of styles");
    json merged = Resolve(r, styles, *it, "styles." + name, seen);
    json own = entry;
    // The reference has done its work; the base has lost its own in the same way, so the result
    // names no style.
    own.erase("style");
    // The entry is patched over the style, so its values win. Objects merge key by key, arrays and
    // plain values are replaced whole, and a null removes the key. A style with text {"size": 40,
    // "wrap": false} under an entry with text {"size": 28} gives {"size": 28, "wrap": false}.
    merged.merge_patch(own);
    return merged;
}

// "LevelBtn12" -> ("LevelBtn", 12); nothing for a name without a trailing number.
std::optional<std::pair<std::string, int>> Numbered(const std::string &name) {
    std::size_t i = name.size();
    // The cast is needed because isdigit is undefined for negative values, which a plain char can
    // hold for bytes beyond ASCII.
    while (i > 0 && std::isdigit(static_cast<unsigned char>(name[i - 1])))
        --i;
    // Refuses names without a digit at the end, names made of digits only, and runs of more than
    // six digits, which keeps stoi within int. Leading zeros are lost: "Btn07" gives 7.
    if (i == name.size() || i == 0 || name.size() - i > 6)
        return std::nullopt;
    return std::pair{name.substr(0, i), std::stoi(name.substr(i))};
}

// Canvases laid out so far and their tables; entries whose canvas is gone are dropped.
std::vector<std::pair<fw::Ref<fw::GameObject>, std::string>> &LaidOutCanvases() {
    static std::vector<std::pair<fw::Ref<fw::GameObject>, std::string>> all;
    return all;
}

// Plain containers may go without an entry, so LayOut logs a missing one only where this holds.
bool HasVisualOrControl(const fw::GameObject &o) {
    return o.GetComponent<fw::Graphic>() || o.GetComponent<fw::Selectable>();
}

} // namespace

// Two kinds of failure are turned into ContentError: text that does not parse, at the top, and
// json exceptions raised while values are read, at the end. A Layout is returned only once the
// whole text has passed.
Layout Layout::Parse(const std::string &text, const std::string &fileName) {
    Reader r{fileName};
    json root;
    try {
        root = fw::ParseJsonText(text, fileName);
    } catch (const fw::JsonFileError &e) {
        throw ContentError(e.what());
    }
    if (!root.is_object())
        throw ContentError(fileName + ": must hold one JSON object");
    Layout l;
    l.file_ = fileName;
    try {
        static const std::set<std::string> known{"styles", "canvas_order", "level_pages", "scenes"};
        for (auto it = root.begin(); it != root.end(); ++it)
            if (!known.count(it.key()))
                r.Fail(it.key(), "is not a key of the layout (styles, canvas_order, level_pages, "
                                 "scenes)");
        // Absent styles become an empty object, so Resolve can search them without a special case.
        const json styles = root.value("styles", json::object());
        r.Object(styles, "styles");
        if (auto it = root.find("canvas_order"); it != root.end()) {
            r.Object(*it, "canvas_order");
            for (auto c = it->begin(); c != it->end(); ++c)
                l.canvasOrder_[c.key()] = r.Int(*c, "canvas_order." + c.key(), -1000, 1000);
        }
        if (auto it = root.find("level_pages"); it != root.end()) {
            if (!it->is_object() || !it->contains("pages"))
                r.Fail("level_pages", "must be an object with \"pages\"");
            l.levelPages_ = r.Int((*it)["pages"], "level_pages.pages", 1, 100);
        }
        if (!root.contains("scenes") || !root["scenes"].is_object())
            r.Fail("scenes", root.contains("scenes") ? "must be an object" : "is missing");
        for (auto s = root["scenes"].begin(); s != root["scenes"].end(); ++s) {
            const std::string sk = "scenes." + s.key();
            r.Object(*s, sk);
            // The table is created before its entries are read, so a scene with an empty object
            // still has one, and Entries then returns an empty map and not nullptr.
            auto &table = l.scenes_[s.key()];
            for (auto e = s->begin(); e != s->end(); ++e) {
                const std::string ek = sk + "." + e.key();
                // Styles are checked where they are used, with the entry's key in the message.
                table[e.key()] = ReadElement(r, Resolve(r, styles, *e, ek), ek);
            }
        }
    } catch (const json::exception &e) {
        throw ContentError(fileName + ": " + fw::Printable(e.what()));
    }
    return l;
}

Layout Layout::Load(const std::filesystem::path &file) {
    // Only the last part of the path is passed on, so messages and fileName() show no folders.
    return Parse(ReadDataFile(file), file.filename().string());
}

std::filesystem::path Layout::DefaultFile() {
    return fw::Paths::ContentDir() / "layout.json";
}

int Layout::CanvasOrder(const std::string &scene) const {
    auto it = canvasOrder_.find(scene);
    return it == canvasOrder_.end() ? 0 : it->second;
}

// The pointer leads into this Layout's own map and is good only while the Layout lives and is not
// assigned to.
const std::map<std::string, ElementLayout> *Layout::Entries(const std::string &scene) const {
    auto it = scenes_.find(scene);
    return it == scenes_.end() ? nullptr : &it->second;
}

const ElementLayout *Layout::Find(const std::string &scene, const std::string &name) const {
    const auto *table = Entries(scene);
    if (!table)
        return nullptr;
    // An exact name wins over the numbered form, so a "LevelBtn3" entry can set one button apart
    // from "LevelBtn#". It is used whole, with nothing merged from the other.
    if (auto it = table->find(name); it != table->end())
        return &it->second;
    if (auto n = Numbered(name))
        if (auto it = table->find(n->first + "#"); it != table->end())
            return &it->second;
    return nullptr;
}

bool Layout::Apply(const std::string &scene, fw::GameObject &o) const {
    const ElementLayout *e = Find(scene, o.name);
    if (!e)
        return false;
    auto &t = fw::RectTransform::Of(o);
    t.anchorMin = e->anchorMin;
    t.anchorMax = e->anchorMax;
    t.pivot = e->pivot;
    t.sizeDelta = e->size;
    t.anchoredPosition = e->position;
    int cell = -1;
    if (e->gridColumns > 0)
        if (auto n = Numbered(o.name)) {
            // With 5 columns, step [150, -150] and from 0, LevelBtn12 is cell 12: column 12 % 5 =
            // 2 and row 12 / 5 = 2 move it by (300, -300) from the entry's position. With from -1
            // it is cell 11, in column 1 of row 2.
            cell = n->second + e->gridFrom;
            t.anchoredPosition +=
                e->gridStep * glm::vec2(static_cast<float>(cell % e->gridColumns),
                                        static_cast<float>(cell / e->gridColumns));
        }
    if (e->color) {
        // An Image the scene has already made is reused, so applying an entry twice does not add a
        // second one.
        fw::Image *im = o.GetComponent<fw::Image>();
        if (!im)
            im = o.AddComponent<fw::Image>();
        im->color = *e->color;
        im->sprite = e->sprite;
        im->raycastTarget = e->raycast;
    }
    if (e->text) {
        fw::Text *tx = o.GetComponent<fw::Text>();
        if (!tx)
            tx = o.AddComponent<fw::Text>();
        // A caption written by one Apply counts as existing text on the next, so applying again
        // renews the size and colours but not the words.
        if (tx->text.empty()) {
            tx->text = e->text->text;
            // A grid's caption counts its cells from 1, as a player counts.
            if (auto at = tx->text.find("{n}"); at != std::string::npos && cell >= 0)
                tx->text.replace(at, 3, std::to_string(cell + 1));
        }
        tx->fontSize = e->text->size;
        tx->alignment = e->text->align;
        tx->color = e->text->color;
        tx->wrap = e->text->wrap;
    }
    if (auto *s = o.GetComponent<fw::Selectable>()) {
        // Unless told otherwise a control darkens while held and fades while it cannot act.
        const fw::Color normal = e->color.value_or(fw::Colors::White);
        // A normal colour of (0.8, 0.4, 0.2, 1) gives pressed (0.6, 0.3, 0.15, 1) and disabled
        // (0.48, 0.24, 0.12, 0.5). Without a color the base is white and both come out grey.
        s->colors.normal = normal;
        s->colors.pressed = e->pressed.value_or(fw::Color{glm::vec3(normal) * 0.75f, normal.a});
        s->colors.disabled =
            e->disabled.value_or(fw::Color{glm::vec3(normal) * 0.6f, normal.a * 0.5f});
    }
    if (auto *slider = o.GetComponent<fw::Slider>(); slider && e->fill)
        slider->fillColor = *e->fill;
    return true;
}

std::string Layout::SceneOf(const fw::GameObject &canvasRoot) {
    // Roots are compared by address. The empty result for an unknown root is what CheckLayout uses
    // to report a canvas that was not laid out.
    for (const auto &[root, scene] : LaidOutCanvases())
        if (root.get() == &canvasRoot)
            return scene;
    return "";
}

void Layout::LayOut(const std::string &scene, fw::GameObject &root) const {
    auto &canvases = LaidOutCanvases();
    // Dead references are dropped on each call, so the list does not keep growing as scenes come
    // and go.
    std::erase_if(canvases, [](const auto &entry) { return !entry.first; });
    canvases.emplace_back(fw::Ref<fw::GameObject>(&root), scene);
    fw::Canvas *canvas = root.GetComponent<fw::Canvas>();
    if (!canvas)
        canvas = root.AddComponent<fw::Canvas>();
    canvas->sortingOrder = CanvasOrder(scene);
    Apply(scene, root); // the canvas's own backdrop, if it has one
    std::function<void(fw::GameObject &)> walk = [&](fw::GameObject &o) {
        for (fw::GameObject *c : o.children()) {
            // Apply has to come first in this condition because it does the placing; testing for a
            // visual first would leave plain containers where they were.
            if (!Apply(scene, *c) && HasVisualOrControl(*c))
                fw::Log::Error(file_ + ": scenes." + scene + " has no entry for '" + c->name +
                               "', which the scene shows");
            // Descends even below an object without an entry, since its children may have their
            // own.
            walk(*c);
        }
    };
    walk(root);
}

} // namespace scenes
