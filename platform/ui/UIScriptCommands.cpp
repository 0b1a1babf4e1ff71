/*
 * Turns script lines about the UI into pointer input and into checks of labels, controls and
 * rectangles. Each command is registered with an argument check and a run function, and the run
 * functions dereference parsed numbers untested because they rely on that check having accepted
 * the same text. A run function returns an empty string on success and otherwise a ScriptMismatch
 * of what was expected and what was found. The click and touch commands queue events in UISystem
 * and then advance a frame so that they are delivered, while the expect commands read the objects
 * as they stand.
 */
#include "UIScriptCommands.h"

#include <charconv>
#include <cmath>

#include "Canvas.h"
#include "Graphic.h"
#include "RectTransform.h"
#include "Selectable.h"
#include "UISystem.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Script.h"

namespace fw {

namespace script {

// A plain name is compared with every object in the engine's list, at any depth; a path is walked
// down from the roots, one level per part. A leading, trailing or doubled slash makes an empty
// part, which matches only an object whose name is empty.
std::vector<GameObject *> FindObjects(std::string_view path) {
    std::vector<GameObject *> out;
    if (path.empty())
        return out;
    auto &objects = Engine::Get().objects();
    if (path.find('/') == std::string_view::npos) {
        for (auto &o : objects)
            if (o->name == path)
                out.push_back(o.get());
        return out;
    }
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        const std::size_t slash = path.find('/', start);
        // Without a further slash the count is npos, and substr takes all that is left. "A/B/C" is
        // cut at starts 0, 2 and 4.
        parts.push_back(
            path.substr(start, slash == std::string_view::npos ? slash : slash - start));
        if (slash == std::string_view::npos)
            break;
        start = slash + 1;
    }
    // Breadth over every branch: two siblings may share a name, and only one may lead on.
    for (auto &o : objects) {
        if (o->parent() || o->name != parts[0])
            continue;
        std::vector<GameObject *> level{o.get()};
        // After step i, level holds every object that matches the first i + 1 parts. For "A/B/C"
        // with two children B under A, both are kept after i = 1 and C is then sought under each.
        for (std::size_t i = 1; i < parts.size() && !level.empty(); ++i) {
            std::vector<GameObject *> next;
            for (GameObject *at : level)
                for (GameObject *c : at->children())
                    if (c->name == parts[i])
                        next.push_back(c);
            level.swap(next);
        }
        // Matches stay grouped by root, so their order follows the roots first and the child order
        // within each.
        out.insert(out.end(), level.begin(), level.end());
    }
    return out;
}

// With several active matches the first in FindObjects order wins. A nullptr means that nothing
// matched at all, not that every match is inactive, so callers can report the two cases apart.
GameObject *FindPreferActive(std::string_view nameOrPath) {
    auto all = FindObjects(nameOrPath);
    for (GameObject *o : all)
        if (o->activeInHierarchy())
            return o;
    return all.empty() ? nullptr : all.front();
}

// from_chars ignores the locale and skips no leading spaces, so a script reads the same on every
// machine: "1.5" gives 1.5, while " 1.5" and "1.5m" give nothing.
std::optional<float> ParseFloat(std::string_view text) {
    float v = 0.0f;
    const char *end = text.data() + text.size();
    const char *begin = text.data();
    // from_chars takes a minus sign but not a plus, so a leading plus is stepped over first.
    if (begin != end && *begin == '+')
        ++begin;
    auto [p, ec] = std::from_chars(begin, end, v);
    // The texts "inf" and "nan" parse without an error, which is why the result must also be
    // finite.
    if (ec != std::errc() || p != end || text.empty() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// Base ten only. "2.5" stops at the point, so p falls short of end and the text is refused; a
// number too large for int is reported through ec.
std::optional<int> ParseInt(std::string_view text) {
    int v = 0;
    const char *end = text.data() + text.size();
    const char *begin = text.data();
    if (begin != end && *begin == '+')
        ++begin;
    auto [p, ec] = std::from_chars(begin, end, v);
    if (ec != std::errc() || p != end || text.empty())
        return std::nullopt;
    return v;
}

std::string FormatFloat(float v) {
    char buf[64];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
    // to_chars writes no terminating null, so the string is built from the range up to p.
    return ec == std::errc() ? std::string(buf, p) : std::string("?");
}

// Quotes and backslashes are escaped as well, so the closing quote in a message can't be confused
// with one in the value. Other control characters pass through unchanged.
std::string Quote(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else {
            out += c;
        }
    }
    return out + "\"";
}

} // namespace script

namespace {

using Args = std::vector<std::string>;

// An empty result means the arguments are accepted, as in the other argument checks. Two arguments
// where one is wanted give "needs 1 argument".
std::string Exactly(const Args &a, std::size_t n) {
    return a.size() == n ? "" : "needs " + std::to_string(n) + " argument" + (n == 1 ? "" : "s");
}

std::string Describe(const GameObject *o) {
    return "'" + o->name + "' (" + (o->activeInHierarchy() ? "active" : "inactive") + ")";
}

// Why no button on these objects can be clicked.
std::string WhyNotClickable(const std::string &name, const std::vector<GameObject *> &all) {
    if (all.empty())
        return "no object named '" + name + "'";
    // Only the first active object is explained, even when several share the name.
    for (GameObject *o : all)
        if (o->activeInHierarchy()) {
            Button *b = o->GetComponent<Button>();
            if (!b)
                return Describe(o) + " has no Button";
            if (!b->enabled())
                return "the Button on " + Describe(o) + " is disabled";
            // The object is active and the Button enabled, and ClickCommand found no button that
            // can act, so the interactable flag is the one condition left to blame.
            return "the Button on " + Describe(o) + " is not interactable";
        }
    return "'" + name + "' is inactive";
}

// The object's own Text wins over one below it. The search below lets a script name a button and
// check the label under it.
Text *TextOf(GameObject *o) {
    if (auto *t = o->GetComponent<Text>())
        return t;
    return o->GetComponentInChildren<Text>(true);
}

// Built with appends: GCC 12 at -O3 sees a false overlap in a chain of operator+.
std::string Point(glm::vec2 p) {
    // Rounds to one decimal for the message only: 12.34 becomes 123.4, then 123, then 12.3.
    std::string s = "(";
    s += script::FormatFloat(std::round(p.x * 10.0f) / 10.0f);
    s += ", ";
    s += script::FormatFloat(std::round(p.y * 10.0f) / 10.0f);
    s += ")";
    return s;
}

// Why a press at the centre of `o` would not reach it, or empty when it would.
std::string WhyUnreachable(const GameObject &o, glm::vec2 screen) {
    if (!RectTransform::CanvasOf(o))
        return "'" + o.name + "' is not under a canvas";
    const glm::vec2 canvas = Canvas::ScreenToCanvas(screen);
    if (screen.x < 0.0f || screen.y < 0.0f || screen.x > static_cast<float>(Screen::width) ||
        screen.y > static_cast<float>(Screen::height))
        return "'" + o.name + "' is off-screen: its centre " + Point(canvas) +
               " lies outside the canvas of " + Point(Canvas::Size());
    GameObject *top = UISystem::RaycastTop(screen);
    if (!top)
        return "nothing at the centre " + Point(canvas) + " of '" + o.name +
               "' takes the pointer (no graphic there is a raycast target)";
    // Compares the object that would receive the event, not the graphic that was hit, so a label
    // on the button doesn't count as covering it. The message names the graphic's object, since
    // that is what lies on top.
    if (UISystem::EventTarget(screen) != &o)
        return "'" + o.name + "' is covered by '" + top->name + "' at its centre " + Point(canvas);
    return "";
}

// Presses and releases at the button's centre through the UI's pointer path, as a finger would.
std::string ClickCommand(ScriptContext &ctx, const Args &a) {
    auto all = script::FindObjects(a.at(0));
    for (GameObject *o : all) {
        Button *b = o->GetComponent<Button>();
        if (!b || !b->IsInteractable())
            continue;
        // The first button that can act decides the outcome: if its centre can't be reached the
        // command fails, without trying later objects of the same name.
        const glm::vec2 centre = RectTransform::ScreenRectOf(*o).center();
        if (std::string why = WhyUnreachable(*o, centre); !why.empty())
            return ScriptMismatch("a press at the centre of '" + a.at(0) + "' reaching it", why);
        UISystem &ui = UISystem::Get();
        // Both events are queued before the frame runs, so one input phase delivers the press and
        // then the release. Nothing has happened to the button until AdvanceFrames.
        ui.PointerDown(centre);
        ui.PointerUp(centre);
        ctx.AdvanceFrames(1);
        // The press lands in the frame's input phase, after that frame's load phase: a scene the
        // click asked for loads in the next frame, which belongs to the click too.
        if (ctx.engine().HasPendingSceneLoad())
            ctx.AdvanceFrames(1);
        return "";
    }
    return ScriptMismatch("an active, interactable Button on '" + a.at(0) + "'",
                          WhyNotClickable(a.at(0), all));
}

std::string TouchCommand(ScriptContext &ctx, const Args &a) {
    // Scripts give canvas units, while UISystem takes screen pixels.
    const glm::vec2 p =
        Canvas::CanvasToScreen({*script::ParseFloat(a.at(1)), *script::ParseFloat(a.at(2))});
    // Without an ID the touch is pointer 0, the same one that the click command uses.
    const int id = a.size() > 3 ? *script::ParseInt(a[3]) : 0;
    UISystem &ui = UISystem::Get();
    if (a[0] == "down")
        ui.PointerDown(p, id);
    else if (a[0] == "drag")
        ui.PointerDrag(p, id);
    else
        ui.PointerUp(p, id);
    // Each touch command takes a frame of its own, so a down, a drag and an up on three lines
    // arrive in successive frames, with the pointer held in between.
    ctx.AdvanceFrames(1);
    return "";
}

std::string ExpectText(ScriptContext &, const Args &a) {
    GameObject *o = script::FindPreferActive(a.at(0));
    if (!o)
        return ScriptMismatch("text " + script::Quote(a.at(1)) + " on '" + a.at(0) + "'",
                              "no object named '" + a.at(0) + "'");
    Text *t = TextOf(o);
    if (!t)
        return ScriptMismatch("text " + script::Quote(a.at(1)) + " on '" + a.at(0) + "'",
                              Describe(o) + " has no Text");
    // The match is exact, case and spaces included.
    if (t->text != a.at(1))
        return ScriptMismatch(script::Quote(a.at(1)), script::Quote(t->text));
    return "";
}

std::string ExpectInteractable(const Args &a, bool wanted) {
    const std::string want = std::string(wanted ? "" : "not ") + "interactable";
    GameObject *o = script::FindPreferActive(a.at(0));
    if (!o)
        return ScriptMismatch("'" + a.at(0) + "' " + want, "no object named '" + a.at(0) + "'");
    auto *s = o->GetComponent<Selectable>();
    if (!s)
        return ScriptMismatch("'" + a.at(0) + "' " + want,
                              Describe(o) + " has no Button or Slider");
    // Reads the flag alone, not IsInteractable(): a control on an inactive object still counts as
    // interactable here if its flag is set, although click would pass it over.
    if (s->interactable != wanted)
        return ScriptMismatch("'" + a.at(0) + "' " + want,
                              std::string(s->interactable ? "" : "not ") + "interactable");
    return "";
}

std::string ExpectSlider(ScriptContext &, const Args &a) {
    const float want = *script::ParseFloat(a.at(1));
    GameObject *o = script::FindPreferActive(a.at(0));
    if (!o)
        return ScriptMismatch("slider '" + a.at(0) + "' at " + a.at(1),
                              "no object named '" + a.at(0) + "'");
    auto *s = o->GetComponent<Slider>();
    if (!s)
        return ScriptMismatch("slider '" + a.at(0) + "' at " + a.at(1),
                              Describe(o) + " has no Slider");
    // The tolerance grows with the wanted value but not below 1e-4: wanting 0.5 allows a
    // difference of 0.0001, wanting 200 allows 0.02.
    if (std::fabs(s->value() - want) > 1e-4f * std::max(1.0f, std::fabs(want)))
        return ScriptMismatch("value " + a.at(1), "value " + script::FormatFloat(s->value()));
    return "";
}

// The element's rectangle in canvas units: its lower left corner, width and height.
std::string ExpectRect(ScriptContext &, const Args &a) {
    float want[4];
    for (int i = 0; i < 4; ++i)
        want[i] = *script::ParseFloat(a.at(static_cast<std::size_t>(i) + 1));
    const float tolerance = a.size() > 5 ? *script::ParseFloat(a[5]) : 0.5f;
    std::string expected = "rect of '" + a.at(0) + "' at";
    for (int i = 1; i <= 4; ++i)
        expected += " " + a.at(static_cast<std::size_t>(i));
    expected += " (within " + script::FormatFloat(tolerance) + ")";
    GameObject *o = script::FindPreferActive(a.at(0));
    if (!o)
        return ScriptMismatch(expected, "no object named '" + a.at(0) + "'");
    if (!RectTransform::CanvasOf(*o))
        return ScriptMismatch(expected, "'" + o->name + "' is not under a canvas");
    const Rect r = RectTransform::CanvasRectOf(*o);
    // Same order as want: left, bottom, width, height.
    const float got[4] = {r.min.x, r.min.y, r.size().x, r.size().y};
    std::string found = "rect at";
    bool ok = true;
    // Runs through all four values even after a miss, so that the message shows the whole
    // rectangle.
    for (int i = 0; i < 4; ++i) {
        found += ' ';
        found += script::FormatFloat(std::round(got[i] * 100.0f) / 100.0f);
        // Compares the unrounded value, so a value can fail by less than the two decimals in the
        // message show. A difference equal to the tolerance passes.
        ok = ok && std::fabs(got[i] - want[i]) <= tolerance;
    }
    return ok ? "" : ScriptMismatch(expected, found);
}

} // namespace

void RegisterUIScriptCommands() {
    ScriptCommands::Register(
        {"click", "click NAME|A/B/C", [](const Args &a) { return Exactly(a, 1); }, ClickCommand});
    // Canvas coordinates (1920x1080 reference, origin bottom left); ID tells fingers apart.
    ScriptCommands::Register({"touch", "touch down|drag|up X Y [ID]",
                              [](const Args &a) -> std::string {
                                  // The count comes first because the checks below index a[0] to
                                  // a[2].
                                  if (a.size() != 3 && a.size() != 4)
                                      return "needs 3 or 4 arguments";
                                  if (a[0] != "down" && a[0] != "drag" && a[0] != "up")
                                      return "'" + a[0] + "' is not down, drag or up";
                                  if (!script::ParseFloat(a[1]) || !script::ParseFloat(a[2]))
                                      return "X and Y must be numbers";
                                  if (a.size() == 4 &&
                                      (!script::ParseInt(a[3]) || *script::ParseInt(a[3]) < 0))
                                      return "ID must be a whole number from 0";
                                  return "";
                              },
                              TouchCommand});
    ScriptCommands::Register({"expect-rect", "expect-rect NAME X Y W H [TOLERANCE]",
                              [](const Args &a) -> std::string {
                                  if (a.size() != 5 && a.size() != 6)
                                      return "needs 5 or 6 arguments";
                                  // Starts at 1 because a[0] is the object's name; the optional
                                  // tolerance is covered too.
                                  for (std::size_t i = 1; i < a.size(); ++i)
                                      if (!script::ParseFloat(a[i]))
                                          return "'" + a[i] + "' is not a number";
                                  // An absolute difference is never below zero, so no rectangle
                                  // could pass with a negative tolerance.
                                  if (a.size() == 6 && *script::ParseFloat(a[5]) < 0.0f)
                                      return "TOLERANCE must not be negative";
                                  return "";
                              },
                              ExpectRect});
    ScriptCommands::Register({"expect-text", "expect-text NAME TEXT",
                              [](const Args &a) { return Exactly(a, 2); }, ExpectText, 1});
    ScriptCommands::Register(
        {"expect-interactable", "expect-interactable NAME",
         [](const Args &a) { return Exactly(a, 1); },
         [](ScriptContext &, const Args &a) { return ExpectInteractable(a, true); }});
    ScriptCommands::Register(
        {"expect-not-interactable", "expect-not-interactable NAME",
         [](const Args &a) { return Exactly(a, 1); },
         [](ScriptContext &, const Args &a) { return ExpectInteractable(a, false); }});
    ScriptCommands::Register({"expect-slider", "expect-slider NAME VALUE",
                              [](const Args &a) -> std::string {
                                  if (a.size() != 2)
                                      return "needs 2 arguments";
                                  return script::ParseFloat(a[1]) ? "" : "VALUE must be a number";
                              },
                              ExpectSlider});
}

} // namespace fw
