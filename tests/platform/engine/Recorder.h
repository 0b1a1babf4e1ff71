#pragma once
// A component that writes every callback it receives into a shared list, so tests can assert
// order and timing directly.
#include <string>
#include <vector>

#include "platform/engine/Engine.h"

struct Recorder : fw::Behaviour {
    std::vector<std::string> *out = nullptr;
    std::string id;
    bool recordFrames = false; // Update/LateUpdate are noisy; off unless asked for

    void Rec(const std::string &what) {
        if (out)
            out->push_back(id + ":" + what);
    }
    void Awake() override { Rec("Awake"); }
    void OnEnable() override { Rec("OnEnable"); }
    void Start() override { Rec("Start"); }
    void Update() override {
        if (recordFrames)
            Rec("Update");
    }
    void LateUpdate() override {
        if (recordFrames)
            Rec("LateUpdate");
    }
    void OnDisable() override { Rec("OnDisable"); }
    void OnDestroy() override { Rec("OnDestroy"); }
    void OnApplicationFocus(bool f) override { Rec(f ? "Focus:1" : "Focus:0"); }
};
