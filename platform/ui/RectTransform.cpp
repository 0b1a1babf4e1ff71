/*
 * Works out rectangles on demand by walking up the parents; nothing is cached, so a changed anchor
 * or screen size shows in the next call. CanvasRectOf does the walk, and the screen versions
 * multiply its result by the canvas scale.
 */
#include "RectTransform.h"

#include "Canvas.h"
#include "platform/engine/GameObject.h"

namespace fw {

namespace {

Rect WholeCanvas() {
    return {glm::vec2(0.0f), Canvas::Size()};
}

// On one axis, with a parent from 0 to 200, both anchors and the pivot at 0.5, an offset of 10 and
// a sizeDelta of 100: lo and hi are 100, the pivot lands at 110, and the result runs from 60 to
// 160.
Rect Place(const RectTransform &t, const Rect &parent) {
    const glm::vec2 lo = parent.min + parent.size() * t.anchorMin;
    const glm::vec2 hi = parent.min + parent.size() * t.anchorMax;
    const glm::vec2 size = (hi - lo) + t.sizeDelta;
    const glm::vec2 pivotAt = lo + (hi - lo) * t.pivot + t.anchoredPosition;
    const glm::vec2 min = pivotAt - size * t.pivot;
    return {min, min + size};
}

} // namespace

Rect RectTransform::CanvasRectOf(const GameObject &o) {
    if (o.GetComponent<Canvas>())
        return WholeCanvas();
    const Rect parent = o.parent() ? CanvasRectOf(*o.parent()) : WholeCanvas();
    if (auto *t = o.GetComponent<RectTransform>())
        return Place(*t, parent);
    return parent;
}

Rect RectTransform::ScreenRectOf(const GameObject &o) {
    const Rect r = CanvasRectOf(o);
    const float s = Canvas::ScaleFactor();
    return {r.min * s, r.max * s};
}

Rect RectTransform::rect() const {
    const Rect r = CanvasRect();
    const glm::vec2 size = r.size();
    // The pivot is the origin here: a width of 100 with pivot 0.25 runs from -25 to 75.
    return {-size * pivot, size - size * pivot};
}

Rect RectTransform::CanvasRect() const {
    return CanvasRectOf(gameObject());
}
Rect RectTransform::ScreenRect() const {
    return ScreenRectOf(gameObject());
}

glm::vec2 RectTransform::position() const {
    const Rect r = CanvasRect();
    return (r.min + r.size() * pivot) * Canvas::ScaleFactor();
}

void RectTransform::Stretch() {
    anchorMin = {0.0f, 0.0f};
    anchorMax = {1.0f, 1.0f};
    anchoredPosition = {0.0f, 0.0f};
    sizeDelta = {0.0f, 0.0f};
}

RectTransform &RectTransform::Of(GameObject &o) {
    if (auto *t = o.GetComponent<RectTransform>())
        return *t;
    return *o.AddComponent<RectTransform>();
}

Canvas *RectTransform::CanvasOf(const GameObject &o) {
    Canvas *found = nullptr;
    for (const GameObject *at = &o; at; at = at->parent())
        if (auto *c = at->GetComponent<Canvas>())
            found = c;
    return found;
}

} // namespace fw
