// A farmer model outside the farmer panel wears the saved farmer's skin from its first frame.
#include <gtest/gtest.h>

#include "MenuPanelsFixture.h"
#include "menus/FarmerApplier.h"

using fw::PlayerPrefs;

namespace {

struct ApplierTest : ::testing::Test {
    fw::Engine engine;
    fw::Renderer *model = nullptr;
    FarmerApplier *applier = nullptr;

    // Stops before the first frame, so that a test can still save a choice for the applier to
    // find.
    ApplierTest() {
        menutest::FreshRun();
        engine.Build([&] {
            model = fw::Renderer::CreatePrimitive(fw::PrimitiveType::Box, "Farmer");
            // The "-old" names show which slots were never touched.
            model->SetMaterials({{"body", fw::Colors::White, "body-old"},
                                 {"shirt", fw::Colors::White, "shirt-old"}});
            applier = model->gameObject().AddComponent<FarmerApplier>();
            applier->farmerRenderer = model;
            // Pairs a material slot with its textures, listed by farmer number. Slot 1 has two
            // entries, so farmer 2 has no shirt.
            applier->materialTextureSets = {{0, {"body0", "body1", "body2"}},
                                            {1, {"shirt0", "shirt1"}}};
        });
    }
    std::string Texture(std::size_t slot) const { return model->materials().at(slot).mainTexture; }
};

} // namespace

TEST_F(ApplierTest, TheSavedFarmerIsWornFromTheFirstFrame) {
    PlayerPrefs::SetInt("SelectedFarmer", 1);
    engine.Step();
    EXPECT_EQ(applier->selectedIndex, 1);
    EXPECT_EQ(Texture(0), "body1");
    EXPECT_EQ(Texture(1), "shirt1");
}

TEST_F(ApplierTest, NoSavedChoiceWearsFarmerZero) {
    engine.Step();
    EXPECT_EQ(applier->selectedIndex, 0);
    EXPECT_EQ(Texture(0), "body0");
}

TEST_F(ApplierTest, TheChoiceIsReadOnce) {
    engine.Step();
    // Saved after the first frame, so half a second of further frames must not pick it up.
    PlayerPrefs::SetInt("SelectedFarmer", 2);
    engine.Simulate(0.5f);
    EXPECT_EQ(applier->selectedIndex, 0);
    EXPECT_EQ(Texture(0), "body0");
}

TEST_F(ApplierTest, AFarmerPastAShortListKeepsThatSlot) {
    PlayerPrefs::SetInt("SelectedFarmer", 2);
    engine.Step();
    EXPECT_EQ(Texture(0), "body2");
    // Index 2 is past the end of the shirt list: that slot is skipped, while the body still
    // changes.
    EXPECT_EQ(Texture(1), "shirt-old");
}

TEST_F(ApplierTest, WithoutARendererNothingHappens) {
    // The saved choice is still read into selectedIndex; the skin is left out without an error
    // being logged.
    applier->farmerRenderer = nullptr;
    PlayerPrefs::SetInt("SelectedFarmer", 1);
    engine.Step();
    EXPECT_EQ(applier->selectedIndex, 1);
    EXPECT_EQ(Texture(0), "body-old");
    EXPECT_EQ(menutest::ErrorLines(), 0);
}
