#pragma once
// A screen area whose drags turn an orbit camera. Each drag event replaces the camera's pending
// movement, so several drags within one frame leave only the last.
#include "SimpleCameraRotate.h"
#include "platform/engine/Component.h"

class CameraDragArea : public fw::Behaviour {
public:
    fw::Ref<SimpleCameraRotate> cameraScript;

    void OnDrag(fw::PointerEventData &e) override;
};
