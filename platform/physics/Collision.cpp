/*
 * Looks up the other collider's object and rigidbody when asked, storing neither.
 */
#include "Collision.h"

#include "Collider.h"
#include "platform/engine/GameObject.h"

namespace fw {

GameObject &Collision::gameObject() const {
    return other_->gameObject();
}
Rigidbody *Collision::rigidbody() const {
    return other_->attachedRigidbody();
}

} // namespace fw
