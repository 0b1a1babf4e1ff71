/*
 * Builds a fresh engine for each test, with a wide ground box and a car dropped onto it from a
 * small height, and lets one second pass before the test body runs. Tests then call Drive to hold
 * one set of inputs while time passes, and Pos to read where the car ended up.
 */
#pragma once
// A flat field and a car standing on it, settled on its wheels.
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/ProcessState.h"
#include "platform/physics/Collider.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/VehicleSceneManager.h"
#include "platform/vehicle/VehicleSettings.h"

inline fw::CarController *MakeCar(const std::string &name, glm::vec3 at) {
    auto *o = fw::GameObject::Create(name);
    o->transform().SetPosition(at);
    auto *rb = o->AddComponent<fw::Rigidbody>();
    rb->mass = 1200.0f;
    auto *body = o->AddComponent<fw::BoxCollider>();
    body->SetSize({1.8f, 0.6f, 4.0f});
    body->SetCenter({0, 0.3f, 0});
    return o->AddComponent<fw::CarController>();
}

struct Field : ::testing::Test {
    fw::Engine engine;
    fw::CarController *car = nullptr;

    void SetUp() override {
        // Cleared before the engine is built and again in TearDown, so a test neither inherits
        // process-wide state nor leaves some behind.
        fw::ResetProcessState();
        engine.Build([&] {
            auto *ground = fw::GameObject::Create("ground");
            // The box is 1 high, so a centre at -0.5 puts its top face at y = 0.
            ground->transform().SetPosition({0, -0.5f, 0});
            ground->AddComponent<fw::BoxCollider>()->SetSize({1000, 1, 1000});
            car = MakeCar("car", {0, 1.0f, 0});
        });
        engine.Simulate(1.0f); // settle on the springs
    }
    void TearDown() override { fw::ResetProcessState(); }
    void Drive(float throttle, float steer, float seconds) {
        car->SetInputOverride({throttle, 0.0f, steer, 0.0f});
        engine.Simulate(seconds);
    }
    glm::vec3 Pos() const { return car->transform().position(); }
};
