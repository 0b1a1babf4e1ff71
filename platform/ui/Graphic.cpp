/*
 * Checks sprite names against the fixed list and picks an image's colour, where a Selectable on
 * the same object overrides color.
 */
#include "Graphic.h"

#include <algorithm>

#include "Selectable.h"
#include "platform/engine/GameObject.h"

namespace fw {

bool IsSpriteName(std::string_view name) {
    return std::find(kSpriteNames.begin(), kSpriteNames.end(), name) != kSpriteNames.end();
}

Color Image::DrawColor() const {
    if (auto *s = gameObject().GetComponent<Selectable>())
        return s->StateColor();
    return color;
}

} // namespace fw
