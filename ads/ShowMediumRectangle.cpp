#include "ShowMediumRectangle.h"

#include "AdGate.h"
#include "Ads_Manager.h"

void ShowMediumRectangle::OnEnable() {
    mediation = fw::FindObjectOfType<Ads_Manager>();
    if (Ads_Manager::Instance && !AdGate::AdsRemoved())
        Ads_Manager::Instance->ShowMRecAdsLovin();
}

void ShowMediumRectangle::OnDisable() {
    // No gate: it asks for the hide even when no MREC was ever created.
    if (Ads_Manager::Instance)
        Ads_Manager::Instance->HideMRecAdsLovin();
}
