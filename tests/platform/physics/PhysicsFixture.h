/*
 * Builds test objects and turns physics callbacks into lines of text that can be compared in
 * order. Listen attaches a Hearing and points it at the caller's Events; its handlers append a
 * line through Note, and those for enter and hit then run the test's hook, if one is set. The
 * Events list is borrowed, not owned, so it has to outlive the listeners.
 */
#pragma once
// Small scenes for the physics tests: volumes, movers, and a component that writes down every
// trigger and collision report it hears.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

using Events = std::vector<std::string>;

// "<listener>: enter <other>", "...: exit <other>", "...: hit <other>".
struct Hearing : fw::Behaviour {
    Events *out = nullptr;
    std::function<void(fw::Collider &)> onEnter;
    std::function<void(fw::Collision &)> onHit;
    std::vector<fw::Collision> hits; // copies, for their contents

    // Lines start with the listener's own name, so two sides of one overlap can share a list; with
    // no list set, nothing is written.
    void Note(const std::string &what, fw::Collider &other) {
        if (out)
            out->push_back(name() + ": " + what + " " + other.gameObject().name);
    }
    void OnTriggerEnter(fw::Collider &other) override {
        // Written before the hook, so the line is kept even when the hook throws or destroys an
        // object.
        Note("enter", other);
        if (onEnter)
            onEnter(other);
    }
    void OnTriggerExit(fw::Collider &other) override { Note("exit", other); }
    void OnCollisionEnter(fw::Collision &c) override {
        Note("hit", c.collider());
        hits.push_back(c);
        if (onHit)
            onHit(c);
    }
};

inline Hearing *Listen(fw::GameObject *o, Events &ev) {
    auto *h = o->AddComponent<Hearing>();
    h->out = &ev;
    return h;
}

inline fw::GameObject *Volume(const std::string &name, glm::vec3 pos,
                              glm::vec3 size = glm::vec3(1.0f)) {
    auto *o = fw::GameObject::Create(name);
    o->transform().SetPosition(pos);
    auto *c = o->AddComponent<fw::BoxCollider>();
    c->SetSize(size);
    // A trigger reports overlaps without pushing bodies, and with no rigidbody the volume counts
    // as static.
    c->SetTrigger(true);
    return o;
}

inline fw::GameObject *Wall(const std::string &name, glm::vec3 pos, glm::vec3 size) {
    auto *o = fw::GameObject::Create(name);
    o->transform().SetPosition(pos);
    o->AddComponent<fw::BoxCollider>()->SetSize(size);
    return o;
}

// A box body without gravity, moving at a steady velocity.
inline fw::GameObject *Mover(const std::string &name, glm::vec3 pos, glm::vec3 velocity,
                             bool kinematic = false) {
    auto *o = fw::GameObject::Create(name);
    o->transform().SetPosition(pos);
    auto *rb = o->AddComponent<fw::Rigidbody>();
    rb->useGravity = false;
    rb->isKinematic = kinematic;
    rb->SetVelocity(velocity);
    o->AddComponent<fw::BoxCollider>();
    return o;
}

inline int Count(const Events &ev, const std::string &what) {
    int n = 0;
    // Matches whole lines; a comparison adds 1 or 0.
    for (auto &e : ev)
        n += e == what;
    return n;
}
