/*
 * Hands its object to the engine on the first frame, not at creation.
 */
#include "DontDestroyOnLoad.h"

#include "platform/engine/Engine.h"

void DontDestroyOnLoad::Start() {
    fw::DontDestroyOnLoad(&gameObject());
}
