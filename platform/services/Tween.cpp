/*
 * Runs a value from start to target through a setter. To adds the component and writes the first
 * value; Update then turns elapsed game time into a share that Step passes to Write, until the
 * share reaches 1.
 */
#include "Tween.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"

namespace fw {

float Evaluate(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::OutQuad:
        return t * (2.0f - t);
    case Ease::InOutQuad:
        // Two parabolas that meet at one half: 0.25 gives 0.125 and 0.75 gives 0.875.
        return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
    }
    return t;
}

Tween *Tween::To(GameObject &host, Setter setter, float from, float to, float duration, Ease ease,
                 bool snapping) {
    if (!setter)
        throw std::invalid_argument("tween without a setter");
    if (!(duration > 0.0f)) { // also catches NaN
        setter(snapping ? std::round(to) : to);
        return nullptr;
    }
    Tween *t = host.AddComponent<Tween>();
    t->setter_ = std::move(setter);
    t->from_ = from;
    t->to_ = to;
    t->duration_ = duration;
    t->ease_ = ease;
    t->snapping_ = snapping;
    t->startTime_ = Time::time;
    t->Step(0.0f);
    return t;
}

void Tween::Write(float t) {
    float v = from_ + (to_ - from_) * Evaluate(ease_, t);
    if (t >= 1.0f)
        v = to_; // no rounding drift on the last step
    setter_(snapping_ ? std::round(v) : v);
}

void Tween::Kill() {
    // Step may call this twice, when the last write throws; the second call must not destroy
    // again.
    if (finished_)
        return;
    finished_ = true;
    Destroy(this);
}

void Tween::Step(float t) {
    // Ending comes before the last write, so the setter already sees finished() as true.
    if (t >= 1.0f)
        Kill();
    try {
        Write(t);
    } catch (...) {
        Kill(); // a failing setter (its target gone) fails once, not every frame
        throw;
    }
}

void Tween::Update() {
    if (!finished_)
        Step(static_cast<float>((Time::time - startTime_) / duration_));
}

} // namespace fw
