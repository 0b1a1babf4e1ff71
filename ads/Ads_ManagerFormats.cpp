// The format operations that screens already call. Each format's own file takes its
// operations over as that format is built; until then a request shows nothing.
#include "Ads_Manager.h"

void Ads_Manager::InitializeMaxlovin() {}
void Ads_Manager::ShowMRecAdsLovin() {}
void Ads_Manager::HideMRecAdsLovin() {}
