#include "Services.h"

#include "GameServices.h"
#include "RemoteConfigService.h"
#include "platform/engine/ProcessState.h"

namespace fw {

void Services::Reset() {
    // Networks first: their callbacks may still report to analytics while they wind down.
    remoteConfig_.reset();
    games_.reset();
    second_.reset();
    mediation_.reset();
    attribution_.reset();
    analytics_.reset();
}

namespace {
const ProcessReset resetStatics([] { Services::Reset(); });
} // namespace

} // namespace fw
