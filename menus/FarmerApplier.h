#pragma once
// Puts the saved farmer's skin on a farmer model outside the farmer panel when its scene
// starts. The choice is read once, on the first frame.
#include <vector>

#include "MaterialTextureSet.h"
#include "platform/engine/Component.h"
#include "platform/engine/Renderer.h"

class FarmerApplier : public fw::Behaviour {
public:
    fw::Ref<fw::Renderer> farmerRenderer; // may be left empty: then nothing is skinned
    // The same table as the farmer panel's, to show the same skins.
    std::vector<MaterialTextureSet> materialTextureSets;
    int selectedIndex = 0; // the farmer read on the first frame

    void Start() override; // reads "SelectedFarmer", then ApplyTextures
    void ApplyTextures();
};
