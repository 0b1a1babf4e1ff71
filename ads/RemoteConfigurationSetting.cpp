/*
 * The first component to wake claims the static link, a later one destroys its own object, and a
 * process reset clears the link.
 */
#include "RemoteConfigurationSetting.h"
#include "platform/engine/ProcessState.h"

void RemoteConfigurationSetting::Awake() {
    if (instance) {
        fw::Destroy(&gameObject());
        return;
    }
    instance = this;
}

namespace {
const fw::ProcessReset resetStatics([] { RemoteConfigurationSetting::instance = nullptr; });
} // namespace
