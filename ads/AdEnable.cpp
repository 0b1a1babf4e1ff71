/*
 * Hides its object at start; removed ads alone do not suffice.
 */
#include "AdEnable.h"

#include "AdGate.h"
#include "RemoteConfig.h"

void AdEnable::Start() {
    if (RemoteConfig::IsAddEnable())
        return;
    if (!AdGate::AdsRemoved())
        return;
    gameObject().SetActive(false);
}
