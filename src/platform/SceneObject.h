#pragma once

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Transform.h"

#include <memory>
#include <string>
#include <vector>

// A node of the scene tree: name, tag, layer, active flag, transform, ordered children and
// ordered components. Parents own their children and components; everything else holds
// weak references. Scene order is depth-first, pre-order.
class SceneObject : public Trackable {
public:
    explicit SceneObject(std::string name, World& world);
    ~SceneObject() override;

    std::string Name;
    std::string Tag;
    int Layer = 0;  // 0..31; ray casts and contacts filter by the bit 1 << Layer

    World& GetWorld() const { return _world; }
    Transform& GetTransform() { return _transform; }
    const Transform& GetTransform() const { return _transform; }
    SceneObject* Parent() const { return _parent; }
    const std::vector<std::unique_ptr<SceneObject>>& Children() const { return _children; }
    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

    bool ActiveSelf() const { return _active; }
    // Active, as are all its parents (kept up to date as objects are shown, hidden and moved).
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    // Shows or hides the object and everything below it.
    void SetActive(bool active);
    // Marked for destruction at the end of the frame; still answers queries until then.
    bool IsDestroying() const { return _destroying; }

    SceneObject* CreateChild(const std::string& name);
    // Moves this object under another parent (nullptr: to the scene root), keeping its world placement
    // when keepWorld is set.
    void SetParent(SceneObject* parent, bool keepWorld = true);
    // Position among the parent's children (or among the roots).
    int SiblingIndex() const;

    // Adds without waking: the content loader sets fields first and wakes the whole tree after.
    Component* AddComponent(std::unique_ptr<Component> component, const std::string& typeName);
    template <class T>
    T* AddComponent();

    template <class T>
    T* GetComponent() const;
    // This object, then its parents.
    template <class T>
    T* GetComponentInParent(bool includeInactive = true) const;
    // This object, then everything below it in scene order.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // A descendant (or this object) by name, first in scene order; nullptr when none.
    SceneObject* FindChild(const std::string& name, bool includeInactive = true) const;

    // Visits this object and every descendant in scene order.
    template <class F>
    void Visit(F&& visit, bool includeInactive = true);

private:
    friend class World;
    void PropagateActivity(bool wasActive);
    // Brings ActiveInHierarchy of this object and everything below it up to date with the parents.
    void RefreshActiveInHierarchy();
    void AwakeAdded(Component& component);
    std::unique_ptr<SceneObject> DetachChild(SceneObject* child);

    World& _world;
    Transform _transform;
    SceneObject* _parent = nullptr;
    std::vector<std::unique_ptr<SceneObject>> _children;
    std::vector<std::unique_ptr<Component>> _components;
    bool _active = true;
    bool _activeInHierarchy = true;
    bool _destroying = false;
};

template <class T>
T* SceneObject::AddComponent() {
    T* added = static_cast<T*>(AddComponent(std::make_unique<T>(), T::TYPE_NAME));
    AwakeAdded(*added);
    return added;
}

template <class T>
T* SceneObject::GetComponent() const {
    for (const auto& component : _components) {
        if (component->_destroyed) continue;
        if (auto* found = dynamic_cast<T*>(component.get())) return found;
    }
    return nullptr;
}

template <class T>
T* SceneObject::GetComponentInParent(bool includeInactive) const {
    for (const SceneObject* object = this; object; object = object->_parent) {
        if (!includeInactive && !object->ActiveInHierarchy()) continue;
        if (T* found = object->GetComponent<T>()) return found;
    }
    return nullptr;
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !ActiveInHierarchy()) return nullptr;
    if (T* found = GetComponent<T>()) return found;
    for (const auto& child : _children) {
        if (!includeInactive && !child->_active) continue;
        if (T* found = child->GetComponentInChildren<T>(includeInactive)) return found;
    }
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> found;
    const_cast<SceneObject*>(this)->Visit(
        [&](SceneObject& object) {
            for (const auto& component : object._components) {
                if (component->_destroyed) continue;
                if (auto* typed = dynamic_cast<T*>(component.get())) found.push_back(typed);
            }
        },
        includeInactive);
    if (!includeInactive && !ActiveInHierarchy()) found.clear();
    return found;
}

template <class F>
void SceneObject::Visit(F&& visit, bool includeInactive) {
    if (!includeInactive && !_active) return;
    visit(*this);
    // Children added during the visit are left for the next pass.
    const std::size_t count = _children.size();
    for (std::size_t i = 0; i < count && i < _children.size(); ++i) _children[i]->Visit(visit, includeInactive);
}

template <class T>
T* Component::GetComponent() const {
    return _object->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return _object->GetComponentInParent<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return _object->GetComponentInChildren<T>(includeInactive);
}
