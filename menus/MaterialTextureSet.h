#pragma once
// One material slot of a farmer model with its main texture for each farmer. A plain record set
// in the scene; the farmer panel and FarmerApplier share the way it is put on a renderer.
#include <string>
#include <vector>

#include "platform/engine/Renderer.h"

struct MaterialTextureSet {
    int materialIndex = 0;             // position in the model's material list
    std::vector<std::string> textures; // main texture by farmer number
};

// Puts farmer `index`'s textures on `renderer`: each set whose material index lies within the
// renderer's material list and whose texture list holds `index` changes that material; any
// other set is skipped. The list is read as copies and assigned back once. A negative material
// index or farmer number throws std::out_of_range and leaves the renderer as it was.
void ApplyMaterialTextureSets(fw::Renderer &renderer, const std::vector<MaterialTextureSet> &sets,
                              int index);
