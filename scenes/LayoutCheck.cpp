/*
 * Builds four scenes in an engine of its own, measures their canvases at several screen shapes and
 * collects what it finds in a LayoutReport. CheckLayout loads one scene at a time, sets the global
 * screen size and runs a Checker on the canvas roots. Checker::Canvas first walks the tree,
 * checking objects and sorting controls into panels, and only then compares controls in pairs,
 * because that needs the complete lists. The screen size has to be set before Canvas is called,
 * since the bounds check reads it. Table names come from Layout::SceneOf, so a canvas must have
 * been through LayOut to be checked.
 */
#include "LayoutCheck.h"

#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include "Scenes.h"
#include "gameplay/CustomJoystick.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/vehicle/DrivingControls.h"

namespace scenes {
namespace {

// Half a canvas unit of slack for rounding.
constexpr float kSlack = 0.5f;

std::string Num(float v) {
    std::ostringstream s;
    // Rounds to a tenth, and the default stream format drops a trailing zero: 12.34 reads "12.3"
    // and 80.0 reads "80".
    s << std::round(v * 10.0f) / 10.0f;
    return s.str();
}

std::string Describe(const fw::Rect &r) {
    return "(" + Num(r.min.x) + ", " + Num(r.min.y) + ")-(" + Num(r.max.x) + ", " + Num(r.max.y) +
           ")";
}

bool IsControl(const fw::GameObject &o) {
    if (o.GetComponent<fw::Button>() || o.GetComponent<fw::DrivingButton>() ||
        o.GetComponent<fw::SteeringWheelControl>() || o.GetComponent<CustomJoystick>())
        return true;
    // A bar the game only fills (progress, loading) is made non-interactable by its scene.
    auto *slider = o.GetComponent<fw::Slider>();
    return slider && slider->interactable;
}

// Looks at the object's own graphics, not at those of its children. Element uses it to report a
// control that cannot receive the pointer, and Walk to decide whether a panel starts a layer.
bool TakesPointer(const fw::GameObject &o) {
    for (auto *g : o.GetComponents<fw::Graphic>())
        if (g->raycastTarget && g->enabled())
            return true;
    return false;
}

bool Overlap(const fw::Rect &a, const fw::Rect &b) {
    return a.min.x < b.max.x - kSlack && b.min.x < a.max.x - kSlack && a.min.y < b.max.y - kSlack &&
           b.min.y < a.max.y - kSlack;
}

struct Panel {
    std::string name;
    std::vector<fw::GameObject *> controls;
    int texts = 0;
    // The panel whose controls show beside this one's: itself when a backdrop that takes the
    // pointer covers what lies under it, else the panel it lies on (a page, a button row).
    std::size_t layer = 0;
};

// Checks one canvas at one screen shape. It keeps references to the content, the font and the
// report, which must outlive it. Canvas sets screen_ and table_ before anything else because the
// other methods read them.
class Checker {
public:
    Checker(const Content &c, const TextMetrics &font, LayoutReport &report)
        : c_(c), font_(font), report_(report) {}

    void Canvas(fw::GameObject &root, const std::string &table, const ScreenShape &screen,
                bool first) {
        screen_ = screen.name + " (" + std::to_string(screen.width) + "x" +
                  std::to_string(screen.height) + ")";
        table_ = table;
        // Index 0 stands for the root, so controls on no marked panel are still collected and
        // compared. Walk begins with the root's children; the root itself does not go through
        // Element.
        std::vector<Panel> panels{{table + "/" + root.name, {}, 0, 0}};
        Walk(root, 0, panels);
        for (std::size_t layer = 0; layer < panels.size(); ++layer) {
            std::vector<fw::GameObject *> shown;
            // Gathers the controls of every panel shown in this layer. A panel that shares
            // another's layer gathers nothing at its own index, so no pair is compared twice.
            for (const Panel &p : panels)
                if (p.layer == layer)
                    shown.insert(shown.end(), p.controls.begin(), p.controls.end());
            for (std::size_t i = 0; i < shown.size(); ++i)
                for (std::size_t j = i + 1; j < shown.size(); ++j) {
                    const fw::Rect a = fw::RectTransform::CanvasRectOf(*shown[i]);
                    const fw::Rect b = fw::RectTransform::CanvasRectOf(*shown[j]);
                    if (Overlap(a, b))
                        Problem(panels[layer].name, "'" + shown[i]->name + "' " + Describe(a) +
                                                        " overlaps '" + shown[j]->name + "' " +
                                                        Describe(b));
                }
        }
        // Counts and unused entries do not depend on the screen shape, so they are reported on the
        // first run only, while problems are added on each.
        for (const Panel &panel : panels) {
            if (first)
                report_.panels.push_back(panel.name + ": " + std::to_string(panel.controls.size()) +
                                         " controls, " + std::to_string(panel.texts) + " texts");
        }
        if (first)
            UnusedEntries(root, table);
    }

private:
    void Problem(const std::string &where, const std::string &what) {
        report_.problems.push_back(screen_ + " " + where + ": " + what);
    }

    // Panels in the order of the hierarchy; `panel` indexes the one `o` lies on.
    void Walk(fw::GameObject &o, std::size_t panel, std::vector<Panel> &panels) {
        for (fw::GameObject *child : o.children()) {
            const ElementLayout *entry = c_.layout.Find(table_, child->name);
            std::size_t own = panel;
            if (entry && entry->panel) {
                // This is the index the new panel is about to get. A popup at index 1 whose
                // backdrop takes the pointer has layer 1; a button row at index 2 inside it,
                // without such a graphic, inherits layer 1. The row's buttons are then compared
                // with the popup's but not with the root's.
                own = panels.size();
                const std::size_t layer = TakesPointer(*child) ? own : panels[panel].layer;
                panels.push_back({panels[panel].name + "/" + child->name, {}, 0, layer});
            }
            Element(*child, entry, panels[own]);
            // Panels are passed on by index because push_back deeper in the recursion can move the
            // vector's storage, which would leave a reference dangling.
            Walk(*child, own, panels);
        }
    }

    void Element(fw::GameObject &o, const ElementLayout *entry, Panel &panel) {
        const bool control = IsControl(o);
        if (!entry && (control || o.GetComponent<fw::Graphic>()))
            Problem(panel.name, "'" + o.name + "' has no entry in " + c_.layout.fileName() +
                                    " scenes." + table_);
        if (control) {
            panel.controls.push_back(&o);
            // The edges are tested in screen units against the current fw::Screen size, but the
            // message gives canvas units, as the layout file does.
            const fw::Rect screen = fw::RectTransform::ScreenRectOf(o);
            if (screen.min.x < -kSlack || screen.min.y < -kSlack ||
                screen.max.x > static_cast<float>(fw::Screen::width) + kSlack ||
                screen.max.y > static_cast<float>(fw::Screen::height) + kSlack)
                Problem(panel.name,
                        "'" + o.name + "' " + Describe(fw::RectTransform::CanvasRectOf(o)) +
                            " lies outside the screen, a canvas of " + Num(fw::Canvas::Size().x) +
                            "x" + Num(fw::Canvas::Size().y));
            if (!TakesPointer(o))
                Problem(panel.name, "'" + o.name + "' has no graphic that takes the pointer");
        }
        if (auto *text = o.GetComponent<fw::Text>()) {
            ++panel.texts;
            Text(o, *text, entry, panel);
        }
    }

    // Each text the label can show.
    std::vector<std::string> Samples(const fw::GameObject &o, const fw::Text &t,
                                     const ElementLayout *entry) const {
        // Starts with the text now on the label and adds the entry's samples. The two names below
        // also bring in all missions or every level's instructions, so these are measured without
        // being listed in the layout file. Text skips empty ones.
        std::vector<std::string> all{t.text};
        if (entry)
            all.insert(all.end(), entry->samples.begin(), entry->samples.end());
        if (o.name == "MissionText")
            all.insert(all.end(), c_.missions.begin(), c_.missions.end());
        if (o.name == "InstructionText")
            for (const LevelContent &l : c_.levels)
                all.push_back(l.instructions);
        return all;
    }

    void Text(const fw::GameObject &o, const fw::Text &t, const ElementLayout *entry,
              Panel &panel) {
        const fw::Rect r = fw::RectTransform::CanvasRectOf(o);
        const float size = static_cast<float>(t.fontSize);
        const float width = r.size().x + kSlack;
        for (const std::string &sample : Samples(o, t, entry)) {
            if (sample.empty())
                continue;
            // Wrapping uses the exact width of the rect, and the slack applies only when the
            // result is measured. Three lines at a line height of 40 need 120, so a rect 119.6
            // high passes and one 119 high fails.
            const std::vector<std::string> lines =
                t.wrap ? font_.Wrap(sample, size, r.size().x) : std::vector<std::string>{sample};
            float widest = 0.0f;
            for (const std::string &line : lines)
                widest = std::max(widest, font_.Width(line, size));
            const float height = static_cast<float>(lines.size()) * font_.LineHeight(size);
            if (widest > width || height > r.size().y + kSlack)
                Problem(panel.name, "'" + o.name + "' text \"" + sample + "\" at size " +
                                        std::to_string(t.fontSize) + " needs " + Num(widest) + "x" +
                                        Num(height) + " (" + std::to_string(lines.size()) +
                                        (lines.size() == 1 ? " line" : " lines") +
                                        ") but its rect is " + Num(r.size().x) + "x" +
                                        Num(r.size().y));
        }
    }

    void UnusedEntries(fw::GameObject &root, const std::string &table) {
        const auto *entries = c_.layout.Entries(table);
        if (!entries)
            return;
        // Entries are marked by address, so LevelBtn0 to LevelBtn11 all mark the one "LevelBtn#"
        // entry. This works because Find and Entries point into the same map of a const Layout.
        std::set<const ElementLayout *> used;
        std::function<void(fw::GameObject &)> mark = [&](fw::GameObject &o) {
            if (const ElementLayout *e = c_.layout.Find(table, o.name))
                used.insert(e);
            for (fw::GameObject *child : o.children())
                mark(*child);
        };
        mark(root);
        for (const auto &[name, entry] : *entries)
            if (!used.count(&entry))
                report_.problems.push_back(c_.layout.fileName() + ": " + entry.key +
                                           " lays out no object of the scene");
    }

    const Content &c_;
    const TextMetrics &font_;
    LayoutReport &report_;
    std::string screen_, table_;
};

// The canvases at the top of their trees, with their layout tables.
std::vector<std::pair<fw::GameObject *, std::string>> Canvases() {
    std::vector<std::pair<fw::GameObject *, std::string>> out;
    for (auto &o : fw::Engine::Get().objects()) {
        auto *canvas = o->GetComponent<fw::Canvas>();
        // CanvasOf has to give back this very canvas, which leaves out one nested below another.
        if (canvas && fw::RectTransform::CanvasOf(*o) == canvas)
            out.emplace_back(o.get(), Layout::SceneOf(*o));
    }
    return out;
}

} // namespace

// The height stays the same and only the width varies: 1440 / 1080 is 4:3 and 2520 / 1080 is 21:9.
const std::vector<ScreenShape> &CheckedScreens() {
    static const std::vector<ScreenShape> screens{
        {"16:9", 1920, 1080}, {"4:3", 1440, 1080}, {"21:9", 2520, 1080}};
    return screens;
}

LayoutReport CheckLayout(const Content &content, const TextMetrics &font) {
    LayoutReport report;
    // The loop below overwrites this global size, so it is kept here and written back once the
    // engine's scope has ended.
    const int width = fw::Screen::width, height = fw::Screen::height;
    {
        fw::Engine engine;
        RegisterAll(engine, content);
        std::set<std::string> seen; // the ad popup's canvas outlives the scene that made it
        for (int index :
             {SplashBuildIndex, IntroBuildIndex, MainMenuBuildIndex, GamePlayBuildIndex}) {
            engine.LoadSceneNow(index);
            // The scene must be loaded by now, since Canvases searches the objects the engine
            // holds at this moment.
            for (auto [root, table] : Canvases()) {
                // Without a table there are no entries to check against. This test comes before
                // seen, so such a canvas is reported again in each scene where it is found.
                if (table.empty()) {
                    report.problems.push_back("a canvas '" + root->name +
                                              "' was not laid out from " +
                                              content.layout.fileName());
                    continue;
                }
                // The first canvas with a given table is checked and later ones are skipped,
                // within one scene as well as across scenes.
                if (!seen.insert(table).second)
                    continue;
                bool first = true;
                for (const ScreenShape &s : CheckedScreens()) {
                    fw::Screen::width = s.width;
                    fw::Screen::height = s.height;
                    Checker(content, font, report).Canvas(*root, table, s, first);
                    first = false;
                }
            }
        }
    }
    fw::Screen::width = width;
    fw::Screen::height = height;
    return report;
}

} // namespace scenes
