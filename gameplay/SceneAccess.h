#pragma once
// Reaching components the level designer put on scene objects. A missing one throws
// MissingReference, so the call in progress ends with one error line naming the object.
#include <string>
#include <typeinfo>

#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

namespace gameplay {

template <class T> T &Need(const fw::GameObject &o) {
    if (T *c = o.GetComponent<T>())
        return *c;
    throw fw::MissingReference("'" + o.name + "' has no " + fw::TypeName(typeid(T)));
}

} // namespace gameplay
