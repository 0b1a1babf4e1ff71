#pragma once
// Bookkeeping shared by the physics sources. Not for game code.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "Collider.h"
#include "Collision.h"
#include "PhysicsWorld.h"
#include "Rigidbody.h"
#include "platform/engine/Transform.h"

namespace fw::detail {

// Collision groups. Static volumes meet only moving things, so a field of trigger volumes keeps
// no pairs with the ground or with each other.
enum : int {
    kGroupStatic = 1 << 6,
    kGroupMoving = 1 << 7,
    kGroupStaticTrigger = 1 << 8,
    kGroupMovingTrigger = 1 << 9,
    kMaskStatic = kGroupMoving | kGroupMovingTrigger,
    kMaskStaticTrigger = kGroupMoving | kGroupMovingTrigger,
    kMaskMoving = kGroupStatic | kGroupMoving | kGroupStaticTrigger | kGroupMovingTrigger,
    kMaskMovingTrigger = kMaskMoving,
};

enum class Kind {
    Detached,      // between leaving one home and finding the next
    Solid,         // a child of its rigidbody's compound shape
    MovingTrigger, // its own object, carried along with its rigidbody each step
    Static,        // broadphase only: never in Bullet's object list, so never looped over
    StaticTrigger,
};

struct BodyRec;
struct ColliderRec;

// User pointer of every Bullet object made here.
struct ObjectTag {
    ColliderRec *collider = nullptr; // single-collider objects
    BodyRec *body = nullptr;         // the rigidbody the object belongs to or rides with
    bool compound = false;           // the rigidbody's own body: child index picks the collider
    ColliderRec *ColliderFor(int childIndex) const;
};

struct ColliderRec {
    explicit ColliderRec(Collider &c) : owner(&c) {}
    Collider *owner;
    Kind kind = Kind::Detached;
    std::unique_ptr<btCollisionShape> shape;
    std::optional<btCollisionObject> object; // moving triggers and statics, held in place
    ObjectTag tag;
    BodyRec *host = nullptr;
    btTransform local = btTransform::getIdentity(); // solids: pose in the host body's space
    glm::vec3 scale{1.0f};                          // lossy scale the shape was built for
    bool dirty = false;                             // statics: the transform moved
    std::size_t staticSlot = 0;                     // statics: index in WorldImpl::statics
};

struct BodyRec {
    explicit BodyRec(Rigidbody &r) : owner(&r) {}
    Rigidbody *owner;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    ObjectTag tag;
    std::vector<ColliderRec *> solids; // compound child i is solids[i]
    std::vector<ColliderRec *> triggers;
    bool inWorld = false;
    bool kinematic = false;
    bool freezeRotation = false;
    float mass = 1.0f;
    glm::vec3 lastPosition{0.0f}; // the pose last read from or written to the transform
    glm::quat lastRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 preStepVelocity{0.0f};
    std::uint64_t serial = 0;
};

struct JointRec {
    std::uint64_t id = 0;
    std::unique_ptr<btTypedConstraint> constraint;
    BodyRec *a = nullptr;
    BodyRec *b = nullptr;
};

inline btVector3 ToBt(const glm::vec3 &v) {
    return {v.x, v.y, v.z};
}
inline glm::vec3 ToGlm(const btVector3 &v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(const glm::quat &q) {
    return {q.x, q.y, q.z, q.w};
}
inline glm::quat ToGlm(const btQuaternion &q) {
    return {q.w(), q.x(), q.y(), q.z()};
}

inline const ObjectTag *TagOf(const btCollisionObject *o) {
    return o ? static_cast<const ObjectTag *>(o->getUserPointer()) : nullptr;
}

// Parts of one rigidbody never meet; two solids meet only when one of them is dynamic.
class Dispatcher final : public btCollisionDispatcher {
public:
    using btCollisionDispatcher::btCollisionDispatcher;
    bool needsCollision(const btCollisionObject *a, const btCollisionObject *b) override;
};

struct PairState {
    std::uint64_t ka = 0, kb = 0; // instance ids, ka < kb
    Ref<Collider> a, b;
    Ref<GameObject> hostA, hostB; // rigidbody objects that also hear, when not the collider's own
    bool trigger = false;
    bool reported = false; // the enter went out, so the exit must too
};

struct Touch {
    std::uint64_t ka = 0, kb = 0;
    ColliderRec *a = nullptr;
    ColliderRec *b = nullptr;
    bool penetrating = false;
};

struct WorldImpl final : Transform::Listener {
    WorldImpl();
    ~WorldImpl();

    void AddCollider(Collider &c);
    void RemoveCollider(Collider &c);
    void RefreshCollider(Collider &c); // shape settings changed
    void AddBody(Rigidbody &rb);
    void RemoveBody(Rigidbody &rb);
    void Step(float dt);
    void RemoveJointsOf(const BodyRec &b);

    // Homes.
    BodyRec *FindHost(Collider &c) const;
    void Attach(ColliderRec &r);
    void Detach(ColliderRec &r);
    void RebuildCompound(BodyRec &b);
    void ApplyBodyType(BodyRec &b);
    void AddBodyToWorld(BodyRec &b);
    void RemoveBodyFromWorld(BodyRec &b);
    void AddProxy(btCollisionObject &o, int group, int mask);
    void RemoveProxy(btCollisionObject &o);
    void Watch(ColliderRec &r);
    void Unwatch(ColliderRec &r);
    void OnTransformChanged(Transform &t) override;
    btTransform ColliderPose(const Collider &c) const;
    btTransform BodyPose(const Rigidbody &rb) const;

    // Step parts.
    void FlushDirty();
    void SyncBody(BodyRec &b, float dt);
    void WriteBack(BodyRec &b);
    void CollectTouches();
    // Report: the pairs that start and end this step, then their callbacks.
    struct EnterContacts {
        std::vector<std::vector<ContactPoint>> points; // per event; collisions only
        std::vector<glm::vec3> relative;
    };
    void Report();
    void DiffPairs();
    EnterContacts GatherContacts() const;
    std::vector<ContactPoint> ContactsOf(const Touch &t) const;
    PairState *FindPair(std::uint64_t ka, std::uint64_t kb);
    void DeliverEvents(const EnterContacts &contacts);
    void DeliverTriggerEnter(const PairState &p);
    void DeliverCollisionEnter(const PairState &p, const std::vector<ContactPoint> &points,
                               const glm::vec3 &relative);
    std::vector<PairState> EndPairsOf(const Collider &c);
    void DeliverExit(const PairState &p);
    Ref<GameObject> HostObjectOf(const ColliderRec &r) const;

    btDefaultCollisionConfiguration config;
    Dispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};

    std::vector<BodyRec *> bodies;
    // Statics in the broadphase, in no order. Their transforms name the world as listener; the
    // colliders on a moved transform are found through its object, so no map per volume.
    std::vector<ColliderRec *> statics;
    std::vector<ColliderRec *> dirty;
    std::vector<PhysicsStepListener *> listeners;
    int listenerLoops = 0;

    std::vector<PairState> pairs; // sorted by (ka, kb)
    std::vector<Touch> touches;
    std::vector<PairState> nextPairs;
    struct Event {
        bool enter;
        std::size_t touch; // enters: index into touches
        PairState pair;    // exits
    };
    std::vector<Event> events;
    std::vector<JointRec> joints;
    std::uint64_t nextSerial = 1;
    long long steps = 0;
    bool unloading = false; // from a scene unload to the next frame's input phase
};

} // namespace fw::detail
