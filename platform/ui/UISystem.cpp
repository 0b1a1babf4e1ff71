/*
 * Queues pointer events and delivers them to objects during PreUpdate. A press finds its object
 * through RaycastTop and Bubble and records it in pointers_ under the pointer's id; drags and the
 * release look that record up, so without an earlier press they are dropped. The record holds a
 * Ref, and once the object is gone SendTo gets nullptr and does nothing.
 */
#include "UISystem.h"

#include <algorithm>

#include "Canvas.h"
#include "Graphic.h"
#include "RectTransform.h"

namespace fw {

namespace {

bool IsLayoutOrVisual(const Component &c) {
    return dynamic_cast<const RectTransform *>(&c) || dynamic_cast<const Graphic *>(&c) ||
           dynamic_cast<const Canvas *>(&c);
}

// Falls back to the graphic's own object when no parent qualifies, so a plain image still blocks
// what lies behind it. A disabled component doesn't stop the climb, but a Button that is merely
// not interactable does.
GameObject *Bubble(GameObject *top) {
    for (GameObject *o = top; o; o = o->parent())
        for (auto &c : o->components())
            if (!IsLayoutOrVisual(*c) && c->isActiveAndEnabled())
                return o;
    return top;
}

// Topmost first: children after their parent and later siblings after earlier ones draw on top.
GameObject *HitInTree(GameObject *o, glm::vec2 p) {
    // An inactive object takes its whole subtree out of the search.
    if (!o->activeInHierarchy())
        return nullptr;
    const auto &kids = o->children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it)
        if (GameObject *hit = HitInTree(*it, p))
            return hit;
    for (auto &c : o->components())
        if (auto *g = dynamic_cast<const Graphic *>(c.get()); g && g->TakesPointerAt(p))
            return o;
    return nullptr;
}

template <class F> void SendTo(GameObject *target, const char *callback, F &&call) {
    if (!target)
        return;
    // Handlers may add or destroy components; walk a snapshot and skip the dead.
    std::vector<Ref<Component>> list;
    for (auto &c : target->components())
        list.emplace_back(c.get());
    for (auto &ref : list) {
        Component *c = ref.get();
        // Tested just before each call, since an earlier handler in the same round may have
        // disabled or destroyed this component.
        if (!c || !c->isActiveAndEnabled() || c->IsMarkedForDestroy())
            continue;
        Engine::Guard(*c, callback, [&] { call(*c); });
    }
}

} // namespace

UISystem &UISystem::Get() {
    return Engine::Get().GetOrAddSystem<UISystem>();
}

void UISystem::PointerDown(glm::vec2 screen, int pointerId) {
    queue_.push_back({Kind::Down, screen, pointerId});
}
void UISystem::PointerDrag(glm::vec2 screen, int pointerId) {
    queue_.push_back({Kind::Drag, screen, pointerId});
}
void UISystem::PointerUp(glm::vec2 screen, int pointerId) {
    queue_.push_back({Kind::Up, screen, pointerId});
}

GameObject *UISystem::RaycastTop(glm::vec2 screen) {
    struct Root {
        int order;
        std::size_t index;
        GameObject *object;
    };
    std::vector<Root> roots;
    std::size_t index = 0;
    for (Canvas *c : Engine::Get().FindObjectsOfType<Canvas>()) {
        // Nested canvases are drawn as part of the canvas above them.
        GameObject &o = c->gameObject();
        if (c->enabled() && RectTransform::CanvasOf(o) == c)
            roots.push_back({c->sortingOrder, index++, &o});
    }
    // Higher sortingOrder first, and among equals the one found later. Orders 0, 5, 5 at indexes
    // 0, 1, 2 are tried as 2, 1, 0.
    std::sort(roots.begin(), roots.end(), [](const Root &a, const Root &b) {
        return a.order != b.order ? a.order > b.order : a.index > b.index;
    });
    for (const Root &r : roots)
        if (GameObject *hit = HitInTree(r.object, screen))
            return hit;
    return nullptr;
}

GameObject *UISystem::EventTarget(glm::vec2 screen) {
    GameObject *top = RaycastTop(screen);
    return top ? Bubble(top) : nullptr;
}

void UISystem::PreUpdate() {
    // Handlers may queue more input; that waits for the next frame.
    std::vector<Event> events;
    // The swap leaves queue_ empty, so handlers can push to it without disturbing the loop below.
    events.swap(queue_);
    for (const Event &e : events)
        Dispatch(e);
}

void UISystem::Release(int pointerId, glm::vec2 position, bool click) {
    auto it = pointers_.find(pointerId);
    if (it == pointers_.end())
        return;
    // Copied because the erase destroys the entry. Erasing before the handlers run means that
    // IsPointerDown and IsHeld no longer report this press during OnPointerUp.
    const Pointer p = it->second;
    pointers_.erase(it);
    PointerEventData data;
    data.pointerId = pointerId;
    data.position = position;
    data.delta = position - p.last;
    data.pressPosition = p.pressPosition;
    data.pointerPress = p.press;
    data.pointerCurrent = RaycastTop(position);
    SendTo(p.press.get(), "OnPointerUp", [&](Component &c) { c.OnPointerUp(data); });
    if (!click)
        return;
    // The up handlers may have hidden or moved things: look again.
    GameObject *over = RaycastTop(position);
    // Only where the press began and where it ended count: dragging off a button and back before
    // letting go still clicks it.
    if (p.press && over && Bubble(over) == p.press.get())
        SendTo(p.press.get(), "OnPointerClick", [&](Component &c) {
            if (auto *h = dynamic_cast<PointerClickHandler *>(&c))
                h->OnPointerClick(data);
        });
}

void UISystem::Dispatch(const Event &e) {
    if (e.kind == Kind::Up) {
        Release(e.pointerId, e.position, true);
        return;
    }
    PointerEventData data;
    data.pointerId = e.pointerId;
    data.position = e.position;
    if (e.kind == Kind::Down) {
        if (auto it = pointers_.find(e.pointerId); it != pointers_.end())
            Release(e.pointerId, it->second.last, false); // its release was lost: end it, no click
        GameObject *top = RaycastTop(e.position);
        GameObject *target = top ? Bubble(top) : nullptr;
        // Stored before the handlers run, so they already see the pointer as down. A press that
        // hit nothing is stored too, with an empty Ref, and its drags and release then reach no
        // object.
        pointers_[e.pointerId] = {Ref<GameObject>(target), e.position, e.position};
        data.pressPosition = e.position;
        data.pointerPress = target;
        data.pointerCurrent = top;
        SendTo(target, "OnPointerDown", [&](Component &c) { c.OnPointerDown(data); });
        return;
    }
    auto it = pointers_.find(e.pointerId);
    if (it == pointers_.end())
        return; // moving without a press is hover, which nothing here uses
    Pointer &p = it->second;
    // Must come before last is overwritten: from (10, 10) to (15, 10) the delta is (5, 0),
    // measured from the previous event and not from the press.
    data.delta = e.position - p.last;
    data.pressPosition = p.pressPosition;
    p.last = e.position;
    data.pointerPress = p.press;
    data.pointerCurrent = RaycastTop(e.position);
    SendTo(p.press.get(), "OnDrag", [&](Component &c) { c.OnDrag(data); });
}

} // namespace fw
