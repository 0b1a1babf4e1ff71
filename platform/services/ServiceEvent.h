#pragma once
// An event of a platform service. Main thread only: services that work on other threads raise
// their events from the main-thread queue.
#include "platform/engine/Event.h"

namespace fw {

template <class... Args> using ServiceEvent = Event<Args...>;

} // namespace fw
