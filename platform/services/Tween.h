#pragma once
// The tween facility: animates a float from a start value to a target over a duration of game
// time (scaled by Time::timeScale, so it holds still at scale 0). A tween runs as a component on
// a host object and ends with it: put it on the object that owns the value (a slider's own
// object), so the setter never outlives its target.
//
// Each frame's Update writes the eased value; the last one writes exactly the target. The clock
// is Time::time, the same one sequences wait on, so a tween of d seconds started beside a wait of
// d seconds reaches its target on the frame the wait ends. Main thread only.
#include <functional>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace fw {

enum class Ease { Linear, OutQuad, InOutQuad };

// Eased share of the way, for t in 0..1 (clamped).
float Evaluate(Ease ease, float t);

class Tween final : public Behaviour {
public:
    using Setter = std::function<void(float)>;

    // Starts a tween on `host`: writes `from` at once, then eases toward `to` over `duration`
    // seconds. A duration of 0 or less writes `to` at once and leaves nothing running.
    // `snapping` rounds every written value to a whole number. Returns the running tween (or
    // nullptr when it finished at once); Kill() stops it where it stands.
    static Tween *To(GameObject &host, Setter setter, float from, float to, float duration,
                     Ease ease = Ease::OutQuad, bool snapping = false);

    void Kill();
    bool finished() const { return finished_; }
    float duration() const { return duration_; }

    void Update() override;

private:
    void Step(float t); // writes the value at share t; the last share ends the tween
    void Write(float t);

    Setter setter_;
    float from_ = 0.0f;
    float to_ = 0.0f;
    float duration_ = 0.0f;
    Ease ease_ = Ease::OutQuad;
    bool snapping_ = false;
    double startTime_ = 0.0;
    bool finished_ = false;
};

} // namespace fw
