#include "Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/ProcessState.h"
#include "platform/engine/Screen.h"

namespace fw {

float Canvas::ScaleFactor() {
    const float w = static_cast<float>(std::max(1, Screen::width)) / kReferenceSize.x;
    const float h = static_cast<float>(std::max(1, Screen::height)) / kReferenceSize.y;
    const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // Blend in log space, so halving one side and doubling the other keeps the scale at 1.
    return std::exp2(std::log2(w) * (1.0f - m) + std::log2(h) * m);
}

glm::vec2 Canvas::Size() {
    return glm::vec2(static_cast<float>(std::max(1, Screen::width)),
                     static_cast<float>(std::max(1, Screen::height))) /
           ScaleFactor();
}

namespace {
const ProcessReset resetStatics([] { Canvas::matchWidthOrHeight = 0.5f; });
} // namespace

} // namespace fw
