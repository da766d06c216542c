/*
 * Answers ray casts and tracks trigger overlaps over one list of the world's colliders, fetched
 * again only when the tree version changes. Ray casts test every collider in that list. The
 * contact pass instead sorts bounds along x, builds the full set of current contacts, and compares
 * it with the set kept from the pass before; the differences become exit and enter calls. Handlers
 * may destroy objects, so contacts and call targets are held as Refs and resolved again before
 * use.
 */
#include "platform/Physics.h"

#include "platform/SceneObject.h"
#include "platform/World.h"

#include <algorithm>
#include <cmath>

const std::vector<Collider*>& Physics::AllColliders() const {
    // The stored version starts at the largest 64-bit value, so the first call fills the list.
    // Hidden colliders are in it too, which is why callers test IsActiveAndEnabled themselves.
    if (_collidersVersion != _world.TreeVersion()) {
        _colliders = _world.FindAll<Collider>(true);
        _collidersVersion = _world.TreeVersion();
    }
    return _colliders;
}

namespace {
bool UsableRay(const Ray& ray, float maxDistance) {
    auto finite = [](const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); };
    // Only NaN is refused for maxDistance, because infinity is the default and means no limit.
    return finite(ray.Origin) && finite(ray.Direction) && ray.Direction != glm::vec3(0.0f) && !std::isnan(maxDistance);
}

// A ray meets the collider: a solid one, switched on, on a layer of the mask.
bool Casts(Collider& collider, unsigned layerMask) {
    // Layer 3 tests bit 8 of the mask. The layer must lie in 0..31 for the shift to be defined.
    return !collider.IsTrigger && collider.IsActiveAndEnabled() && (layerMask & (1u << collider.Object().Layer));
}
}  // namespace

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, unsigned layerMask, float maxDistance) const {
    std::vector<RaycastHit> hits;
    if (!UsableRay(ray, maxDistance)) return hits;
    for (Collider* collider : AllColliders()) {
        if (!Casts(*collider, layerMask)) continue;
        if (auto distance = collider->Raycast(ray, maxDistance))
            hits.push_back({collider, &collider->Object(), ray.Origin + ray.Direction * *distance, *distance});
    }
    // Stable, so hits at equal distance keep the world's collider order.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.Distance < b.Distance; });
    return hits;
}

std::optional<RaycastHit> Physics::Raycast(const Ray& ray, unsigned layerMask, float maxDistance) const {
    std::optional<RaycastHit> best;
    if (!UsableRay(ray, maxDistance)) return best;
    for (Collider* collider : AllColliders()) {
        if (!Casts(*collider, layerMask)) continue;
        // The best distance so far becomes the limit for the next collider, so farther shapes can
        // be rejected early.
        auto distance = collider->Raycast(ray, best ? best->Distance : maxDistance);
        if (!distance) continue;
        // On a tie the collider earlier in the world's list stays, matching the first entry of
        // RaycastAll.
        if (best && *distance >= best->Distance) continue;
        best = RaycastHit{collider, &collider->Object(), ray.Origin + ray.Direction * *distance, *distance};
    }
    return best;
}

Physics::Key Physics::KeyOf(const Collider& a, const Collider& b) {
    auto number = [](const Collider& collider) {
        const Handle handle = collider.GetHandle();
        // Slot in the high half, generation in the low half: slot 2, generation 5 gives 2 * 2^32 +
        // 5. Ordering the two numbers makes (a, b) and (b, a) the same key.
        return (std::uint64_t{handle.Slot} << 32) | handle.Generation;
    };
    std::uint64_t first = number(a), second = number(b);
    if (first > second) std::swap(first, second);
    return {first, second};
}

void Physics::UpdateContacts() {
    // Each collider's world bounds are taken once per pass; a sweep along x compares only the
    // colliders whose x ranges overlap, so a long planned path of markers stays cheap.
    struct Entry {
        Collider* Shape;
        Bounds Box;
        std::size_t Order;  // place in the world's collider list
    };
    std::vector<Entry> entries;
    // Order is taken before the sort below, so it still records list order among the active
    // colliders.
    for (Collider* collider : AllColliders())
        if (collider->IsActiveAndEnabled()) entries.push_back({collider, collider->WorldBounds(), entries.size()});
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.Box.Min.x < b.Box.Min.x; });

    std::map<Key, Contact> now;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // Entries are sorted by Min.x, so the first one starting past this box's Max.x ends the
        // inner loop. With a box over x 0..2, one starting at 1 is compared, and one starting at 3
        // stops the search.
        for (std::size_t j = i + 1; j < entries.size() && entries[j].Box.Min.x <= entries[i].Box.Max.x; ++j) {
            const Entry* first = &entries[i];
            const Entry* second = &entries[j];
            if (!first->Shape->IsTrigger && !second->Shape->IsTrigger) continue;
            // Colliders of one object never touch each other as contacts.
            if (&first->Shape->Object() == &second->Shape->Object()) continue;
            // The cheap box test comes before the exact shape test.
            if (!first->Box.Intersects(second->Box)) continue;
            // The trigger leads the contact; of two triggers, the one first in the world's list.
            if (!first->Shape->IsTrigger || (second->Shape->IsTrigger && second->Order < first->Order))
                std::swap(first, second);
            if (!first->Shape->Overlaps(*second->Shape)) continue;
            now[KeyOf(*first->Shape, *second->Shape)] =
                Contact{first->Shape, second->Shape, first->Order, second->Order};
        }
    }

    auto notify = [](Collider& side, Collider& other, bool enter) {
        // The targets are copied first, since a handler may add or remove components while the
        // loop runs.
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

    // The contacts found in only one of two maps, in the world's collider order.
    auto onlyIn = [](const std::map<Key, Contact>& in, const std::map<Key, Contact>& notIn) {
        std::vector<Contact> found;
        for (const auto& [key, contact] : in)
            if (!notIn.count(key)) found.push_back(contact);
        std::sort(found.begin(), found.end(), [](const Contact& x, const Contact& y) {
            return x.OrderA != y.OrderA ? x.OrderA < y.OrderA : x.OrderB < y.OrderB;
        });
        return found;
    };
    auto previous = std::move(_contacts);
    // Stored before any handler runs, so ContactCount called from a handler already gives the new
    // state.
    _contacts = now;
    // Exits are told before enters. A contact with a destroyed side is dropped without a call.
    for (const Contact& contact : onlyIn(previous, now)) {
        Collider* a = contact.A.Get();
        Collider* b = contact.B.Get();
        if (a && b) {
            notify(*a, *b, false);
            // The first side's handlers may have destroyed either collider, so both are resolved
            // again before the second side is told.
            if (contact.B.Get() && contact.A.Get()) notify(*b, *a, false);
        }
    }
    for (const Contact& contact : onlyIn(now, previous)) {
        Collider* a = contact.A.Get();
        Collider* b = contact.B.Get();
        if (!a || !b) continue;
        notify(*a, *b, true);
        if (contact.B.Get() && contact.A.Get()) notify(*b, *a, true);
    }
}
