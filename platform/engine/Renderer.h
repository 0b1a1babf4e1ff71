#pragma once
// Draws its object as a primitive shape with a list of materials (one per sub-mesh). Headless
// runs keep the state; the window draws it.
#include <cstddef>
#include <string>
#include <vector>

#include "Component.h"
#include "Material.h"

namespace fw {

class GameObject;

enum class PrimitiveType { Box, Cylinder, Sphere, Plane };

class Renderer : public Behaviour {
public:
    PrimitiveType shape = PrimitiveType::Box;

    // The renderer's own materials, as copies: edit them, then SetMaterials to apply.
    std::vector<Material> materials() const { return materials_; }
    void SetMaterials(std::vector<Material> list) { materials_ = std::move(list); }
    std::size_t materialCount() const { return materials_.size(); }
    // The first material (throws std::out_of_range when there is none) and its replacement.
    const Material &material() const { return materials_.at(0); }
    void SetMaterial(Material m);

    // A new object carrying a renderer of this shape with one white material.
    static Renderer *CreatePrimitive(PrimitiveType shape, std::string name,
                                     GameObject *parent = nullptr);

private:
    std::vector<Material> materials_{Material{}};
};

const char *ToString(PrimitiveType shape);

} // namespace fw
