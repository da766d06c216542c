/*
 * Keeps the scene tree: who owns whom, which objects are active, and when components are woken.
 * Each object caches whether it and all its parents are active; SetActive and SetParent make their
 * change first and then call RefreshActiveInHierarchy to renew that cache. SetParent and
 * AddComponent also report to the world through TreeChanged. The non-template AddComponent only
 * attaches a component; AwakeAdded wakes it if the object is active.
 */
#include "platform/SceneObject.h"

#include "platform/World.h"

#include <algorithm>

SceneObject::SceneObject(std::string name, World& world) : Name(std::move(name)), _world(world), _transform(*this) {}

// Destroys the children while this object's components still exist. Left to the compiler, members
// go in reverse order of declaration, which would destroy the components first.
SceneObject::~SceneObject() {
    _children.clear();
    _components.clear();
}

void SceneObject::RefreshActiveInHierarchy() {
    const bool active = _active && (!_parent || _parent->_activeInHierarchy);
    if (active == _activeInHierarchy) return;  // everything below already agrees
    _activeInHierarchy = active;
    for (const auto& child : _children) child->RefreshActiveInHierarchy();
}

void SceneObject::SetActive(bool active) {
    if (_active == active) return;
    // Taken before the flag changes. Under a hidden parent the value is false before and after, so
    // PropagateActivity returns without calling any component.
    bool wasActive = ActiveInHierarchy();
    _active = active;
    RefreshActiveInHierarchy();
    PropagateActivity(wasActive);
}

void SceneObject::PropagateActivity(bool wasActive) {
    bool isActive = ActiveInHierarchy();
    if (wasActive == isActive) return;
    // Every component below sees the change, in scene order; hidden children stay hidden.
    Visit(
        [&](SceneObject& object) {
            if (&object != this && !object._active) return;
            // Indexed, with the size read each time, because Awake or OnEnable may add a component
            // to this object and so move the vector's storage.
            for (std::size_t i = 0; i < object._components.size(); ++i) {
                Component* component = object._components[i].get();
                if (component->_destroyed || !component->_enabled) continue;
                if (isActive) {
                    if (!component->_awoken) {
                        // Set before the call, so Awake is not entered a second time if it changes
                        // this object's activity itself.
                        component->_awoken = true;
                        component->Awake();
                    }
                    component->OnEnable();
                } else {
                    component->OnDisable();
                }
            }
        },
        false);
    if (!isActive) {
        // Visit with includeInactive=false skips this object now that it is inactive; notify it too.
        for (const auto& component : _components)
            if (!component->_destroyed && component->_enabled) component->OnDisable();
    }
}

SceneObject* SceneObject::CreateChild(const std::string& name) { return _world.CreateObject(name, this); }

int SceneObject::SiblingIndex() const {
    std::vector<SceneObject*> siblings;
    if (_parent) {
        for (const auto& child : _parent->_children) siblings.push_back(child.get());
    } else {
        siblings = _world.Roots();
    }
    auto it = std::find(siblings.begin(), siblings.end(), this);
    return it == siblings.end() ? -1 : static_cast<int>(it - siblings.begin());
}

// Passes ownership to the caller, who must store the result or the whole subtree is destroyed.
// Gives nullptr when the argument is not a direct child.
std::unique_ptr<SceneObject> SceneObject::DetachChild(SceneObject* child) {
    for (auto it = _children.begin(); it != _children.end(); ++it) {
        if (it->get() == child) {
            std::unique_ptr<SceneObject> owned = std::move(*it);
            _children.erase(it);
            owned->_parent = nullptr;
            return owned;
        }
    }
    return nullptr;
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorld) {
    if (parent == _parent) return;
    for (SceneObject* up = parent; up; up = up->_parent)
        if (up == this) return;  // an object cannot go below itself
    // Read before the object leaves its old parent, since its world placement depends on the
    // parents above it.
    glm::vec3 position = _transform.Position();
    glm::quat rotation = _transform.Rotation();
    std::unique_ptr<SceneObject> owned;
    if (_parent) {
        owned = _parent->DetachChild(this);
    } else {
        for (auto* list : {&_world._roots, &_world._persistentRoots}) {
            for (auto it = list->begin(); it != list->end(); ++it) {
                if (it->get() == this) {
                    owned = std::move(*it);
                    list->erase(it);
                    break;
                }
            }
            if (owned) break;
        }
    }
    // The object was in no list, and nothing has been changed yet, so the tree stays as it was.
    if (!owned) return;
    _world.TreeChanged();
    if (parent) {
        // Here owned is this object; the link must be set before the move empties the pointer.
        owned->_parent = parent;
        parent->_children.push_back(std::move(owned));
    } else {
        _world._roots.push_back(std::move(owned));
    }
    RefreshActiveInHierarchy();
    if (keepWorld) {
        _transform.SetPosition(position);
        _transform.SetRotation(rotation);
    }
}

Component* SceneObject::AddComponent(std::unique_ptr<Component> component, const std::string& typeName) {
    _world.TreeChanged();
    // Taken before the move below empties the unique_ptr.
    Component* added = component.get();
    added->_object = this;
    added->_typeName = typeName;
    added->_createdFrame = _world.FrameCount();
    _components.push_back(std::move(component));
    return added;
}

SceneObject* SceneObject::FindChild(const std::string& name, bool includeInactive) const {
    SceneObject* found = nullptr;
    const_cast<SceneObject*>(this)->Visit(
        [&](SceneObject& object) {
            // Visit has no early stop, so the walk goes on after a match and the test on found
            // keeps the first one.
            if (!found && object.Name == name) found = &object;
        },
        includeInactive);
    return found;
}

// Awake runs at most once, and here even for a disabled component; OnEnable follows only for an
// enabled one.
void SceneObject::AwakeAdded(Component& component) {
    if (!ActiveInHierarchy() || component._awoken) return;
    component._awoken = true;
    component.Awake();
    if (component._enabled) component.OnEnable();
}
