#include "platform/Physics.h"

#include "platform/SceneObject.h"
#include "platform/World.h"

#include <algorithm>

const std::vector<Collider*>& Physics::AllColliders() const {
    if (_collidersVersion != _world.TreeVersion()) {
        _colliders = _world.FindAll<Collider>(true);
        _collidersVersion = _world.TreeVersion();
    }
    return _colliders;
}

std::optional<RaycastHit> Physics::Raycast(const Ray& ray, unsigned layerMask, float maxDistance) const {
    std::optional<RaycastHit> best;
    for (Collider* collider : AllColliders()) {
        if (collider->IsTrigger || !collider->IsActiveAndEnabled()) continue;
        if (!(layerMask & (1u << collider->Object().Layer))) continue;
        auto distance = collider->Raycast(ray, best ? best->Distance : maxDistance);
        if (!distance) continue;
        if (best && *distance >= best->Distance) continue;
        best = RaycastHit{collider, &collider->Object(), ray.Origin + ray.Direction * *distance, *distance};
    }
    return best;
}

std::uint64_t Physics::Key(const Collider& a, const Collider& b) {
    std::uint64_t first = a.GetHandle().Slot, second = b.GetHandle().Slot;
    if (first > second) std::swap(first, second);
    return (first << 32) | second;
}

void Physics::UpdateContacts() {
    std::vector<Collider*> colliders;
    for (Collider* collider : AllColliders())
        if (collider->IsActiveAndEnabled()) colliders.push_back(collider);

    std::vector<Collider*> triggers;
    for (Collider* collider : colliders)
        if (collider->IsTrigger) triggers.push_back(collider);

    std::map<std::uint64_t, Contact> now;
    for (Collider* trigger : triggers) {
        Bounds triggerBounds = trigger->WorldBounds();
        for (Collider* other : colliders) {
            if (other == trigger || &other->Object() == &trigger->Object()) continue;
            // A pair of triggers is seen twice; keep it once.
            if (other->IsTrigger && now.count(Key(*trigger, *other))) continue;
            if (!triggerBounds.Intersects(other->WorldBounds())) continue;
            if (!trigger->Overlaps(*other)) continue;
            now[Key(*trigger, *other)] = Contact{trigger, other};
        }
    }

    auto notify = [](Collider& side, Collider& other, bool enter) {
        std::vector<Ref<Component>> targets;
        for (const auto& component : side.Object().Components()) targets.emplace_back(component.get());
        for (auto& target : targets) {
            Component* component = target.Get();
            if (!component || !component->IsActiveAndEnabled()) continue;
            if (enter)
                component->OnTriggerEnter(other);
            else
                component->OnTriggerExit(other);
        }
    };

    auto previous = std::move(_contacts);
    _contacts = now;
    for (auto& [key, contact] : previous) {
        if (now.count(key)) continue;
        Collider* a = contact.A.Get();
        Collider* b = contact.B.Get();
        if (a && b) {
            notify(*a, *b, false);
            if (contact.B.Get() && contact.A.Get()) notify(*b, *a, false);
        }
    }
    for (auto& [key, contact] : now) {
        if (previous.count(key)) continue;
        Collider* a = contact.A.Get();
        Collider* b = contact.B.Get();
        if (!a || !b) continue;
        notify(*a, *b, true);
        if (contact.B.Get() && contact.A.Get()) notify(*b, *a, true);
    }
}
