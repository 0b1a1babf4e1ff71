#pragma once
// The 3D pass: every active renderer's shape through the current camera, lit by one
// directional light with ambient and distance fog. Renderers of the same shape and texture are
// drawn as one instanced call, so a field of crop rows costs one draw.
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "Gl.h"
#include "Meshes.h"

namespace fw {
class GameObject;
class Camera;
} // namespace fw

namespace fw::render {

struct SceneStats {
    int drawCalls = 0;
    int instances = 0;
};

class ScenePass {
public:
    ScenePass();
    ~ScenePass();
    ScenePass(const ScenePass &) = delete;
    ScenePass &operator=(const ScenePass &) = delete;

    // Clears the view with the camera's background and draws the scene; without a camera it
    // clears to black.
    SceneStats Draw(int width, int height);

    // The world matrix an object is drawn with: its transform with every animator pose on it and
    // above it applied.
    static glm::mat4 DrawMatrix(const GameObject &o);

private:
    struct Instance {
        glm::mat4 model;
        glm::vec4 color;
    };
    struct Group {
        std::vector<Instance> instances;
        bool transparent = false;
    };
    GLuint Texture(const std::string &name);

    GLuint program_ = 0;
    GLint uViewProj_ = -1, uEye_ = -1, uSunDir_ = -1, uFogColor_ = -1, uFog_ = -1, uTex_ = -1;
    Mesh meshes_[4];
    GLuint instanceBuffer_ = 0;
    std::unordered_map<std::string, GLuint> textures_;
    std::map<std::pair<int, std::string>, Group> groups_; // kept between frames for capacity
    std::vector<Instance> upload_;
    std::unordered_map<const GameObject *, glm::mat4> matrices_;
};

} // namespace fw::render
