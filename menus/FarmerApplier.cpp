/*
 * Reads the saved farmer number, replaces one outside the first set's texture list with 0, then
 * passes it on to the shared skinning routine.
 */
#include "FarmerApplier.h"

#include "platform/engine/Log.h"
#include "platform/prefs/PlayerPrefs.h"

void FarmerApplier::Start() {
    // Read once: a later Select reaches this model only when its scene loads again.
    selectedIndex = fw::PlayerPrefs::GetInt("SelectedFarmer", 0);
    const int count = materialTextureSets.empty()
                          ? 0
                          : static_cast<int>(materialTextureSets.front().textures.size());
    // 0 is exempt, so an empty table with nothing saved gives no warning; with 3 farmers, 3 or -1
    // becomes 0.
    if (selectedIndex != 0 && (selectedIndex < 0 || selectedIndex >= count)) {
        fw::Log::Warning("FarmerApplier: saved SelectedFarmer " + std::to_string(selectedIndex) +
                         " is not one of the " + std::to_string(count) +
                         " farmers; using farmer 0");
        selectedIndex = 0;
    }
    ApplyTextures();
}

void FarmerApplier::ApplyTextures() {
    if (!farmerRenderer)
        return;
    ApplyMaterialTextureSets(*farmerRenderer, materialTextureSets, selectedIndex);
}
