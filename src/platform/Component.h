#pragma once

#include "platform/Handle.h"

#include <string>

class SceneObject;
class Transform;
class Collider;
class World;

// Behaviour attached to one scene object. Hooks run on the main thread:
// Awake when the object is created (or first activated), Start before the first tick
// (the frame after creation), Tick every frame while active and enabled, LateTick after
// navigation agents have moved, OnDestroy when the destruction takes effect.
class Component : public Trackable {
public:
    ~Component() override = default;

    virtual void Awake() {}
    virtual void Start() {}
    virtual void Tick(float /*dt*/) {}
    virtual void LateTick(float /*dt*/) {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    // Called when Enabled or the object's active state changes the component's activity.
    virtual void OnEnable() {}
    virtual void OnDisable() {}

    SceneObject& Object() const { return *_object; }
    Transform& GetTransform() const;
    World& GetWorld() const;

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    // Enabled and its object active in the hierarchy.
    bool IsActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = true) const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;

    // Registered element name of the component type ("DrawPath").
    const std::string& TypeName() const { return _typeName; }

private:
    friend class SceneObject;
    friend class World;
    SceneObject* _object = nullptr;
    std::string _typeName;
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _destroyed = false;
    std::uint64_t _createdFrame = 0;
};
