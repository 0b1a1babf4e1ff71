#pragma once
// The designer's small tools for laying out scenes: objects, labels, buttons bound to handlers,
// trigger volumes. Used only inside a scene build.
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"

namespace scenes::kit {

inline fw::GameObject *Obj(const std::string &name, fw::GameObject *parent = nullptr) {
    return fw::GameObject::Create(name, parent);
}

inline fw::GameObject *Hidden(const std::string &name, fw::GameObject *parent = nullptr) {
    fw::GameObject *o = Obj(name, parent);
    o->SetActive(false);
    return o;
}

inline fw::Text *Label(const std::string &name, fw::GameObject *parent, std::string text = {}) {
    auto *t = Obj(name, parent)->AddComponent<fw::Text>();
    t->text = std::move(text);
    return t;
}

// A button whose clicks call `handler` on `target`. The target is held weakly: a click after
// it is gone throws MissingReference at the engine's boundary.
template <class C> fw::Button *Bind(fw::Button *button, C *target, void (C::*handler)()) {
    button->onClick.AddListener([t = fw::Ref<C>(target), handler] { ((*t).*handler)(); });
    return button;
}

template <class C>
fw::Button *Btn(const std::string &name, fw::GameObject *parent, C *target, void (C::*handler)()) {
    return Bind(Obj(name, parent)->AddComponent<fw::Button>(), target, handler);
}

// A button that shows or hides a panel (the designer's SetActive binding).
inline fw::Button *Toggle(const std::string &name, fw::GameObject *parent, fw::GameObject *panel,
                          bool show) {
    auto *b = Obj(name, parent)->AddComponent<fw::Button>();
    b->onClick.AddListener([p = fw::Ref<fw::GameObject>(panel), show] { p->SetActive(show); });
    return b;
}

// A trigger volume with a tag, at a world position.
inline fw::GameObject *Volume(const std::string &name, const std::string &tag, glm::vec3 at,
                              glm::vec3 size, fw::GameObject *parent = nullptr) {
    fw::GameObject *o = Obj(name, parent);
    o->tag = tag;
    o->transform().SetPosition(at);
    auto *box = o->AddComponent<fw::BoxCollider>();
    box->SetSize(size);
    box->SetTrigger(true);
    return o;
}

// The game's mixer: the settings panel's "Music" and "SFX" volumes, each driving its group.
inline std::shared_ptr<fw::AudioMixer> GameMixer() {
    auto mixer = fw::AudioMixer::Get("GameMixer");
    for (const char *group : {"Music", "SFX"}) {
        mixer->AddGroup(group);
        mixer->ExposeParameter(group, 0.0f, group);
    }
    return mixer;
}

// Sends a source to the music group or, for every other sound, to the effects group.
inline fw::AudioSource *Route(fw::AudioSource *source, bool music = false) {
    source->outputAudioMixerGroup = GameMixer()->FindGroup(music ? "Music" : "SFX");
    return source;
}

} // namespace scenes::kit
