#pragma once
// A surface description: tint and main texture. Plain value: copying a material gives an
// independent one, so a renderer's materials change only when a list is assigned back.
#include <string>

#include "Color.h"

namespace fw {

struct Material {
    std::string name;
    Color color = Colors::White;
    // Texture name or path under the content folder; empty draws the colour alone.
    std::string mainTexture;

    friend bool operator==(const Material &, const Material &) = default;
};

} // namespace fw
