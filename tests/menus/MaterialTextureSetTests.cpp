// Putting one farmer's textures on a model's material slots.
#include <gtest/gtest.h>

#include <stdexcept>

#include "menus/MaterialTextureSet.h"
#include "platform/engine/Engine.h"

namespace {

struct SkinTest : ::testing::Test {
    // Members are built in declaration order, so the engine already exists when the next
    // initialiser creates the primitive.
    fw::Engine engine;
    fw::Renderer *model = fw::Renderer::CreatePrimitive(fw::PrimitiveType::Box, "Farmer");
    SkinTest() {
        model->SetMaterials({{"a", fw::Colors::White, "a-old"},
                             {"b", fw::Colors::Red, "b-old"},
                             {"c", fw::Colors::White, "c-old"}});
    }
    // Reads the texture names in slot order, so one comparison also catches a change to a slot
    // that should have been left alone.
    std::vector<std::string> Textures() const {
        std::vector<std::string> out;
        for (const auto &m : model->materials())
            out.push_back(m.mainTexture);
        return out;
    }
};

using Skin = std::vector<std::string>;

} // namespace

// The farmer number indexes each set's texture list, and a set whose list is too short or whose
// slot does not exist is passed over without stopping the others. With farmer 2, slot 1 offers
// only b0 and keeps b-old, while slots 0 and 2 still take a2 and c2.
TEST_F(SkinTest, EachSetThatFitsChangesItsSlotAndTheRestAreSkipped) {
    struct Case {
        const char *name;
        std::vector<MaterialTextureSet> sets;
        int farmer;
        Skin skin;
    } cases[] = {
        {"all fit",
         {{0, {"a0", "a1"}}, {1, {"b0", "b1"}}, {2, {"c0", "c1"}}},
         1,
         {"a1", "b1", "c1"}},
        {"middle set too short",
         {{0, {"a0", "a1", "a2"}}, {1, {"b0"}}, {2, {"c0", "c1", "c2"}}},
         2,
         {"a2", "b-old", "c2"}},
        {"slot past the materials", {{3, {"x0"}}, {0, {"a0"}}}, 0, {"a0", "b-old", "c-old"}},
        {"two sets on one slot: the later wins",
         {{1, {"b0"}}, {1, {"z0"}}},
         0,
         {"a-old", "z0", "c-old"}},
        {"no sets", {}, 5, {"a-old", "b-old", "c-old"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one model; without this reset, b1 from the first case would remain where
        // the second expects b-old.
        model->SetMaterials({{"a", fw::Colors::White, "a-old"},
                             {"b", fw::Colors::Red, "b-old"},
                             {"c", fw::Colors::White, "c-old"}});
        ApplyMaterialTextureSets(*model, c.sets, c.farmer);
        EXPECT_EQ(Textures(), c.skin);
    }
    EXPECT_EQ(model->materials().at(1).color, fw::Colors::Red) << "only the texture changes";
}

// Unlike a number that is too large, a negative farmer or slot throws.
TEST_F(SkinTest, ANegativeNumberFailsAndLeavesTheModelAsItWas) {
    const std::vector<MaterialTextureSet> sets{{0, {"a0"}}, {1, {"b0"}}};
    EXPECT_THROW(ApplyMaterialTextureSets(*model, sets, -1), std::out_of_range);
    // Slot 0 is valid and comes before the bad slot, so the unchanged a-old below shows that no
    // partial result reaches the model.
    EXPECT_THROW(ApplyMaterialTextureSets(*model, {{0, {"a0"}}, {-1, {"b0"}}}, 0),
                 std::out_of_range);
    EXPECT_EQ(Textures(), (Skin{"a-old", "b-old", "c-old"})) << "assigned back only on success";
}
