#pragma once
// What the player sees of each object: the scene builders lay out behaviour, and this dressing
// step, run after a scene is built, gives the named objects their looks from data/models.json as
// child objects carrying renderers (body, cabin and wheels of a vehicle, a field's soil, a wheat
// stalk). It only adds children after the existing ones, so child indices the game reads stay.
//
// The file:
//   "models": { NAME: [PART, ...] }
//   "scenes": { SCENE: { OBJECT: MODEL } }   OBJECT is an object name, "Name#" for Name0,
//                                           Name1, ...; MODEL is a model name, a list of parts,
//                                           or {"model": NAME, "tint": COLOUR}
// A PART: "name", "shape" (box, cylinder, sphere, plane), "pos" [x, y, z], "size" [x, y, z],
//   "rot" [x, y, z] degrees, "color" "#rrggbb[aa]", "texture" (a texture name), "tint": true to
//   take the object's tint, "wheel": 0..3 (the car's wheel it shows: it steers and rolls with
//   it), "skin": N (mirrors material N of the object's own renderer, a farmer's skin), "self":
//   true (shapes the object's own renderer instead of adding a child)
//   "cameras": { SCENE: { OBJECT: {"depth", "fov", "follow": OBJECT, "pos": [x, y, z],
//                                  "look_at": [x, y, z]} } }
//   "sounds": { CLIP: KIND }   the silent clip of that name made audible: music, ambience,
//                              typing, fireworks or chime
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Color.h"
#include "platform/engine/Component.h"
#include "platform/engine/Renderer.h"

namespace fw {
class AudioClip;
class GameObject;
class CarController;
} // namespace fw

namespace scenes {

struct ModelPart {
    std::string name;
    fw::PrimitiveType shape = fw::PrimitiveType::Box;
    glm::vec3 position{0.0f}, size{1.0f}, rotation{0.0f};
    fw::Color color = fw::Colors::White;
    std::string texture;
    bool tint = false;
    int wheel = -1;
    int skin = -1;
    bool self = false;
};

struct ModelUse {
    std::vector<ModelPart> parts;
    std::optional<fw::Color> tint;
};

// A view the scene gets: a camera of this depth (and field of view) on the object, which may be
// put under another object to follow it (the chase camera's rig).
struct CameraView {
    float depth = 0.0f;
    std::optional<float> fov;
    std::string follow;
    std::optional<glm::vec3> position, lookAt; // a start pose in the world
};

class Models {
public:
    // Throw ContentError naming the file and the key at fault.
    static Models Load(const std::filesystem::path &file);
    static Models Parse(const std::string &text, const std::string &fileName);
    static std::filesystem::path DefaultFile(); // Paths::ContentDir()/models.json

    // Dresses every object of the scene that has an entry, active or not.
    void Dress(const std::string &scene) const;
    // The objects an entry names, by name; for tests.
    const std::map<std::string, ModelUse> *Entries(const std::string &scene) const;

private:
    std::map<std::string, std::map<std::string, ModelUse>> scenes_;
    std::map<std::string, std::map<std::string, CameraView>> cameras_;
    std::map<std::string, std::string> sounds_; // clip name -> kind
    mutable std::map<std::string, std::shared_ptr<fw::AudioClip>> made_;
};

// Turns and steers a wheel's pivot with its car's wheel: the steer angle about the car's up axis
// and the roll from the car's speed about the axle.
class WheelVisual : public fw::Behaviour {
public:
    fw::Ref<fw::CarController> car;
    int wheel = 0;
    float radius = 0.4f;
    float roll() const { return roll_; } // degrees turned so far

    void LateUpdate() override;

private:
    float roll_ = 0.0f;
};

// Keeps a renderer's material equal to one of another renderer's (the farmer's hat follows his
// skin's hat texture).
class MaterialMirror : public fw::Behaviour {
public:
    fw::Ref<fw::Renderer> source;
    int index = 0;
    void LateUpdate() override;
};

} // namespace scenes
