/*
 * Implements material replacement, primitive creation and shape names for renderers.
 */
#include "Renderer.h"

#include "GameObject.h"

namespace fw {

// Replaces the first material and leaves the others alone; an emptied list gets a first entry
// instead of an out-of-range write.
void Renderer::SetMaterial(Material m) {
    if (materials_.empty())
        materials_.push_back(std::move(m));
    else
        materials_[0] = std::move(m);
}

// The single white material comes from the default value of materials_, so only the shape is set
// here.
Renderer *Renderer::CreatePrimitive(PrimitiveType shape, std::string name, GameObject *parent) {
    GameObject *o = GameObject::Create(std::move(name), parent);
    auto *r = o->AddComponent<Renderer>();
    r->shape = shape;
    return r;
}

const char *ToString(PrimitiveType shape) {
    switch (shape) {
    case PrimitiveType::Box:
        return "box";
    case PrimitiveType::Cylinder:
        return "cylinder";
    case PrimitiveType::Sphere:
        return "sphere";
    case PrimitiveType::Plane:
        return "plane";
    }
    // Reached only by a value outside the enumerators, such as a bad cast.
    return "?";
}

} // namespace fw
