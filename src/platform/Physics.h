#pragma once

#include "platform/Collider.h"
#include "platform/Ref.h"

#include <limits>
#include <map>
#include <utility>
#include <vector>

class World;

struct RaycastHit {
    Collider* HitCollider = nullptr;
    SceneObject* Object = nullptr;
    glm::vec3 Point{0.0f};
    float Distance = 0.0f;
};

// Ray casts and trigger contacts over the active, enabled colliders of the world.
class Physics {
public:
    explicit Physics(World& world) : _world(world) {}

    // Nearest hit of the colliders whose object layer is in the mask (bit 1 << layer);
    // triggers are passed over. A ray or distance that is not a finite number (maxDistance may be
    // infinite), or a ray of no direction, hits nothing.
    std::optional<RaycastHit> Raycast(const Ray& ray, unsigned layerMask = ~0u,
                                      float maxDistance = std::numeric_limits<float>::infinity()) const;
    // Every collider the ray crosses (the same tests as Raycast), nearest first.
    std::vector<RaycastHit> RaycastAll(const Ray& ray, unsigned layerMask = ~0u,
                                       float maxDistance = std::numeric_limits<float>::infinity()) const;
    // Finds the contacts that began and ended since the last call and tells both sides:
    // OnTriggerEnter / OnTriggerExit on every component of each collider's object.
    // A collider that is switched off or hidden ends its contacts.
    void UpdateContacts();
    // Pairs currently in contact (for tests and diagnostics).
    std::size_t ContactCount() const { return _contacts.size(); }

private:
    // Every collider of the world, hidden ones included, kept until the tree changes.
    const std::vector<Collider*>& AllColliders() const;
    struct Contact {
        Ref<Collider> A;
        Ref<Collider> B;
        // Places of A and B in the world's collider list when the contact was last found: contacts
        // that begin or end in the same pass are told in this order, the scene's, never in the
        // order of handle numbers, which depend on what the program made and destroyed before.
        std::size_t OrderA = 0;
        std::size_t OrderB = 0;
    };
    // The pair's handles (slot and generation), the smaller first: a contact of a collider that is
    // gone is never taken for one of a new collider in its slot.
    using Key = std::pair<std::uint64_t, std::uint64_t>;
    static Key KeyOf(const Collider& a, const Collider& b);
    World& _world;
    std::map<Key, Contact> _contacts;
    mutable std::vector<Collider*> _colliders;
    mutable std::uint64_t _collidersVersion = ~0ull;
};
