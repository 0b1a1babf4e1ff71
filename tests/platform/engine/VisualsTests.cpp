/*
 * Checks what the visual components report through their getters: material lists, the choice of
 * the drawn camera, view and projection matrices, and animator parameters and motion. GoogleTest
 * builds a fresh VisualsTest, and with it a fresh Engine, for each test, so the camera test can
 * start by expecting no current camera. The Log is reached statically and is not part of that
 * engine, hence the clearing in SetUp and the echo switched back on in TearDown.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/Animator.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/Time.h"

using namespace fw;

namespace {
struct VisualsTest : ::testing::Test {
    Engine engine;
    void SetUp() override {
        Log::SetEcho(false);
        Log::Clear();
    }
    void TearDown() override { Log::SetEcho(true); }
};
} // namespace

TEST_F(VisualsTest, MaterialsAreCopiesUntilAssignedBack) {
    Renderer *farmer = Renderer::CreatePrimitive(PrimitiveType::Cylinder, "Farmer");
    farmer->SetMaterials({{"Skin", Colors::White, "skin0.png"},
                          {"Shirt", Colors::Red, "shirt0.png"},
                          {"Hat", Colors::Gray, "hat0.png"}});
    // Edits to this list stay local until SetMaterials hands it back below; until then farmer goes
    // on reporting shirt0.png.
    auto mats = farmer->materials();
    mats.at(1).mainTexture = "shirt2.png";
    mats.at(2).mainTexture = "hat2.png";
    EXPECT_EQ(farmer->materials().at(1).mainTexture, "shirt0.png") << "a read gives copies";

    // Another renderer given the same list keeps its own materials.
    Renderer *other = Renderer::CreatePrimitive(PrimitiveType::Box, "Other");
    other->SetMaterials(farmer->materials());

    farmer->SetMaterials(mats);
    EXPECT_EQ(farmer->materials().at(0).mainTexture, "skin0.png");
    EXPECT_EQ(farmer->materials().at(1).mainTexture, "shirt2.png");
    EXPECT_EQ(farmer->materials().at(2).mainTexture, "hat2.png");
    EXPECT_EQ(other->materials().at(1).mainTexture, "shirt0.png");
    EXPECT_EQ(farmer->shape, PrimitiveType::Cylinder);
    EXPECT_THROW(farmer->materials().at(3), std::out_of_range);

    farmer->SetMaterials({});
    EXPECT_THROW(farmer->material(), std::out_of_range);
}

TEST_F(VisualsTest, DrawnViewIsTheEnabledActiveCameraOfHighestDepth) {
    EXPECT_EQ(Camera::Current(), nullptr);
    auto *rcc = GameObject::Create("RccCamera")->AddComponent<Camera>();
    auto *cutScene = GameObject::Create("StartSceneCamera")->AddComponent<Camera>();
    auto *menu = GameObject::Create("MenuCamera")->AddComponent<Camera>();
    rcc->depth = 1;
    cutScene->depth = 5;
    menu->depth = 1;
    menu->gameObject().tag = "MainCamera";
    // Depth 5 beats the two cameras at depth 1; with it inactive, menu wins the tie as the later
    // created, and with menu disabled rcc is left.
    EXPECT_EQ(Camera::Current(), cutScene);
    cutScene->gameObject().SetActive(false);
    EXPECT_EQ(Camera::Current(), menu) << "equal depths: the later one draws last";
    menu->SetEnabled(false);
    EXPECT_EQ(Camera::Current(), rcc);
    // rcc is current but lacks the MainCamera tag, so main() does not fall back to it.
    EXPECT_EQ(Camera::main(), nullptr) << "the tagged camera is disabled";
    menu->SetEnabled(true);
    EXPECT_EQ(Camera::main(), menu);
}

TEST_F(VisualsTest, CameraMatricesLookAlongForward) {
    auto *cam = GameObject::Create("cam")->AddComponent<Camera>();
    cam->transform().SetPosition({0, 2, -5});
    // From the camera at z = -5 to this point at z = 5 is 10 units along forward, and view space
    // keeps that as z = +10.
    const glm::vec4 ahead = cam->ViewMatrix() * glm::vec4(0, 2, 5, 1);
    EXPECT_NEAR(ahead.x, 0, 1e-5);
    EXPECT_NEAR(ahead.z, 10, 1e-5) << "+Z is into the screen";
    const glm::vec4 right = cam->ViewMatrix() * glm::vec4(1, 2, -5, 1);
    EXPECT_NEAR(right.x, 1, 1e-5) << "world right stays right";
    const glm::vec4 clip = cam->ProjectionMatrix(16.0f / 9.0f) * ahead;
    EXPECT_NEAR(clip.x / clip.w, 0, 1e-5);
    // A positive w means the point lies in front of the camera; behind it the sign would flip.
    EXPECT_GT(clip.w, 0);
}

TEST_F(VisualsTest, AnimatorParametersAndMotion) {
    GameObject *farmer = GameObject::Create("Farmer");
    Animator *anim = nullptr;
    engine.Build([&] {
        anim = farmer->AddComponent<Animator>();
        anim->AddParameter("Speed");
        anim->motion = AnimatorMotion::Spin;
        anim->motionSpeed = 90.0f;
        anim->speedParameter = "Speed";
    });
    anim->SetFloat("Speed", 0.5f);
    EXPECT_EQ(anim->GetFloat("Speed"), 0.5f);
    // 90 degrees a second times Speed 0.5 over 1 s gives 45.
    engine.Simulate(1.0f);
    EXPECT_NEAR(anim->phase(), 45.0, 1e-3) << "spin scaled by the Speed parameter";
    EXPECT_EQ(farmer->transform().localRotation(), glm::quat(1, 0, 0, 0))
        << "the motion never moves the transform";
    const glm::vec3 turned = anim->PoseRotation() * glm::vec3(0, 0, 1);
    // Turning +Z by 45 degrees about Y gives x = sin 45, about 0.707.
    EXPECT_NEAR(turned.x, std::sin(glm::radians(45.0f)), 1e-4);

    anim->SetEnabled(false);
    engine.Simulate(1.0f);
    EXPECT_NEAR(anim->phase(), 45.0, 1e-3) << "a disabled animator stands still";
    anim->SetEnabled(true);
    Time::timeScale = 0;
    engine.Simulate(1.0f);
    EXPECT_NEAR(anim->phase(), 45.0, 1e-3) << "and so does a paused game";
    Time::timeScale = 1;

    // Two writes and one read use the wrong name but leave one warning, and neither write creates
    // the parameter.
    anim->SetFloat("Sped", 1.0f);
    anim->SetFloat("Sped", 1.0f);
    EXPECT_EQ(anim->GetFloat("Sped"), 0.0f);
    EXPECT_FALSE(anim->HasParameter("Sped"));
    auto lines = Log::Lines();
    ASSERT_EQ(lines.size(), 1u) << "one warning per mistyped name";
    EXPECT_EQ(lines[0].text, "Animator on 'Farmer' has no parameter 'Sped'");

    anim->motion = AnimatorMotion::Bob;
    anim->motionSpeed = 1.0f; // one cycle a second, times Speed 0.5
    anim->motionAmplitude = 0.2f;
    engine.Simulate(0.5f); // a quarter cycle: top of the bob
    // 1 cycle a second * 0.5 * 0.5 s = 0.25 cycle, where the sine is 1, so the offset is the full
    // amplitude.
    EXPECT_NEAR(anim->PoseOffset().y, 0.2f, 1e-3f);
}
