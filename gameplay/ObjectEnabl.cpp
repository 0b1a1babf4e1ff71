/*
 * Shows its own first child on a matching contact, then adds one to the vehicle script's shared
 * count and passes that to the progress bar.
 */
#include "ObjectEnabl.h"

#include "GamePlay.h"
#include "Player.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/Collider.h"

void ObjectEnabl::OnTriggerEnter(fw::Collider &other) {
    if (!other.gameObject().CompareTag("greenwheat"))
        return;
    gameObject().child(0).SetActive(true);
    Player &vehicle = *Player::Instance;
    ++vehicle.counter;
    GamePlay &level = *GamePlay::Instance;
    level.progressBar->SetValue(static_cast<float>(vehicle.counter));
    if (vehicle.counter == 300) {
        level.StartSequence(level.Complete());
        level.progressBar->gameObject().SetActive(false);
        // Complete runs on the controller, so removing this object does not end it.
        fw::Destroy(&gameObject());
    }
}
