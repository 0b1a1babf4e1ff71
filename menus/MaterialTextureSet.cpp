#include "MaterialTextureSet.h"

#include <cstddef>
#include <stdexcept>

namespace {

// "Below the length" holds for a negative number too, which then cannot name an entry.
bool Below(int i, std::size_t length) {
    return i < 0 || static_cast<std::size_t>(i) < length;
}

std::size_t Position(int i, const char *what) {
    if (i < 0)
        throw std::out_of_range(std::string(what) + " " + std::to_string(i) + " is negative");
    return static_cast<std::size_t>(i);
}

} // namespace

void ApplyMaterialTextureSets(fw::Renderer &renderer, const std::vector<MaterialTextureSet> &sets,
                              int index) {
    std::vector<fw::Material> materials = renderer.materials();
    for (const MaterialTextureSet &set : sets) {
        // A short texture list or a slot past the model's materials leaves that material as is.
        if (!Below(set.materialIndex, materials.size()) || !Below(index, set.textures.size()))
            continue;
        materials.at(Position(set.materialIndex, "material index")).mainTexture =
            set.textures.at(Position(index, "farmer"));
    }
    // Assigned back once, so a failure above leaves the model as it was.
    renderer.SetMaterials(std::move(materials));
}
