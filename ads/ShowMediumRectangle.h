#pragma once
// Put on a panel: the MREC shows while the panel is enabled and hides when it is disabled.
// A panel opened before the MREC has loaded shows nothing; the MREC's later load does not show
// it either, the next enabling does. Main thread (enable and disable callbacks).
#include "platform/ads/AdTypes.h"
#include "platform/engine/Engine.h"

class Ads_Manager;

class ShowMediumRectangle : public fw::Behaviour {
private:
    fw::Ref<Ads_Manager> mediation; // found again at each enabling; nothing reads it

public:
    // Set in the scene but not read: the MREC's place is the ad component's own _MRecPosition.
    fw::AdViewPosition _MRecPosition = fw::AdViewPosition::BottomLeft;

    void OnEnable() override;
    void OnDisable() override;
};
