#include "FarmerApplier.h"

#include "platform/prefs/PlayerPrefs.h"

void FarmerApplier::Start() {
    // Read once: a later Select reaches this model only when its scene loads again.
    selectedIndex = fw::PlayerPrefs::GetInt("SelectedFarmer", 0);
    ApplyTextures();
}

void FarmerApplier::ApplyTextures() {
    if (!farmerRenderer)
        return;
    ApplyMaterialTextureSets(*farmerRenderer, materialTextureSets, selectedIndex);
}
