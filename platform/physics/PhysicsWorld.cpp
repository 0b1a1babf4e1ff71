/*
 * Mirrors colliders and rigidbodies into a Bullet world, steps it, and turns Bullet's contact
 * manifolds into enter and exit callbacks. An attached collider has one home: a child of its
 * rigidbody's compound shape, a moving trigger, or a static proxy known to the broadphase alone. A
 * step flushes moved statics, syncs bodies from their transforms, simulates, writes poses back,
 * then compares touching pairs with the previous step's. Callbacks may add or remove almost
 * anything, so bookkeeping is settled before they run and looked up again after them. Ray queries,
 * joints and step listeners work on the same state.
 */
#include "PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "PhysicsInternal.h"
#include "platform/engine/GameObject.h"

namespace fw {
namespace detail {

// Turns the child index Bullet reports into a collider. This relies on `solids` having the same
// order as the compound's children, which RebuildCompound sets up.
ColliderRec *ObjectTag::ColliderFor(int childIndex) const {
    if (!compound)
        return collider;
    if (childIndex >= 0 && static_cast<std::size_t>(childIndex) < body->solids.size())
        return body->solids[static_cast<std::size_t>(childIndex)];
    // An index out of range can still be resolved when the body has a single solid; with several
    // the answer would be ambiguous, so it is nullptr.
    return body->solids.size() == 1 ? body->solids.front() : nullptr;
}

bool Dispatcher::needsCollision(const btCollisionObject *a, const btCollisionObject *b) {
    // Bullet's own test runs first: it drops pairs where both objects sleep and honours joints
    // that switch off collision between their bodies.
    if (!btCollisionDispatcher::needsCollision(a, b))
        return false;
    const ObjectTag *ta = TagOf(a);
    const ObjectTag *tb = TagOf(b);
    // Keeps a rigidbody's triggers from reporting its own solids. Statics have no body, so two
    // null bodies must not count as a match.
    if (ta && tb && ta->body && ta->body == tb->body)
        return false;
    // Two solids that are both static or kinematic cannot push each other. Pairs with a trigger
    // skip this test, so a kinematic body still sets off static triggers.
    if (a->hasContactResponse() && b->hasContactResponse())
        return !a->isStaticOrKinematicObject() || !b->isStaticOrKinematicObject();
    return true;
}

namespace {

std::uint64_t Id(const Collider &c) {
    return c.InstanceId();
}

// Orders keys by first id, then second: (3, 9) comes before (4, 1). The merge in DiffPairs and the
// binary search in FindPair both depend on this one order.
bool KeyLess(std::uint64_t a1, std::uint64_t b1, std::uint64_t a2, std::uint64_t b2) {
    return a1 != a2 ? a1 < a2 : b1 < b2;
}

// A ray against a box in closed form (slabs in the box's frame, the margin included as Bullet's
// convex cast includes it). False when the answer is not simple: a ray starting inside.
bool RayBox(const btVector3 &from, const btVector3 &to, const btTransform &pose,
            const btBoxShape &box, btScalar &fraction, btVector3 &normal) {
    const btVector3 lf = pose.invXform(from);
    const btVector3 d = pose.invXform(to) - lf;
    const btVector3 h = box.getHalfExtentsWithMargin();
    // The part of the ray still inside every slab seen so far, as fractions of its length; it
    // shrinks axis by axis and an empty range is a miss.
    btScalar enter = 0, leave = 1;
    int axis = -1;
    for (int i = 0; i < 3; ++i) {
        // Avoids dividing by almost nothing. A ray parallel to a slab and within it is not limited
        // by that axis.
        if (std::fabs(d[i]) < btScalar(1e-9)) {
            if (lf[i] < -h[i] || lf[i] > h[i])
                return true; // parallel outside: a miss, fraction stays
            continue;
        }
        // Where the ray crosses the two faces: for half extent 1 and a ray from x = -5 to 5, t1 is
        // 4 / 10 = 0.4 and t2 is 0.6, so it enters at 0.4.
        btScalar t1 = (-h[i] - lf[i]) / d[i], t2 = (h[i] - lf[i]) / d[i];
        if (t1 > t2)
            std::swap(t1, t2);
        if (t1 > enter) {
            enter = t1;
            axis = i;
        }
        // A box behind the start has a negative t2, which pulls `leave` below `enter` and ends as
        // a miss.
        leave = std::min(leave, t2);
        if (enter > leave)
            return true;
    }
    // No face was crossed after the start. A miss, by contrast, returns true with `fraction`
    // untouched, so callers preset it to a value they can recognise.
    if (axis < 0)
        return false; // starts inside
    fraction = enter;
    btVector3 local(0, 0, 0);
    // The normal faces against the ray: travelling towards +x, it meets the -x face.
    local[axis] = d[axis] > 0 ? btScalar(-1) : btScalar(1);
    normal = pose.getBasis() * local;
    return true;
}

// Wheel rays and game raycasts: solid colliders only unless asked, never the ignored object.
struct RayCallback final : btCollisionWorld::ClosestRayResultCallback {
    RayCallback(const btVector3 &from, const btVector3 &to) : ClosestRayResultCallback(from, to) {}
    const btCollisionObject *ignore = nullptr;
    bool hitTriggers = false;
    int childIndex = -1;

    // Replaces Bullet's group and mask filter, so statics and moving bodies are equally visible to
    // a ray.
    bool needsCollision(btBroadphaseProxy *proxy) const override {
        auto *o = static_cast<const btCollisionObject *>(proxy->m_clientObject);
        if (o == ignore)
            return false;
        return hitTriggers || o->hasContactResponse();
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult &r, bool normalInWorld) override {
        // For a compound shape Bullet passes the child's index in the triangle field; -1 stands
        // for a shape without children.
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        // The exact fraction can be larger than Bullet's estimate, so it has to beat the best hit
        // again. Returning before childIndex is set keeps the index that belongs to the earlier
        // hit.
        if (ExactBoxHit(r, child, normalInWorld) && r.m_hitFraction >= m_closestHitFraction)
            return m_closestHitFraction; // an earlier hit was nearer after all
        childIndex = child;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorld);
    }

    // Bullet casts rays at convex shapes iteratively, which on a box far larger than the ray
    // (a 2 km ground slab) misses the face by up to decimetres: enough to bounce a car on its
    // wheel rays. Boxes get the exact slab test instead. False leaves Bullet's answer.
    bool ExactBoxHit(btCollisionWorld::LocalRayResult &r, int child, bool &normalInWorld) const {
        const btCollisionShape *shape = r.m_collisionObject->getCollisionShape();
        btTransform pose = r.m_collisionObject->getWorldTransform();
        if (shape->isCompound()) {
            const auto *compound = static_cast<const btCompoundShape *>(shape);
            if (child < 0 || child >= compound->getNumChildShapes())
                return false;
            pose = pose * compound->getChildTransform(child);
            shape = compound->getChildShape(child);
        }
        if (shape->getShapeType() != BOX_SHAPE_PROXYTYPE)
            return false;
        // RayBox leaves this alone on a miss, so a value above 1 afterwards means the ray did not
        // reach the box.
        btScalar fraction = 2;
        btVector3 n(0, 1, 0);
        if (!RayBox(m_rayFromWorld, m_rayToWorld, pose, *static_cast<const btBoxShape *>(shape),
                    fraction, n) ||
            fraction > 1)
            return false; // starts inside, or a miss: Bullet's answer stands
        r.m_hitFraction = fraction;
        r.m_hitNormalLocal = n;
        // The normal is already in world space; without this flag the base class would rotate it
        // by the object's pose a second time.
        normalInWorld = true;
        return true;
    }
};

// The closest solid hit along a segment: boxes (the ground, most colliders) in closed form,
// other shapes through Bullet's own single-object ray test.
struct SolidRayWalk final : btBroadphaseRayCallback {
    SolidRayWalk(const btVector3 &from, const btVector3 &to, RayCallback &result)
        : from_(from), to_(to), result_(result) {
        // Bullet's tree walk reads these fields: the inverse direction and its signs for the box
        // tests, and the ray's length as the limit. A zero component gets a huge inverse instead
        // of a division by zero.
        btVector3 dir = to - from;
        dir.normalize();
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] =
                dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : 1 / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        m_lambda_max = dir.dot(to - from);
    }
    bool process(const btBroadphaseProxy *proxy) override {
        // Nothing can be nearer than a hit at fraction 0.
        if (result_.m_closestHitFraction == btScalar(0))
            return false;
        auto *o = static_cast<btCollisionObject *>(proxy->m_clientObject);
        if (!result_.needsCollision(o->getBroadphaseHandle()))
            return true;
        const btCollisionShape *shape = o->getCollisionShape();
        if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
            // Starts at the best fraction so far. A miss leaves it there and then fails the strict
            // comparison below.
            btScalar fraction = result_.m_closestHitFraction;
            btVector3 normal(0, 1, 0);
            if (RayBox(from_, to_, o->getWorldTransform(), *static_cast<const btBoxShape *>(shape),
                       fraction, normal)) {
                if (fraction < result_.m_closestHitFraction) {
                    // Already exact: skip the callback's own box test.
                    btCollisionWorld::LocalRayResult hit(o, nullptr, normal, fraction);
                    // A plain box has no children; this clears an index left by an earlier hit on
                    // a compound.
                    result_.childIndex = -1;
                    result_.ClosestRayResultCallback::addSingleResult(hit, true);
                }
                return true;
            }
        }
        // Reached by other shapes and by rays that start inside a box. Hits arrive through
        // addSingleResult, so boxes within a compound still get the exact test.
        btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from_),
                                        btTransform(btQuaternion::getIdentity(), to_), o, shape,
                                        o->getWorldTransform(), result_);
        return true;
    }

private:
    btVector3 from_, to_;
    RayCallback &result_;
};

// Collects Refs instead of walking the live list, because a callback may add or destroy
// components.
void CollectComponents(GameObject &o, std::vector<Ref<Component>> &out) {
    for (auto &c : o.components())
        out.emplace_back(c.get());
}

// Every component of `self`'s object (and of its rigidbody's object) hears `call`, while the
// object stays active and the other collider lives.
// Objects destroyed this frame still hear enters until the frame ends, but not the exits that
// their own teardown causes.
template <class F>
void DeliverSide(const Ref<Collider> &self, const Ref<GameObject> &host, const Ref<Collider> &other,
                 const char *what, F &&call) {
    const bool exit = std::string_view(what) == "OnTriggerExit";
    std::vector<Ref<Component>> targets;
    if (Collider *s = self.get())
        CollectComponents(s->gameObject(), targets);
    // The host is empty when the rigidbody sits on the collider's own object, so no component is
    // listed twice.
    if (GameObject *h = host.get())
        CollectComponents(*h, targets);
    for (auto &ref : targets) {
        Component *c = ref.get();
        // Tested before each call, since the previous one may have destroyed this component,
        // deactivated its object or removed the other collider.
        if (!c || !other || (exit && c->IsMarkedForDestroy()) || !c->awoken() ||
            !c->gameObject().activeInHierarchy())
            continue;
        Engine::Guard(*c, what, [&] { call(*c); });
    }
}

} // namespace

WorldImpl::WorldImpl() {
    world.setGravity(ToBt(gravity));
    // Bullet then refreshes the bounds of active objects alone. Statics are not in its object list
    // at all, so their bounds are updated by hand when they move.
    world.setForceUpdateAllAabbs(false);
    world.setSynchronizeAllMotionStates(false);
}

WorldImpl::~WorldImpl() {
    // Normally empty by now: objects die before engine systems. Whatever is left lets go.
    for (ColliderRec *r : statics)
        r->owner->transform().SetListener(nullptr);
    // Constraints go before bodies, because removing one touches both bodies it links.
    for (auto &j : joints)
        world.removeConstraint(j.constraint.get());
    for (BodyRec *b : bodies)
        if (b->inWorld)
            world.removeRigidBody(b->body.get());
}

void WorldImpl::RemoveJointsOf(const BodyRec &b) {
    std::erase_if(joints, [&](JointRec &j) {
        if (j.a != &b && j.b != &b)
            return false;
        world.removeConstraint(j.constraint.get()); // touches both bodies: they must still live
        return true;
    });
}

// ---- homes ----------------------------------------------------------------------------------

BodyRec *WorldImpl::FindHost(Collider &c) const {
    // The nearest Rigidbody that has a record wins, starting at the collider's own object. One
    // without a record is passed over, which is how RemoveBody sends its colliders to a rigidbody
    // further up or makes them static.
    for (GameObject *o = &c.gameObject(); o; o = o->parent())
        if (auto *rb = o->GetComponent<Rigidbody>(); rb && rb->rec_)
            return rb->rec_.get();
    return nullptr;
}

btTransform WorldImpl::ColliderPose(const Collider &c) const {
    const Transform &t = c.transform();
    const glm::quat q = t.rotation();
    // The offset is scaled, then rotated: centre (0, 1, 0) at scale 2 without rotation sits 2
    // above the object. The pose itself carries no scale, because MakeShape builds that into the
    // shape.
    const glm::vec3 p = t.position() + q * (c.center() * t.lossyScale());
    return btTransform(ToBt(q), ToBt(p));
}

btTransform WorldImpl::BodyPose(const Rigidbody &rb) const {
    const Transform &t = rb.transform();
    return btTransform(ToBt(t.rotation()), ToBt(t.position()));
}

// Makes an object known to the broadphase without adding it to the world's object list. Its shape
// and world transform must be set first, as the bounds come from them.
void WorldImpl::AddProxy(btCollisionObject &o, int group, int mask) {
    btVector3 lo, hi;
    o.getCollisionShape()->getAabb(o.getWorldTransform(), lo, hi);
    o.setBroadphaseHandle(broadphase.createProxy(lo, hi, o.getCollisionShape()->getShapeType(), &o,
                                                 group, mask, &dispatcher));
    world.updateSingleAabb(&o); // with the contact margin, as Bullet does for its own objects
}

void WorldImpl::RemoveProxy(btCollisionObject &o) {
    if (btBroadphaseProxy *bp = o.getBroadphaseHandle()) {
        // Cached pairs refer to the proxy, so they go before it is destroyed. Clearing the handle
        // afterwards makes a second call do nothing.
        broadphase.getOverlappingPairCache()->cleanProxyFromPairs(bp, &dispatcher);
        broadphase.destroyProxy(bp, &dispatcher);
        o.setBroadphaseHandle(nullptr);
    }
}

namespace {
bool IsStatic(const ColliderRec &r) {
    return r.kind == Kind::Static || r.kind == Kind::StaticTrigger;
}
} // namespace

void WorldImpl::Watch(ColliderRec &r) {
    // The slot lets Unwatch remove the record without searching the list.
    r.staticSlot = statics.size();
    statics.push_back(&r);
    r.owner->transform().SetListener(this);
}

void WorldImpl::Unwatch(ColliderRec &r) {
    // Removal by moving the last entry into the gap: taking A out of [A, B, C] leaves [C, B], and
    // C's slot becomes 0. It also holds when the record is itself the last.
    ColliderRec *last = statics.back();
    statics[r.staticSlot] = last;
    last->staticSlot = r.staticSlot;
    statics.pop_back();
    // A transform has one listener, shared by the static colliders on its object, so it stays
    // while another of them is still static.
    bool others = false;
    const auto &components = r.owner->gameObject().components();
    if (components.size() > 1) // most volumes are an object with one collider
        for (auto &c : components)
            if (auto *o = dynamic_cast<Collider *>(c.get()); o && o != r.owner && o->rec_)
                others |= IsStatic(*o->rec_);
    if (!others)
        r.owner->transform().SetListener(nullptr);
    // The dirty list holds plain pointers; an entry left behind would make FlushDirty read a
    // record that may be gone.
    if (r.dirty) {
        r.dirty = false;
        std::erase(dirty, &r);
    }
}

// Runs inside transform setters, so it only queues. `t` is the listening transform, even when an
// ancestor was the one that moved, and the flag queues a record once however often that happens
// before the next step.
void WorldImpl::OnTransformChanged(Transform &t) {
    for (auto &c : t.gameObject().components())
        if (auto *o = dynamic_cast<Collider *>(c.get()); o && o->rec_) {
            ColliderRec &r = *o->rec_;
            if (IsStatic(r) && !r.dirty) {
                r.dirty = true;
                dirty.push_back(&r);
            }
        }
}

// Expects a detached record and picks its home. A solid with a rigidbody joins the compound, a
// trigger with one gets its own kinematic object, and a collider without one becomes a static
// proxy.
void WorldImpl::Attach(ColliderRec &r) {
    Collider &c = *r.owner;
    r.scale = glm::abs(c.transform().lossyScale());
    if (!r.shape)
        r.shape = c.MakeShape(r.scale);
    r.host = FindHost(c);
    if (r.host && !c.isTrigger()) {
        r.kind = Kind::Solid;
        // The collider's pose seen from the body: with both unrotated, a body at (10, 0, 0) and a
        // collider at (10, 1, 0) give (0, 1, 0). The step does not recompute it.
        r.local = BodyPose(*r.host->owner).inverse() * ColliderPose(c);
        // Listed before the rebuild, which reads `solids` to fill the compound.
        r.host->solids.push_back(&r);
        RebuildCompound(*r.host);
        return;
    }
    // Bullet keeps the address of this object and of the tag, so both live inside the record,
    // which stays in place on the heap.
    r.object.emplace();
    r.object->setCollisionShape(r.shape.get());
    r.object->setWorldTransform(ColliderPose(c));
    r.object->setFriction(0.6f);
    r.tag = {};
    r.tag.collider = &r;
    r.object->setUserPointer(&r.tag);
    if (r.host) {
        r.kind = Kind::MovingTrigger;
        // Naming the host lets Dispatcher reject pairs between this trigger and the body's own
        // parts.
        r.tag.body = r.host;
        // Kinematic because its pose is set from outside on each step; without contact response it
        // reports overlaps but pushes nothing.
        r.object->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT |
                                    btCollisionObject::CF_NO_CONTACT_RESPONSE);
        r.object->forceActivationState(DISABLE_DEACTIVATION);
        world.addCollisionObject(&*r.object, kGroupMovingTrigger, kMaskMovingTrigger);
        r.host->triggers.push_back(&r);
        return;
    }
    const bool trigger = c.isTrigger();
    r.kind = trigger ? Kind::StaticTrigger : Kind::Static;
    r.object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                (trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
    // Statics sleep, so a pair survives Bullet's test when its other object is awake; bodies and
    // moving triggers are kept awake for this.
    r.object->forceActivationState(ISLAND_SLEEPING);
    AddProxy(*r.object, trigger ? kGroupStaticTrigger : kGroupStatic,
             trigger ? kMaskStaticTrigger : kMaskStatic);
    Watch(r);
}

// Takes the record out of its home without running callbacks and leaves it ready for Attach. The
// shape and the pair list are left as they are.
void WorldImpl::Detach(ColliderRec &r) {
    switch (r.kind) {
    case Kind::Detached:
        break;
    case Kind::Solid:
        if (r.host) {
            // Erased first, so that the rebuild no longer adds this shape.
            std::erase(r.host->solids, &r);
            RebuildCompound(*r.host);
        }
        break;
    case Kind::MovingTrigger:
        world.removeCollisionObject(&*r.object);
        if (r.host)
            std::erase(r.host->triggers, &r);
        break;
    case Kind::Static:
    case Kind::StaticTrigger:
        Unwatch(r);
        RemoveProxy(*r.object);
        break;
    }
    // Destroyed after the cases above have made Bullet forget its address.
    r.object.reset();
    r.host = nullptr;
    r.kind = Kind::Detached;
}

void WorldImpl::RebuildCompound(BodyRec &b) {
    const bool was = b.inWorld;
    // The body leaves the world while its shape changes, which discards cached contacts that still
    // carry the old child indices.
    if (was)
        RemoveBodyFromWorld(b);
    btCompoundShape &shape = *b.compound;
    // Removing from the end avoids Bullet's habit of moving the last child into the freed slot.
    while (shape.getNumChildShapes() > 0)
        shape.removeChildShapeByIndex(shape.getNumChildShapes() - 1);
    for (ColliderRec *r : b.solids)
        shape.addChildShape(r->local, r->shape.get());
    // Removing children by index does not shrink the compound's bounds, so they are computed
    // afresh.
    shape.recalculateLocalAabb();
    ApplyBodyType(b);
    if (was)
        AddBodyToWorld(b);
}

// Copies the rigidbody's settings into the record and into Bullet. SyncBody compares against these
// copies to notice later changes.
void WorldImpl::ApplyBodyType(BodyRec &b) {
    Rigidbody &rb = *b.owner;
    btRigidBody &body = *b.body;
    b.kinematic = rb.isKinematic;
    b.freezeRotation = rb.freezeRotation;
    // Zero and negative masses become 0.0001, because Bullet reads mass 0 as immovable; an
    // infinite or NaN mass becomes 1.
    b.mass = std::max(rb.mass, 1e-4f);
    if (!std::isfinite(b.mass))
        b.mass = 1.0f;
    int flags = body.getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    if (b.kinematic) {
        body.setMassProps(0, btVector3(0, 0, 0));
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    } else {
        btVector3 inertia(0, 0, 0);
        // A body without colliders keeps zero inertia, which Bullet treats as not turned by
        // torque.
        if (b.compound->getNumChildShapes() > 0)
            b.compound->calculateLocalInertia(b.mass, inertia);
        body.setMassProps(b.mass, inertia);
    }
    // Written after setMassProps, which changes the static flag by itself: mass 0 would otherwise
    // leave a kinematic body marked static.
    body.setCollisionFlags(flags);
    body.setAngularFactor(b.freezeRotation ? 0.0f : 1.0f);
    body.updateInertiaTensor();
}

void WorldImpl::AddBodyToWorld(BodyRec &b) {
    // Kept awake, because static colliders sleep and Bullet drops pairs in which both sides do.
    b.body->forceActivationState(DISABLE_DEACTIVATION);
    world.addRigidBody(b.body.get(), kGroupMoving, kMaskMoving);
    b.inWorld = true;
}

void WorldImpl::RemoveBodyFromWorld(BodyRec &b) {
    world.removeRigidBody(b.body.get());
    b.inWorld = false;
}

// ---- joining and leaving --------------------------------------------------------------------

void WorldImpl::AddCollider(Collider &c) {
    if (c.rec_)
        return;
    c.rec_ = std::make_unique<ColliderRec>(c);
    Attach(*c.rec_);
}

void WorldImpl::RefreshCollider(Collider &c) {
    if (!c.rec_)
        return;
    ColliderRec &r = *c.rec_;
    // Detach comes before the shape is released, since the compound or object still points at it.
    // Pairs are kept, so a resize does not by itself send an exit and a new enter.
    Detach(r);
    r.shape.reset();
    Attach(r);
}

// Removes the collider's pairs from the list and hands them to the caller. The remaining pairs
// keep their order, which FindPair needs.
std::vector<PairState> WorldImpl::EndPairsOf(const Collider &c) {
    std::vector<PairState> ended;
    const std::uint64_t id = Id(c);
    std::erase_if(pairs, [&](PairState &p) {
        if (p.ka != id && p.kb != id)
            return false;
        ended.push_back(std::move(p));
        return true;
    });
    return ended;
}

void WorldImpl::RemoveCollider(Collider &c) {
    if (!c.rec_)
        return;
    // The pairs, the home and the record are gone before an exit goes out, so a callback sees the
    // collider out of the world and may add it again.
    std::vector<PairState> ended = EndPairsOf(c);
    Detach(*c.rec_);
    c.rec_.reset();
    // Exits exist for triggers alone, and one is owed only where the enter went out.
    for (auto &p : ended)
        if (p.trigger && p.reported)
            DeliverExit(p);
}

void WorldImpl::AddBody(Rigidbody &rb) {
    if (rb.rec_)
        return;
    auto rec = std::make_unique<BodyRec>(rb);
    BodyRec &b = *rec;
    b.compound = std::make_unique<btCompoundShape>();
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, b.compound.get());
    b.body = std::make_unique<btRigidBody>(info);
    b.body->setDamping(0, 0); // damping is applied the game way in SyncBody
    b.body->setFriction(0.6f);
    b.tag.body = &b;
    b.tag.compound = true;
    b.serial = nextSerial++;
    b.body->setUserPointer(&b.tag);
    b.body->setWorldTransform(BodyPose(rb));
    // Bullet derives a kinematic body's velocity from this earlier pose; left at the origin, it
    // would make the first step look like a huge jump.
    b.body->setInterpolationWorldTransform(b.body->getWorldTransform());
    b.lastPosition = rb.transform().position();
    b.lastRotation = rb.transform().rotation();
    ApplyBodyType(b);
    // Picks up the velocity that RemoveBody stored, so a rigidbody that leaves and returns keeps
    // moving.
    if (!b.kinematic) {
        b.body->setLinearVelocity(ToBt(rb.velocity_));
        b.body->setAngularVelocity(ToBt(rb.angularVelocity_));
    }
    // The record must be in place before the search below, because FindHost ignores rigidbodies
    // without one.
    rb.rec_ = std::move(rec);
    bodies.push_back(&b);
    AddBodyToWorld(b);

    // Colliders already in the world below this body now move with it.
    std::vector<Collider *> adopt;
    std::vector<GameObject *> stack{&rb.gameObject()};
    while (!stack.empty()) {
        GameObject *o = stack.back();
        stack.pop_back();
        // Asking FindHost leaves colliders alone that belong to a nearer rigidbody, such as a
        // child object with its own.
        for (auto *c : o->GetComponents<Collider>())
            if (c->rec_ && c->rec_->host != &b && FindHost(*c) == &b)
                adopt.push_back(c);
        for (auto *child : o->children())
            stack.push_back(child);
    }
    for (Collider *c : adopt) {
        Detach(*c->rec_);
        Attach(*c->rec_);
    }
}

void WorldImpl::RemoveBody(Rigidbody &rb) {
    if (!rb.rec_)
        return;
    BodyRec &b = *rb.rec_;
    // Refs, because the exits sent at the end may destroy colliders still on the list.
    std::vector<Ref<Collider>> hosted;
    for (ColliderRec *r : b.solids)
        hosted.emplace_back(r->owner);
    for (ColliderRec *r : b.triggers)
        hosted.emplace_back(r->owner);
    // Let go of everything without a report first; reports may run any game code.
    for (auto &ref : hosted) {
        ColliderRec &r = *ref->rec_;
        // Solids were part of the body's compound, so they need no removal of their own.
        if (r.kind == Kind::MovingTrigger)
            world.removeCollisionObject(&*r.object);
        r.object.reset();
        r.host = nullptr;
        r.kind = Kind::Detached;
    }
    b.solids.clear();
    b.triggers.clear();
    // Joints go while both of their bodies still exist.
    RemoveJointsOf(b);
    if (b.inWorld)
        RemoveBodyFromWorld(b);
    // Read before the record is freed; AddBody gives these velocities back.
    rb.velocity_ = ToGlm(b.body->getLinearVelocity());
    rb.angularVelocity_ = ToGlm(b.body->getAngularVelocity());
    std::erase(bodies, &b);
    // From here FindHost passes over this rigidbody, so the Attach calls below cannot choose it
    // again.
    rb.rec_.reset();

    // Colliders that stay find a new home (static, or a rigidbody further up); the rest leave.
    std::vector<Ref<Collider>> leaving;
    for (auto &ref : hosted) {
        Collider *c = ref.get();
        if (!c || !c->rec_)
            continue;
        if (c->isActiveAndEnabled() && !c->IsMarkedForDestroy())
            Attach(*c->rec_);
        else
            leaving.push_back(ref);
    }
    // Done last: these removals send exits, and by then the colliders that stay have their new
    // homes.
    for (auto &ref : leaving)
        if (Collider *c = ref.get())
            RemoveCollider(*c);
}

// ---- the step -------------------------------------------------------------------------------

void WorldImpl::FlushDirty() {
    std::vector<ColliderRec *> list;
    list.swap(dirty);
    for (ColliderRec *r : list) {
        r->dirty = false;
        if (r->kind != Kind::Static && r->kind != Kind::StaticTrigger)
            continue;
        Collider &c = *r->owner;
        const glm::vec3 scale = glm::abs(c.transform().lossyScale());
        // The scale is part of the shape, so a change in it cannot be handled by moving the
        // object.
        if (scale != r->scale) {
            // A new size needs a new shape, and Bullet a new proxy for it.
            RemoveProxy(*r->object);
            r->scale = scale;
            r->shape = c.MakeShape(scale);
            r->object->setCollisionShape(r->shape.get());
            r->object->setWorldTransform(ColliderPose(c));
            const bool trigger = r->kind == Kind::StaticTrigger;
            AddProxy(*r->object, trigger ? kGroupStaticTrigger : kGroupStatic,
                     trigger ? kMaskStaticTrigger : kMaskStatic);
        } else {
            // Same size: the proxy stays and gets new bounds. Bullet does not do this itself, as
            // statics are missing from its object list.
            r->object->setWorldTransform(ColliderPose(c));
            world.updateSingleAabb(&*r->object);
        }
    }
}

void WorldImpl::SyncBody(BodyRec &b, float dt) {
    Rigidbody &rb = *b.owner;
    btRigidBody &body = *b.body;
    if (rb.isKinematic != b.kinematic || rb.freezeRotation != b.freezeRotation) {
        // A change of kind starts from rest: both velocities are cleared here, while a change of
        // mass alone keeps them.
        RemoveBodyFromWorld(b);
        ApplyBodyType(b);
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
        AddBodyToWorld(b);
    } else if (!b.kinematic && std::max(rb.mass, 1e-4f) != b.mass) {
        ApplyBodyType(b);
    }
    const Transform &t = rb.transform();
    const glm::vec3 p = t.position();
    const glm::quat q = t.rotation();
    // An exact comparison is enough because WriteBack stores the pose as the transform returns it,
    // so an untouched transform compares equal.
    const bool moved = p != b.lastPosition || q != b.lastRotation;
    if (b.kinematic) {
        // Bullet derives the velocity from the last pose to this one.
        b.preStepVelocity = moved ? (p - b.lastPosition) / dt : glm::vec3(0.0f);
        if (moved)
            body.setWorldTransform(btTransform(ToBt(q), ToBt(p)));
        b.lastPosition = p;
        b.lastRotation = q;
        return;
    }
    if (moved) {
        // Game code put the body somewhere: a teleport that keeps its velocity.
        const btTransform pose(ToBt(q), ToBt(p));
        body.setWorldTransform(pose);
        body.setInterpolationWorldTransform(pose);
        world.updateSingleAabb(&body);
        b.lastPosition = p;
        b.lastRotation = q;
    }
    // Dividing keeps strong drag from reversing the motion: drag 2 at dt 0.02 gives 1 / 1.04,
    // about 0.96 of the speed, and larger values approach 0. Negative drag counts as none.
    const float linear = 1.0f / (1.0f + std::max(rb.drag, 0.0f) * dt);
    const float angular = 1.0f / (1.0f + std::max(rb.angularDrag, 0.0f) * dt);
    // A NaN drag gets through std::max and would spread into the velocity, so damping is skipped
    // for it.
    if (std::isfinite(linear))
        body.setLinearVelocity(body.getLinearVelocity() * linear);
    if (std::isfinite(angular))
        body.setAngularVelocity(body.getAngularVelocity() * angular);
    // Set on each step, so changes to useGravity or the world's gravity apply from the next one.
    body.setGravity(rb.useGravity ? ToBt(gravity) : btVector3(0, 0, 0));
    // Taken after damping and before the solver, which will already have changed the velocity by
    // the time contacts are reported.
    b.preStepVelocity = ToGlm(body.getLinearVelocity());
}

void WorldImpl::WriteBack(BodyRec &b) {
    // For kinematic bodies the transform is the source and Bullet follows.
    if (b.kinematic)
        return;
    const btTransform &pose = b.body->getWorldTransform();
    Transform &t = b.owner->transform();
    t.SetPosition(ToGlm(pose.getOrigin()));
    t.SetRotation(ToGlm(pose.getRotation()));
    // Read back instead of copied from Bullet: converting through the parent rounds, and SyncBody
    // would take the difference for a move by game code.
    b.lastPosition = t.position();
    b.lastRotation = t.rotation();
}

void WorldImpl::Step(float dt) {
    // Written as a negation so that NaN is turned away along with zero and negative steps.
    if (!(dt > 0.0f))
        return;
    ++steps;
    FlushDirty();
    for (BodyRec *b : bodies)
        SyncBody(*b, dt);
    // Bullet finds contacts before it moves bodies, so triggers have to be at their start-of-step
    // poses by now.
    for (BodyRec *b : bodies)
        for (ColliderRec *r : b->triggers)
            r->object->setWorldTransform(ColliderPose(*r->owner));

    // While this is above zero RemoveStepListener blanks a slot instead of erasing it, so indices
    // stay valid. The size is read on each pass, so a listener added by a callback is reached in
    // the same loop.
    ++listenerLoops;
    for (std::size_t i = 0; i < listeners.size(); ++i)
        if (auto *l = listeners[i])
            Engine::Guard("physics step listener", [&] { l->BeforePhysicsStep(dt); });
    --listenerLoops;

    // Zero substeps makes Bullet advance once by exactly dt, without saving up time of its own.
    world.stepSimulation(dt, 0, dt);
    for (BodyRec *b : bodies)
        WriteBack(*b);

    ++listenerLoops;
    for (std::size_t i = 0; i < listeners.size(); ++i)
        if (auto *l = listeners[i])
            Engine::Guard("physics step listener", [&] { l->AfterPhysicsStep(dt); });
    if (--listenerLoops == 0)
        std::erase(listeners, nullptr);

    // Touches hold plain record pointers, so they are collected after the listeners, which may
    // remove colliders. No game code runs again until DeliverEvents, which uses just their ids.
    CollectTouches();
    Report();
}

void WorldImpl::CollectTouches() {
    touches.clear();
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold *m = dispatcher.getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        // A manifold without points means that the bounds overlap but the shapes are apart.
        if (points == 0)
            continue;
        const ObjectTag *t0 = TagOf(m->getBody0());
        const ObjectTag *t1 = TagOf(m->getBody1());
        if (!t0 || !t1)
            continue;
        // Duplicates are searched for within this manifold's entries; those from different
        // manifolds are merged after sorting.
        const std::size_t first = touches.size();
        for (int j = 0; j < points; ++j) {
            const btManifoldPoint &pt = m->getContactPoint(j);
            ColliderRec *c0 = t0->ColliderFor(pt.m_index0);
            ColliderRec *c1 = t1->ColliderFor(pt.m_index1);
            if (!c0 || !c1 || c0 == c1)
                continue;
            // The smaller id goes first, so ids 7 and 3 give the key (3, 7) in whichever order
            // Bullet names them.
            const bool swap = Id(*c1->owner) < Id(*c0->owner);
            ColliderRec *a = swap ? c1 : c0;
            ColliderRec *b = swap ? c0 : c1;
            auto it =
                std::find_if(touches.begin() + static_cast<std::ptrdiff_t>(first), touches.end(),
                             [&](const Touch &t) { return t.a == a && t.b == b; });
            if (it == touches.end()) {
                Touch t;
                t.ka = Id(*a->owner);
                t.kb = Id(*b->owner);
                t.a = a;
                t.b = b;
                touches.push_back(t);
                it = touches.end() - 1;
            }
            // Bullet also keeps points with a small gap. One point at or below zero marks the
            // whole touch as overlapping.
            it->penetrating |= pt.getDistance() <= 0.0f;
        }
    }
    // Sorting puts equal keys side by side for merging and gives DiffPairs the order it needs.
    if (touches.size() > 1) {
        std::sort(touches.begin(), touches.end(),
                  [](const Touch &x, const Touch &y) { return KeyLess(x.ka, x.kb, y.ka, y.kb); });
        // One pair may come from several manifolds (one per compound child).
        std::size_t out = 0;
        // Compacts in place: `out` does not run ahead of `i`, so no unread entry is overwritten.
        // One overlapping part makes the merged touch overlapping.
        for (std::size_t i = 0; i < touches.size(); ++i) {
            if (out > 0 && touches[out - 1].ka == touches[i].ka &&
                touches[out - 1].kb == touches[i].kb)
                touches[out - 1].penetrating |= touches[i].penetrating;
            else
                touches[out++] = touches[i];
        }
        touches.resize(out);
    }
}

// Empty when the rigidbody is on the collider's own object, whose components DeliverSide reaches
// anyway.
Ref<GameObject> WorldImpl::HostObjectOf(const ColliderRec &r) const {
    if (r.host && &r.host->owner->gameObject() != &r.owner->gameObject())
        return Ref<GameObject>(&r.host->owner->gameObject());
    return {};
}

void WorldImpl::Report() {
    DiffPairs();
    if (events.empty())
        return;
    // Runs before delivery, because callbacks can remove the bodies and manifolds it reads.
    const EnterContacts contacts = GatherContacts();
    DeliverEvents(contacts);
}

void WorldImpl::DiffPairs() {
    // A pair starts when the shapes overlap and lasts while Bullet keeps a contact point for it
    // (a few centimetres of slack), so resting and grazing contacts do not flicker.
    nextPairs.clear();
    events.clear();
    std::size_t i = 0, j = 0;
    // Merges two lists sorted by key. With pairs (1,2), (3,4) and touches (3,4), (5,6), the first
    // ends, (3,4) carries on, and (5,6) starts if its shapes overlap.
    while (i < pairs.size() || j < touches.size()) {
        const bool takePair =
            j == touches.size() ||
            (i < pairs.size() && KeyLess(pairs[i].ka, pairs[i].kb, touches[j].ka, touches[j].kb));
        if (takePair) {
            PairState &p = pairs[i++];
            // Solid pairs end silently, and so do trigger pairs whose enter was not sent or whose
            // collider is gone.
            if (p.trigger && p.reported && p.a && p.b)
                events.push_back({false, 0, std::move(p)});
            continue;
        }
        const Touch &t = touches[j];
        if (i < pairs.size() && pairs[i].ka == t.ka && pairs[i].kb == t.kb) {
            // Moves over with its `reported` flag, so the enter is not sent again. Appending in
            // key order keeps the new list sorted.
            nextPairs.push_back(std::move(pairs[i++]));
            ++j;
            continue;
        }
        ++j;
        // Near but not overlapping: nothing is stored, so the pair is judged afresh on the next
        // step.
        if (!t.penetrating)
            continue;
        const bool trigger = t.a->owner->isTrigger() || t.b->owner->isTrigger();
        if (!trigger) {
            // The same rule as in Dispatcher: two solids count as colliding if one of them has a
            // rigidbody that is not kinematic.
            auto dynamic = [](const ColliderRec *r) { return r->host && !r->host->kinematic; };
            if (!dynamic(t.a) && !dynamic(t.b))
                continue;
        }
        PairState p;
        p.ka = t.ka;
        p.kb = t.kb;
        p.a = t.a->owner;
        p.b = t.b->owner;
        p.hostA = HostObjectOf(*t.a);
        p.hostB = HostObjectOf(*t.b);
        p.trigger = trigger;
        nextPairs.push_back(std::move(p));
        // `j` has already moved on, so this touch is at j - 1.
        events.push_back({true, j - 1, {}});
    }
    // The new list is in place before callbacks run, so they can find and end pairs in it.
    pairs.swap(nextPairs);
}

// Contacts and velocities of new collisions, gathered before any game code runs.
WorldImpl::EnterContacts WorldImpl::GatherContacts() const {
    EnterContacts out;
    // Indexed like `events`; entries for exits and triggers stay empty.
    out.points.resize(events.size());
    out.relative.assign(events.size(), glm::vec3(0.0f));
    for (std::size_t e = 0; e < events.size(); ++e) {
        if (!events[e].enter)
            continue;
        const Touch &t = touches[events[e].touch];
        if (t.a->owner->isTrigger() || t.b->owner->isTrigger())
            continue;
        auto velocity = [](const ColliderRec *r) {
            return r->host ? r->host->preStepVelocity : glm::vec3(0.0f);
        };
        // Seen from a: if a moves at (3, 0, 0) into a static b, this is (-3, 0, 0).
        // DeliverCollisionEnter flips it for b's side.
        out.relative[e] = velocity(t.b) - velocity(t.a);
        out.points[e] = ContactsOf(t);
    }
    return out;
}

// The contact points of one touching pair, normals pointing from `t.b` toward `t.a`.
std::vector<ContactPoint> WorldImpl::ContactsOf(const Touch &t) const {
    std::vector<ContactPoint> out;
    // Searches every manifold, because a pair can be spread over several and a Touch does not
    // record which.
    const int manifolds = dispatcher.getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        const btPersistentManifold *mf = dispatcher.getManifoldByIndexInternal(m);
        const ObjectTag *t0 = TagOf(mf->getBody0());
        const ObjectTag *t1 = TagOf(mf->getBody1());
        if (!t0 || !t1)
            continue;
        for (int k = 0; k < mf->getNumContacts(); ++k) {
            const btManifoldPoint &pt = mf->getContactPoint(k);
            ColliderRec *c0 = t0->ColliderFor(pt.m_index0);
            ColliderRec *c1 = t1->ColliderFor(pt.m_index1);
            if (!((c0 == t.a && c1 == t.b) || (c0 == t.b && c1 == t.a)))
                continue;
            // Bullet's normal points from body 1 toward body 0.
            const glm::vec3 n = ToGlm(pt.m_normalWorldOnB);
            ContactPoint cp;
            cp.point = (ToGlm(pt.getPositionWorldOnA()) + ToGlm(pt.getPositionWorldOnB())) * 0.5f;
            // `a` may be either of Bullet's two bodies; the normal is flipped when it is body 1.
            cp.normal = c0 == t.a ? n : -n;
            cp.separation = pt.getDistance();
            out.push_back(cp);
        }
    }
    return out;
}

// A binary search, so `pairs` must be sorted by key. The pointer holds until the list next
// changes.
PairState *WorldImpl::FindPair(std::uint64_t ka, std::uint64_t kb) {
    auto it =
        std::lower_bound(pairs.begin(), pairs.end(), std::make_pair(ka, kb),
                         [](const PairState &p, const std::pair<std::uint64_t, std::uint64_t> &k) {
                             return KeyLess(p.ka, p.kb, k.first, k.second);
                         });
    return it != pairs.end() && it->ka == ka && it->kb == kb ? &*it : nullptr;
}

void WorldImpl::DeliverEvents(const EnterContacts &contacts) {
    // Exits first, so an object that leaves one volume and enters the next hears them in order.
    for (auto &e : events)
        if (!e.enter)
            DeliverExit(e.pair);
    for (std::size_t e = 0; e < events.size(); ++e) {
        if (!events[e].enter)
            continue;
        // Looked up again for each enter: the callbacks before it may have ended pairs.
        const Touch &t = touches[events[e].touch];
        PairState *p = FindPair(t.ka, t.kb);
        // A missing pair was ended by an earlier callback, so neither side hears its enter.
        if (!p || p->reported)
            continue;
        // Set before the callbacks: if one of them removes a collider, RemoveCollider finds the
        // flag and sends the matching exit.
        p->reported = true;
        if (p->trigger)
            DeliverTriggerEnter(*p);
        else
            DeliverCollisionEnter(*p, contacts.points[e], contacts.relative[e]);
    }
}

void WorldImpl::DeliverTriggerEnter(const PairState &p) {
    // Copied because `p` points into `pairs`, which the first callback may change.
    const std::uint64_t ka = p.ka, kb = p.kb;
    const Ref<Collider> a = p.a, b = p.b;
    const Ref<GameObject> ha = p.hostA, hb = p.hostB;
    DeliverSide(a, ha, b, "OnTriggerEnter", [&](Component &c) { c.OnTriggerEnter(*b); });
    // The first side's callbacks may have ended the pair already.
    if (FindPair(ka, kb))
        DeliverSide(b, hb, a, "OnTriggerEnter", [&](Component &c) { c.OnTriggerEnter(*a); });
}

void WorldImpl::DeliverCollisionEnter(const PairState &p, const std::vector<ContactPoint> &points,
                                      const glm::vec3 &relative) {
    // Copies again, as callbacks may change `pairs`. DeliverSide checks that both colliders live
    // before it calls a component.
    const Ref<Collider> a = p.a, b = p.b;
    const Ref<GameObject> ha = p.hostA, hb = p.hostB;
    DeliverSide(a, ha, b, "OnCollisionEnter", [&](Component &c) {
        // Built anew for each component, so changes one makes to the report do not reach the next.
        Collision col(*a, *b);
        col.relativeVelocity = relative;
        col.contacts = points;
        c.OnCollisionEnter(col);
    });
    DeliverSide(b, hb, a, "OnCollisionEnter", [&](Component &c) {
        Collision col(*b, *a);
        // The second side sees the contact from its end, so velocity and normals change sign;
        // points and separations stay.
        col.relativeVelocity = -relative;
        col.contacts = points;
        for (auto &cp : col.contacts)
            cp.normal = -cp.normal;
        c.OnCollisionEnter(col);
    });
}

void WorldImpl::DeliverExit(const PairState &p) {
    // From BeforeSceneUnload until the next PreUpdate, exits caused by tearing down a scene are
    // not delivered.
    if (unloading)
        return;
    const Ref<Collider> a = p.a, b = p.b;
    DeliverSide(a, p.hostA, b, "OnTriggerExit", [&](Component &c) { c.OnTriggerExit(*b); });
    DeliverSide(b, p.hostB, a, "OnTriggerExit", [&](Component &c) { c.OnTriggerExit(*a); });
}

} // namespace detail

// ---- PhysicsWorld ---------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<detail::WorldImpl>()) {}
// Defined here, where WorldImpl is a complete type.
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld &PhysicsWorld::Get() {
    return Engine::Get().GetOrAddSystem<PhysicsWorld>();
}

// Returns nullptr when the engine or the system is absent instead of adding one, which suits
// teardown code.
PhysicsWorld *PhysicsWorld::Find() {
    Engine *e = Engine::TryGet();
    return e ? e->GetSystem<PhysicsWorld>() : nullptr;
}

void PhysicsWorld::FixedStep(float step) {
    impl_->Step(step);
}
void PhysicsWorld::BeforeSceneUnload() {
    impl_->unloading = true;
}
void PhysicsWorld::PreUpdate() {
    impl_->unloading = false;
}

glm::vec3 PhysicsWorld::gravity() const {
    return impl_->gravity;
}

void PhysicsWorld::SetGravity(const glm::vec3 &g) {
    // SyncBody gives this copy to the bodies on the next step; Bullet's own copy is kept equal to
    // it.
    impl_->gravity = g;
    impl_->world.setGravity(detail::ToBt(g));
}

bool PhysicsWorld::Raycast(const glm::vec3 &origin, const glm::vec3 &direction, float maxDistance,
                           RaycastHit *hit, bool hitTriggers) const {
    const float len = glm::length(direction);
    // The negated comparisons also reject NaN.
    if (!(len > 0.0f) || !(maxDistance > 0.0f))
        return false;
    // The direction need not have unit length: (0, 0, 2) with distance 10 ends 10 units along z.
    // The cap of 1e6 makes an infinite distance usable.
    const glm::vec3 to = origin + direction / len * std::min(maxDistance, 1e6f);
    detail::RayCallback cb(detail::ToBt(origin), detail::ToBt(to));
    cb.hitTriggers = hitTriggers;
    impl_->world.rayTest(cb.m_rayFromWorld, cb.m_rayToWorld, cb);
    if (!cb.hasHit())
        return false;
    if (hit) {
        const detail::ObjectTag *tag = detail::TagOf(cb.m_collisionObject);
        // This can come out as nullptr while the ray still counts as a hit, so callers should
        // check the collider.
        detail::ColliderRec *rec = tag ? tag->ColliderFor(cb.childIndex) : nullptr;
        hit->collider = rec ? rec->owner : nullptr;
        hit->point = detail::ToGlm(cb.m_hitPointWorld);
        hit->normal = detail::ToGlm(cb.m_hitNormalWorld.normalized());
        hit->distance = glm::length(hit->point - origin);
    }
    return true;
}

// Closest solid on the segment, leaving out `ignore`. The outputs are written on a hit and left
// alone otherwise; `fraction` runs from 0 at `from` to 1 at `to`.
const btCollisionObject *PhysicsWorld::SolidRay(const glm::vec3 &from, const glm::vec3 &to,
                                                const btCollisionObject *ignore, glm::vec3 &point,
                                                glm::vec3 &normal, float &fraction) const {
    detail::RayCallback cb(detail::ToBt(from), detail::ToBt(to));
    cb.ignore = ignore;
    detail::SolidRayWalk walk(cb.m_rayFromWorld, cb.m_rayToWorld, cb);
    // Walks the broadphase directly instead of calling the world's rayTest, so that SolidRayWalk
    // can answer for plain boxes itself.
    impl_->world.getBroadphase()->rayTest(cb.m_rayFromWorld, cb.m_rayToWorld, walk);
    if (!cb.hasHit())
        return nullptr;
    point = detail::ToGlm(cb.m_hitPointWorld);
    normal = detail::ToGlm(cb.m_hitNormalWorld.normalized());
    fraction = cb.m_closestHitFraction;
    return cb.m_collisionObject;
}

void PhysicsWorld::AddStepListener(PhysicsStepListener *listener) {
    // Null and repeated listeners are ignored, so a listener hears each phase once per step.
    if (listener && std::find(impl_->listeners.begin(), impl_->listeners.end(), listener) ==
                        impl_->listeners.end())
        impl_->listeners.push_back(listener);
}

void PhysicsWorld::RemoveStepListener(PhysicsStepListener *listener) {
    auto &list = impl_->listeners;
    auto it = std::find(list.begin(), list.end(), listener);
    if (it == list.end())
        return;
    if (impl_->listenerLoops > 0)
        *it = nullptr; // compacted once the loop is over
    else
        list.erase(it);
}

PhysicsWorld::JointId PhysicsWorld::AddJoint(std::unique_ptr<btTypedConstraint> joint, Rigidbody &a,
                                             Rigidbody &b, bool collideConnected) {
    // On failure the result is 0 and the constraint is destroyed with the argument. Both
    // rigidbodies need a record, since the joint refers to them.
    if (!joint || !a.rec_ || !b.rec_ || &a == &b)
        return 0;
    detail::JointRec j;
    // Shares its counter with body serials. Counting starts at 1, which leaves 0 free to mean no
    // joint.
    j.id = impl_->nextSerial++;
    j.a = a.rec_.get();
    j.b = b.rec_.get();
    // Bullet's flag asks whether to disable collisions between the two bodies, hence the negation.
    impl_->world.addConstraint(joint.get(), !collideConnected);
    j.constraint = std::move(joint);
    impl_->joints.push_back(std::move(j));
    return impl_->joints.back().id;
}

bool PhysicsWorld::HasJoint(JointId id) const {
    // Joints also vanish when either rigidbody leaves the world, so a stored id can go stale
    // without RemoveJoint; this tells.
    return id != 0 && std::any_of(impl_->joints.begin(), impl_->joints.end(),
                                  [&](const detail::JointRec &j) { return j.id == id; });
}

void PhysicsWorld::RemoveJoint(JointId id) {
    std::erase_if(impl_->joints, [&](detail::JointRec &j) {
        if (j.id != id)
            return false;
        // Bullet holds a plain pointer to the constraint, so it must let go before erasing the
        // record frees it. An unknown id matches nothing.
        impl_->world.removeConstraint(j.constraint.get());
        return true;
    });
}

std::size_t PhysicsWorld::staticColliderCount() const {
    return impl_->statics.size();
}
std::size_t PhysicsWorld::bodyCount() const {
    return impl_->bodies.size();
}
std::size_t PhysicsWorld::touchingPairCount() const {
    // Includes trigger pairs, and pairs that have drifted slightly apart but still have a contact
    // point.
    return impl_->pairs.size();
}
long long PhysicsWorld::stepCount() const {
    // Calls that Step turned away for a dt that is not positive are not counted.
    return impl_->steps;
}
btDiscreteDynamicsWorld &PhysicsWorld::bulletWorld() {
    // Objects added directly must leave their user pointer null or point it at an ObjectTag, since
    // TagOf casts whatever it finds there.
    return impl_->world;
}

} // namespace fw
