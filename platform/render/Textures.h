#pragma once
// Textures made in code from their names: a pattern word (stripes, checks, grass, soil, wheat,
// wood, metal, skin, ...) and colour words ("farmer_shirt_red" is a red cloth weave). A name
// with neither is plain white, so the material's colour shows alone.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace fw::render {

struct TexturePixels {
    int size = 0;
    std::vector<std::uint8_t> rgba;
};

// `known` is false for a name no word of which is understood (drawn white).
TexturePixels MakeTexture(const std::string &name, bool *known = nullptr);

} // namespace fw::render
