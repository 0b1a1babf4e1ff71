#include "RemoteConfigurationSetting.h"

void RemoteConfigurationSetting::Awake() {
    if (instance) {
        fw::Destroy(&gameObject());
        return;
    }
    instance = this;
}
