#include "MusicScript.h"

#include "platform/engine/Engine.h"
#include "platform/engine/ProcessState.h"
#include "platform/engine/Time.h"

void MusicScript::Awake() {
    // Keep the first copy: the music already playing must go on across scene loads.
    if (instance && instance.get() != this)
        fw::Destroy(&gameObject());
    else
        instance = this;
    fw::DontDestroyOnLoad(&gameObject());
}

// A level left from its pause panel arrives with time scale 0.
void MusicScript::Start() {
    fw::Time::timeScale = 1.0f;
}

namespace {
const fw::ProcessReset resetStatics([] { MusicScript::instance = nullptr; });
} // namespace
