/*
 * Turns trigger contacts into harvest progress. One kind of volume switches the animators and the
 * bar on; the other swaps a crop unit's two children and adds to a count, which drives the bar and
 * finally the controller's completion sequence.
 */
#include "Harvestor.h"

#include "GamePlay.h"
#include "SceneAccess.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ProcessState.h"
#include "platform/engine/Time.h"
#include "platform/physics/Collider.h"

using gameplay::Need;

void Harvestor::Awake() {
    instance = this;
}

// The harvest level may be reached from a paused level, whose time scale is still 0.
void Harvestor::Start() {
    fw::Time::timeScale = 1.0f;
}

void Harvestor::OnTriggerEnter(fw::Collider &other) {
    fw::GameObject &o = other.gameObject();
    if (o.CompareTag("Roller")) {
        Need<fw::Animator>(Roller->gameObject()).SetEnabled(true);
        Need<fw::Animator>(objects->gameObject()).SetEnabled(true);
        GamePlay::Instance->progressBar->gameObject().SetActive(true);
    }
    if (o.CompareTag("WHEAT")) {
        o.child(0).SetActive(false);
        o.child(1).SetActive(true);
        ++counter;
        GamePlay &level = *GamePlay::Instance;
        level.progressBar->SetValue(static_cast<float>(counter));
        // Equality starts Complete once: the counter rises by one per unit, so a 401st would still
        // reach the bar but not this branch.
        if (counter == 400) {
            level.StartSequence(level.Complete());
            level.progressBar->gameObject().SetActive(false);
        }
    }
}

namespace {
const fw::ProcessReset resetStatics([] { Harvestor::instance = nullptr; });
} // namespace
