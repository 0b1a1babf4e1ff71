/*
 * Passes each drag's pointer movement to the orbit camera as inputDelta.
 */
#include "CameraDragArea.h"

#include "platform/ui/PointerEventData.h"

void CameraDragArea::OnDrag(fw::PointerEventData &e) {
    cameraScript->inputDelta = e.delta;
}
