// Every garage vehicle and the harvester, built as the gameplay scene builds them from the
// shipped content, drives on flat ground: flat out at full lock it stays on its wheels, keeps
// moving and never passes its top speed.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/CarController.h"
#include "scenes/Content.h"
#include "scenes/Scenes.h"

namespace {

struct Shipped {
    std::string name;
    scenes::VehicleTuning tuning;
};

std::vector<Shipped> ShippedVehicles() {
    const scenes::Content c = scenes::Content::Load(scenes::Content::DefaultFile());
    std::vector<Shipped> all;
    for (std::size_t i = 0; i < c.garageVehicles.size(); ++i)
        all.push_back({"Tractor" + std::to_string(i), c.garageVehicles[i]});
    all.push_back({"Harvester", c.harvester});
    return all;
}

// What a drive showed, step by step.
struct DriveLog {
    float minUp = 1.0f;         // lowest y of the chassis' up vector
    int airborneWheelSteps = 0; // steps with any wheel off the ground
    int steps = 0;
    float topSpeed = 0.0f; // km/h over the ground
    float distance = 0.0f; // metres along the path
};

struct Drive {
    fw::Engine engine;
    fw::CarController *car = nullptr;

    explicit Drive(const scenes::VehicleTuning &t) {
        engine.Build([&] {
            auto *ground = fw::GameObject::Create("Ground");
            ground->transform().SetPosition({0.0f, -0.5f, 0.0f});
            ground->AddComponent<fw::BoxCollider>()->SetSize({2000.0f, 1.0f, 2000.0f});
            // Woken as a level wakes its vehicle at a start marker.
            fw::GameObject *v = scenes::BuildVehicle("Vehicle", {0.0f, 0.6f, 0.0f}, t);
            v->SetActive(true);
            v->GetComponent<fw::Rigidbody>()->isKinematic = false;
            car = v->GetComponent<fw::CarController>();
            car->SetEnabled(true);
        });
        engine.Simulate(2.0f); // settle on the springs
    }

    DriveLog Go(float throttle, float steer, float seconds) {
        DriveLog r;
        car->SetInputOverride({throttle, 0.0f, steer, 0.0f});
        glm::vec3 last = car->transform().position();
        const int frames = static_cast<int>(seconds / fw::Engine::kHeadlessFrame);
        for (int i = 0; i < frames; ++i) {
            engine.Step();
            const glm::vec3 p = car->transform().position();
            r.distance += glm::length(p - last);
            last = p;
            r.minUp = std::min(r.minUp, car->transform().up().y);
            bool grounded = true;
            for (int w = 0; w < 4; ++w)
                grounded = grounded && car->WheelGrounded(w);
            r.airborneWheelSteps += grounded ? 0 : 1;
            ++r.steps;
            const glm::vec3 v = car->rigid().velocity();
            r.topSpeed = std::max(r.topSpeed, glm::length(glm::vec2(v.x, v.z)) * 3.6f);
        }
        return r;
    }
};

std::string Show(const DriveLog &r) {
    return "lowest up.y " + std::to_string(r.minUp) + ", steps with a wheel off the ground " +
           std::to_string(r.airborneWheelSteps) + "/" + std::to_string(r.steps) + ", top speed " +
           std::to_string(r.topSpeed) + " km/h, path " + std::to_string(r.distance) + " m";
}

void ExpectDrivesLikeAVehicle(const DriveLog &r, float maxSpeed, const std::string &what) {
    EXPECT_GT(r.minUp, 0.7f) << what << ": " << Show(r);
    EXPECT_EQ(r.airborneWheelSteps, 0) << what << ": " << Show(r);
    EXPECT_LE(r.topSpeed, maxSpeed) << what << ": " << Show(r);
    EXPECT_GT(r.distance, 30.0f) << what << ": " << Show(r);
}

TEST(VehicleHandling, StandsOnItsWheelsAtRest) {
    for (const Shipped &s : ShippedVehicles()) {
        Drive d(s.tuning);
        for (int w = 0; w < 4; ++w)
            EXPECT_TRUE(d.car->WheelGrounded(w)) << s.name << " wheel " << w;
        EXPECT_GT(d.car->transform().up().y, 0.99f) << s.name;
        const glm::vec3 before = d.car->transform().position();
        d.engine.Simulate(1.0f);
        EXPECT_LT(glm::length(d.car->transform().position() - before), 0.01f) << s.name;
        // The chassis clears the ground on its springs.
        const float bottom = before.y + s.tuning.bodyLift - s.tuning.body.y * 0.5f;
        EXPECT_GT(bottom, 0.2f) << s.name;
    }
}

TEST(VehicleHandling, FlatOutStraightReachesTopSpeedAndNoMore) {
    for (const Shipped &s : ShippedVehicles()) {
        Drive d(s.tuning);
        const DriveLog r = d.Go(1.0f, 0.0f, 30.0f);
        ExpectDrivesLikeAVehicle(r, s.tuning.maxSpeed, s.name);
        EXPECT_GT(r.topSpeed, s.tuning.maxSpeed * 0.9f) << s.name << ": " << Show(r);
    }
}

TEST(VehicleHandling, FlatOutAtFullLockStaysOnItsWheels) {
    for (const Shipped &s : ShippedVehicles())
        for (float steer : {1.0f, -1.0f}) {
            Drive d(s.tuning);
            const std::string what = s.name + " steer " + std::to_string(steer);
            ExpectDrivesLikeAVehicle(d.Go(1.0f, steer, 30.0f), s.tuning.maxSpeed, what);
        }
}

// A work trigger retunes the vehicle to 300 N m, 40 km/h and all-wheel drive.
TEST(VehicleHandling, TheWorkTriggersTuningStaysOnItsWheelsToo) {
    for (const Shipped &s : ShippedVehicles()) {
        Drive d(s.tuning);
        d.car->maxEngineTorque = 300.0f;
        d.car->maxSpeed = 40.0f;
        d.car->driveType = fw::DriveType::AllWheel;
        ExpectDrivesLikeAVehicle(d.Go(1.0f, 1.0f, 30.0f), 40.0f, s.name + " retuned");
    }
}

// From full speed, hard into full lock: the sharpest manoeuvre a player can make.
TEST(VehicleHandling, FullLockAtTopSpeedStaysOnItsWheels) {
    for (const Shipped &s : ShippedVehicles()) {
        Drive d(s.tuning);
        d.Go(1.0f, 0.0f, 20.0f);
        ExpectDrivesLikeAVehicle(d.Go(1.0f, 1.0f, 15.0f), s.tuning.maxSpeed, s.name);
    }
}

} // namespace
