#include "TractorTrigger.h"

#include "GamePlay.h"
#include "menus/Garage.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/Collider.h"

void TractorTrigger::OnTriggerEnter(fw::Collider &other) {
    if (!other.gameObject().CompareTag("Char"))
        return;
    Garage::_index = TrctorIndex;
    GamePlay::Instance->DriveBtn->SetActive(true);
}

// Leaving keeps the choice: the vehicle taken on foot stays chosen for later levels.
void TractorTrigger::OnTriggerExit(fw::Collider &other) {
    if (other.gameObject().CompareTag("Char"))
        GamePlay::Instance->DriveBtn->SetActive(false);
}
