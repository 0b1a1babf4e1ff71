/*
 * Drives the UI through UISystem on a live engine and checks layout, hit testing, pointer
 * delivery, buttons and sliders. Pointer calls only queue events, and the engine's step delivers
 * them, so a test queues its presses, drags and releases, steps, and then reads what Probe wrote
 * into the fixture's shared list. Raycasts, layout reads and Click answer at once without a step.
 * The expected positions rest on a canvas of 1920 by 1080 units.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/ProcessState.h"
#include "platform/engine/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UISystem.h"

using namespace fw;
using Events = std::vector<std::string>;

namespace {

// Writes every pointer event it receives as "name:kind x,y d=dx,dy".
struct Probe : Behaviour {
    // Points at a list owned by the fixture; while it is null, events are dropped instead of
    // recorded.
    Events *out = nullptr;
    void Rec(const char *kind, const PointerEventData &e) {
        if (out)
            out->push_back(
                gameObject().name + ":" + kind + " " + std::to_string(int(e.position.x)) + "," +
                std::to_string(int(e.position.y)) + " d=" + std::to_string(int(e.delta.x)) + "," +
                std::to_string(int(e.delta.y)));
    }
    void OnPointerDown(PointerEventData &e) override { Rec("down", e); }
    void OnDrag(PointerEventData &e) override { Rec("drag", e); }
    void OnPointerUp(PointerEventData &e) override { Rec("up", e); }
};

struct UiTest : ::testing::Test {
    Engine engine;
    GameObject *canvas = nullptr;
    Events events;

    void SetUp() override {
        Log::SetEcho(false);
        ResetProcessState();
        canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
    }
    // The echo switch is shared by the whole process, so it is turned on again for the tests that
    // follow.
    void TearDown() override { Log::SetEcho(true); }

    // An element with an image at (x, y) of size (w, h), bottom-left anchored, canvas units.
    GameObject *Panel(const std::string &name, GameObject *parent, glm::vec2 at, glm::vec2 size,
                      bool probe = true) {
        // A null parent puts the element directly on the canvas.
        GameObject *o = GameObject::Create(name, parent ? parent : canvas);
        auto &r = RectTransform::Of(*o);
        // With anchors and pivot all at the bottom left, the anchored position is the element's
        // bottom-left corner measured from that of its parent. A panel at {100, 100} with size
        // {200, 200} inside one at the origin therefore covers 100 to 300 on both axes.
        r.anchorMin = r.anchorMax = r.pivot = {0, 0};
        r.anchoredPosition = at;
        r.sizeDelta = size;
        o->AddComponent<Image>();
        // A probe handles pointer events and so makes the element an event target. Tests that want
        // only the Button or Slider to handle them pass false.
        if (probe)
            o->AddComponent<Probe>()->out = &events;
        return o;
    }

    // Press and release are queued together, so a single step delivers the whole tap.
    void Tap(glm::vec2 p) {
        UISystem::Get().PointerDown(p);
        UISystem::Get().PointerUp(p);
        engine.Step();
    }
};

} // namespace

TEST_F(UiTest, LayoutFollowsAnchorsPivotAndCanvasScale) {
    GameObject *box = GameObject::Create("box", canvas);
    auto &r = RectTransform::Of(*box);
    r.anchorMin = {0.5f, 0.5f};
    r.anchorMax = {0.5f, 0.5f};
    r.pivot = {0.5f, 0.5f};
    r.anchoredPosition = {100, -50};
    r.sizeDelta = {200, 100};
    GameObject *fill = GameObject::Create("fill", box); // no RectTransform: fills its parent
    GameObject *bar = GameObject::Create("bar", box);
    auto &b = RectTransform::Of(*bar);
    b.anchorMin = {0, 0};
    b.anchorMax = {1, 0}; // stretched along the bottom edge
    b.pivot = {0.5f, 0};
    // The horizontal anchors are apart, so -20 is added to the span between them: 200 - 20 gives a
    // width of 180. The vertical anchors coincide, so 10 is simply the height.
    b.sizeDelta = {-20, 10};

    // The canvas centre is (960, 540), and adding (100, -50) gives (1060, 490).
    EXPECT_EQ(r.position(), glm::vec2(1060, 490));
    // Half the size is taken off the pivot's position: 1060 - 100 and 490 - 50.
    EXPECT_EQ(r.ScreenRect().min, glm::vec2(960, 440));
    EXPECT_EQ(RectTransform::ScreenRectOf(*fill).max, glm::vec2(1160, 540));
    // The bar is 20 units narrower than the box and centred by its pivot, so it starts 10 units in
    // from the box's left edge at 960.
    EXPECT_EQ(b.CanvasRect().min, glm::vec2(970, 440));
    EXPECT_EQ(b.size(), glm::vec2(180, 10));

    // Half the screen in each direction: everything halves, canvas units stay.
    Screen::width = 960;
    Screen::height = 540;
    EXPECT_FLOAT_EQ(Canvas::ScaleFactor(), 0.5f);
    EXPECT_EQ(Canvas::Size(), glm::vec2(1920, 1080));
    // Positions are in screen pixels and follow the new screen size on the next read, with no
    // engine step between: 1060 and 490 halve to 530 and 245.
    EXPECT_EQ(r.position(), glm::vec2(530, 245));
    // A wider screen blends width and height: 2x wide, same height gives sqrt(2).
    Screen::width = 3840;
    Screen::height = 1080;
    // The width ratio is 2 and the height ratio 1; their geometric mean is the square root of 2,
    // about 1.41421.
    EXPECT_NEAR(Canvas::ScaleFactor(), 1.41421f, 1e-4f);
    // Screen sizes are static, so the width is put back for later tests; the height is already
    // 1080.
    Screen::width = 1920;
}

TEST_F(UiTest, TopmostElementTakesThePointer) {
    // Later siblings draw over earlier ones, children over their parents, and a canvas of a
    // higher sorting order over a lower one whatever its creation order.
    GameObject *back = Panel("back", nullptr, {0, 0}, {1000, 1000});
    // The child covers 100 to 300 on both axes and the sibling 150 to 250. The point (160, 160)
    // lies in all three panels and goes to the sibling, which comes after "back" and its whole
    // subtree.
    GameObject *child = Panel("child", back, {100, 100}, {200, 200});
    Panel("sibling", nullptr, {150, 150}, {100, 100});
    struct Case {
        glm::vec2 at;
        const char *expect;
    };
    // A null name stands for a point where nothing is hit, such as (1500, 900), which is outside
    // each panel.
    for (const Case &c : {Case{{50, 50}, "back"}, Case{{120, 120}, "child"},
                          Case{{160, 160}, "sibling"}, Case{{1500, 900}, nullptr}}) {
        GameObject *hit = UISystem::RaycastTop(c.at);
        EXPECT_EQ(hit ? hit->name : "", c.expect ? c.expect : "") << c.at.x << "," << c.at.y;
    }

    GameObject *overlay = GameObject::Create("Overlay");
    overlay->AddComponent<Canvas>()->sortingOrder = 5;
    Panel("popup", overlay, {0, 0}, {130, 130});
    // The popup covers 0 to 130, so (120, 120) lies both in it and in the child, and the sorting
    // orders 5 and 1 decide.
    canvas->GetComponent<Canvas>()->sortingOrder = 1;
    EXPECT_EQ(UISystem::RaycastTop({120, 120})->name, "popup");
    // The overlay now sorts below the canvas although it was created later. The raycast reads the
    // order afresh, so the change counts without a step.
    overlay->GetComponent<Canvas>()->sortingOrder = 0;
    EXPECT_EQ(UISystem::RaycastTop({120, 120})->name, "child");
    EXPECT_EQ(child->name, "child");
}

TEST_F(UiTest, InactiveDisabledAndNonTargetGraphicsAreSkipped) {
    // The lowest of five panels on the same spot. Each of the four above it is ruled out for a
    // different reason, so the tap reaches this one only if all four rules hold.
    Panel("under", nullptr, {0, 0}, {500, 500});
    GameObject *hidden = Panel("hidden", nullptr, {0, 0}, {500, 500});
    GameObject *noTarget = Panel("noTarget", nullptr, {0, 0}, {500, 500});
    GameObject *disabled = Panel("disabled", nullptr, {0, 0}, {500, 500});
    GameObject *holder = GameObject::Create("holder", canvas);
    GameObject *underOff = Panel("underOffParent", holder, {0, 0}, {500, 500});
    hidden->SetActive(false);
    noTarget->GetComponent<Image>()->raycastTarget = false;
    disabled->GetComponent<Image>()->SetEnabled(false);
    holder->SetActive(false);
    // The panel's own flag is still on; it is skipped because its parent is off, so the hit test
    // has to consider the whole chain of parents.
    EXPECT_TRUE(underOff->activeSelf());

    Tap({10, 10});
    // Comparing the full list also proves that none of the skipped panels received anything.
    EXPECT_EQ(events, (Events{"under:down 10,10 d=0,0", "under:up 10,10 d=0,0"}));
}

TEST_F(UiTest, DragStaysWithItsElementAndEachDragIsItsOwnEvent) {
    Panel("stick", nullptr, {0, 0}, {100, 100});
    Panel("other", nullptr, {300, 0}, {100, 100});
    UISystem &ui = UISystem::Get();
    // The press ties the pointer to "stick", which then gets the drags and the release wherever
    // they happen.
    ui.PointerDown({50, 50});
    ui.PointerDrag({60, 55});
    ui.PointerDrag({350, 40}); // over "other" now
    ui.PointerDrag({349, 40});
    // One press and three drags: drags are not merged, not even the last two, which are one unit
    // apart.
    EXPECT_EQ(ui.pendingEvents(), 4u);
    EXPECT_TRUE(events.empty()) << "events wait for the input phase";
    engine.Step();
    ui.PointerUp({340, 30});
    engine.Step();
    // Each delta is taken from the pointer's previous event, for example 350 - 60 = 290 and 40 -
    // 55 = -15. That position outlives a step: the release in the second step gives 340 - 349 =
    // -9.
    EXPECT_EQ(events, (Events{"stick:down 50,50 d=0,0", "stick:drag 60,55 d=10,5",
                              "stick:drag 350,40 d=290,-15", "stick:drag 349,40 d=-1,0",
                              "stick:up 340,30 d=-9,-10"}));
}

TEST_F(UiTest, DragWithoutPressGoesNowhereAndSecondPointerIsSeparate) {
    Panel("a", nullptr, {0, 0}, {100, 100});
    Panel("b", nullptr, {200, 0}, {100, 100});
    UISystem &ui = UISystem::Get();
    // No press has tied this pointer to an element, so the drag is dropped although it lies over
    // "a".
    ui.PointerDrag({50, 50});
    ui.PointerDown({50, 50}, 0);
    ui.PointerDown({250, 50}, 1);
    // The delta of 10 comes from pointer 1's own last position, 250, and not from pointer 0 at 50.
    ui.PointerDrag({260, 50}, 1);
    ui.PointerUp({260, 50}, 1);
    ui.PointerUp({50, 50}, 0);
    engine.Step();
    // Events of both pointers arrive in the order they were queued.
    EXPECT_EQ(events, (Events{"a:down 50,50 d=0,0", "b:down 250,50 d=0,0", "b:drag 260,50 d=10,0",
                              "b:up 260,50 d=0,0", "a:up 50,50 d=0,0"}));
}

TEST_F(UiTest, PressWhosePointerWentDownAgainEndsWithoutAClick) {
    GameObject *a = Panel("A", nullptr, {0, 0}, {100, 100});
    int clicks = 0;
    a->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    UISystem::Get().PointerDown({50, 50});
    // A second press of the same pointer first closes the open one with a release at its last
    // position, (50, 50). Handlers thus see presses and releases in pairs, but that release does
    // not count as a click.
    UISystem::Get().PointerDown({60, 60}); // the window lost the release in between
    UISystem::Get().PointerUp({60, 60});
    engine.Step();
    EXPECT_EQ(events, (Events{"A:down 50,50 d=0,0", "A:up 50,50 d=0,0", "A:down 60,60 d=0,0",
                              "A:up 60,60 d=0,0"}));
    EXPECT_EQ(clicks, 1) << "only the complete press clicks";
}

TEST_F(UiTest, LabelOnAButtonPassesThePressToTheButton) {
    GameObject *btnObj = Panel("Play", nullptr, {0, 0}, {200, 80}, false);
    auto *button = btnObj->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    GameObject *label = GameObject::Create("Label", btnObj);
    auto *text = label->AddComponent<Text>();
    text->text = "Play";
    EXPECT_FALSE(text->raycastTarget) << "labels let touches through by default";
    // With this on, the label is the topmost hit, but nothing on it handles pointer events. The
    // event target is then looked for among its parents, which leads to the button.
    text->raycastTarget = true;
    EXPECT_EQ(UISystem::RaycastTop({10, 10}), label);
    EXPECT_EQ(UISystem::EventTarget({10, 10}), btnObj);
    Tap({10, 10});
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, ClickNeedsPressAndReleaseOnTheSameButton) {
    auto *a = Panel("A", nullptr, {0, 0}, {100, 100}, false)->AddComponent<Button>();
    Panel("B", nullptr, {200, 0}, {100, 100}, false)->AddComponent<Button>();
    int clicks = 0;
    a->onClick.AddListener([&] { ++clicks; });
    UISystem::Get().PointerDown({50, 50});
    // A covers 0 to 100 and B 200 to 300, so this release lands on B. Neither button clicks: A
    // lacks the release and B lacks the press.
    UISystem::Get().PointerUp({250, 50});
    engine.Step();
    EXPECT_EQ(clicks, 0) << "released over another button";
    UISystem::Get().PointerDown({50, 50});
    UISystem::Get().PointerDrag({70, 60});
    UISystem::Get().PointerUp({70, 60});
    engine.Step();
    EXPECT_EQ(clicks, 1) << "moving within the button still clicks";
}

TEST_F(UiTest, ButtonActsOnlyWhileInteractableAndActive) {
    GameObject *panel = GameObject::Create("Panel", canvas);
    GameObject *obj = Panel("Buy", panel, {0, 0}, {100, 100}, false);
    auto *button = obj->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });

    button->interactable = false;
    // Click returns whether the button acted, so a refused press can be told from one that ran the
    // handlers.
    EXPECT_FALSE(button->Click());
    Tap({50, 50});
    EXPECT_EQ(clicks, 0) << "a non-interactable button ignores clicks";
    EXPECT_EQ(UISystem::RaycastTop({50, 50}), obj) << "but still covers what lies under it";

    button->interactable = true;
    // Only the parent is switched off; the button itself stays active and enabled.
    panel->SetActive(false);
    EXPECT_FALSE(button->Click()) << "inactive in the hierarchy";
    panel->SetActive(true);
    button->SetEnabled(false);
    EXPECT_FALSE(button->Click());
    button->SetEnabled(true);
    EXPECT_TRUE(button->Click());
    // Of all the attempts in this test just the last one reached the handler.
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, ButtonLooksNormalPressedWhileHeldAndFadedWhenItCannotAct) {
    GameObject *obj = Panel("Go", nullptr, {0, 0}, {100, 100}, false);
    auto *button = obj->AddComponent<Button>();
    // In order: the colour at rest, while held, and while the button cannot act.
    button->colors = {Colors::Green, Colors::Blue, Colors::Gray};
    const Image &image = *obj->GetComponent<Image>();
    // The image takes its colour from the button on the same object at the moment it is asked, so
    // a change of interactable shows without a step.
    EXPECT_EQ(image.DrawColor(), Colors::Green);
    UISystem::Get().PointerDown({50, 50});
    engine.Step();
    EXPECT_TRUE(button->isPressed());
    EXPECT_EQ(image.DrawColor(), Colors::Blue);
    UISystem::Get().PointerDrag({500, 500}); // held, though the finger slid off
    engine.Step();
    EXPECT_EQ(image.DrawColor(), Colors::Blue);
    UISystem::Get().PointerUp({500, 500});
    engine.Step();
    EXPECT_FALSE(button->isPressed());
    EXPECT_EQ(image.DrawColor(), Colors::Green);
    button->interactable = false;
    EXPECT_EQ(image.DrawColor(), Colors::Gray);
    // Hidden while held: it lets go, and shows up unpressed.
    button->interactable = true;
    UISystem::Get().PointerDown({50, 50});
    engine.Step();
    // No release is ever queued for this press. Switching the object off has to clear the pressed
    // state, or the button would come back looking held.
    obj->SetActive(false);
    obj->SetActive(true);
    EXPECT_FALSE(button->isPressed());
    // A plain image keeps its own colour.
    Image *plain = Panel("Plain", nullptr, {200, 0}, {10, 10}, false)->GetComponent<Image>();
    // There is no button on this object, so nothing replaces the image's own colour.
    plain->color = Colors::Red;
    EXPECT_EQ(plain->DrawColor(), Colors::Red);
    EXPECT_TRUE(IsSpriteName("rounded"));
    EXPECT_TRUE(IsSpriteName(""));
    EXPECT_FALSE(IsSpriteName("star"));
}

TEST_F(UiTest, FailingClickHandlerLogsOneLineAndTheOthersRun) {
    auto *button = Panel("Home", nullptr, {0, 0}, {100, 100}, false)->AddComponent<Button>();
    Events ran;
    // Refers to nothing, so using it in the second handler throws the missing-reference error the
    // test looks for.
    Ref<GameObject> gone;
    button->onClick.AddListener([&] { ran.push_back("first"); });
    button->onClick.AddListener([&] { gone->SetActive(true); }); // missing reference
    button->onClick.AddListener([&] { ran.push_back("third"); });
    Tap({50, 50});
    EXPECT_EQ(ran, (Events{"first", "third"}));
    auto lines = Log::Lines();
    // The failure is caught around the single handler, so it gives one line in all and the
    // handlers before and after it still run.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, LogLevel::Error);
    EXPECT_NE(lines[0].text.find("Button.onClick on 'Home'"), std::string::npos) << lines[0].text;
    EXPECT_NE(lines[0].text.find("missing reference"), std::string::npos) << lines[0].text;
}

TEST_F(UiTest, HandlerThatHidesItsButtonStillFinishesTheList) {
    GameObject *obj = Panel("Drive", nullptr, {0, 0}, {100, 100}, false);
    auto *button = obj->AddComponent<Button>();
    int after = 0;
    // The object goes inactive in the middle of the handler list. Being active matters for
    // starting a click, not for each handler, so the next one still runs.
    button->onClick.AddListener([&] { obj->SetActive(false); });
    button->onClick.AddListener([&] { ++after; });
    EXPECT_TRUE(button->Click());
    EXPECT_EQ(after, 1);
    EXPECT_FALSE(button->Click()) << "hidden now: a second press cannot happen";
}

TEST_F(UiTest, SliderClampsRoundsAndNotifiesOnChange) {
    GameObject *o = Panel("bar", nullptr, {100, 0}, {200, 20}, false);
    auto *s = o->AddComponent<Slider>();
    std::vector<float> seen;
    s->onValueChanged.AddListener([&](float v) { seen.push_back(v); });
    EXPECT_FALSE(s->wholeNumbers());
    s->SetValue(0.85f);
    s->SetValue(0.85f); // no change, no notice
    s->SetValue(7.0f);  // clamped to max 1
    // Raising the maximum leaves the value at 1, so no notice is sent.
    s->SetMaxValue(10.0f);
    s->SetValue(4.4f);
    s->SetWholeNumbers(true); // rounds 4.4 to 4
    s->SetMaxValue(3.0f);     // pulls the value down with it
    // Changes the value from 3 to 1 silently, which is why seen ends with 3 while value() gives 1.
    s->SetValueWithoutNotify(1.0f);
    EXPECT_EQ(seen, (std::vector<float>{0.85f, 1.0f, 4.4f, 4.0f, 3.0f}));
    EXPECT_EQ(s->value(), 1.0f);

    // Dragging along the bar sets the value from the pointer's x.
    s->SetWholeNumbers(false);
    s->SetMaxValue(1.0f);
    // The bar runs from x = 100 to 300, so 150 gives (150 - 100) / 200 = 0.25. The drag to 400
    // would give 1.5 and is clamped to 1.
    UISystem::Get().PointerDown({150, 10});
    UISystem::Get().PointerDrag({400, 10});
    engine.Step();
    EXPECT_FLOAT_EQ(s->value(), 1.0f);
    // Press and drag are delivered in the same step but notify separately, so 0.25 is the last
    // entry but one.
    EXPECT_EQ(seen.at(seen.size() - 2), 0.25f);

    s->SetMinValue(2.0f);
    s->SetMaxValue(2.0f);
    // With minimum and maximum both 2, the usual (value - min) / (max - min) would be 0 / 0.
    EXPECT_EQ(s->normalizedValue(), 0.0f) << "an empty range must not divide by zero";
}

TEST_F(UiTest, PointerHandlerExceptionIsContained) {
    struct Thrower : Behaviour {
        void OnPointerDown(PointerEventData &) override { throw std::out_of_range("vector::at"); }
    };
    // Carries a Probe as well, so one press reaches two handlers on the same object. The probe's
    // record of both press and release shows that the throw stopped neither.
    GameObject *o = Panel("joy", nullptr, {0, 0}, {100, 100});
    o->AddComponent<Thrower>();
    Tap({50, 50});
    EXPECT_EQ(events, (Events{"joy:down 50,50 d=0,0", "joy:up 50,50 d=0,0"}));
    EXPECT_TRUE(Log::Contains("Thrower.OnPointerDown")) << "one error line names the handler";
}

TEST_F(UiTest, PressedElementDestroyedMidDragIsForgotten) {
    GameObject *o = Panel("gone", nullptr, {0, 0}, {100, 100});
    UISystem::Get().PointerDown({50, 50});
    // The press is delivered while the element still exists, which ties the pointer to it before
    // it is destroyed.
    engine.Step();
    engine.Destroy(o);
    engine.Step();
    // The pointer is still down, but its element is gone. The drag and the release are dropped
    // instead of reaching a dead object, so the list ends with the press.
    UISystem::Get().PointerDrag({60, 60});
    UISystem::Get().PointerUp({60, 60});
    engine.Step();
    EXPECT_EQ(events, (Events{"gone:down 50,50 d=0,0"}));
}
