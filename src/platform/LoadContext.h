#pragma once

#include "platform/ContentNode.h"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class SceneObject;
class World;

// State of one content load: the ids seen so far (scoped per template instance), the
// references waiting for their targets, and every problem found, as "file:line: field: what".
class LoadContext {
public:
    explicit LoadContext(World* world) : _world(world) {}

    struct Scope {
        std::map<std::string, SceneObject*> Ids;
        Scope* Outer = nullptr;
    };
    Scope* NewScope(Scope* outer);
    // The object with this id in the scope or its outer scopes; nullptr when none.
    // "hud/gold" names the object with id "gold" inside the template instance with id "hud".
    SceneObject* FindId(const Scope* scope, const std::string& id) const;
    // Remembers the ids a template instance keeps inside it.
    void SetInstanceScope(SceneObject* instance, Scope* inner) { _instanceScopes[instance] = inner; }

    // Runs once the whole tree exists; returns an error text or an empty string.
    void Defer(std::function<std::string()> resolve, const ContentNode& where, const std::string& field);
    void ResolveDeferred();
    // A list field given again in the same load (twice on one element, or by a template and then by
    // its instance) hands its old items here: references deferred into them stay writable until the
    // load has resolved them, and the field keeps only its last list.
    void KeepUntilResolved(std::shared_ptr<void> items) { _keptUntilResolved.push_back(std::move(items)); }

    void Error(const ContentNode& where, const std::string& field, const std::string& what);
    // As Error, but only the first problem with this text in the load is kept.
    void ErrorOnce(const ContentNode& where, const std::string& field, const std::string& what);
    const std::vector<std::string>& Errors() const { return _errors; }

    World* GetWorld() const { return _world; }
    Scope* CurrentScope = nullptr;

private:
    struct Pending {
        std::function<std::string()> Resolve;
        std::string Where;
        std::string Field;
    };
    World* _world;
    std::deque<Scope> _scopes;
    std::map<SceneObject*, Scope*> _instanceScopes;
    std::vector<Pending> _pending;
    std::vector<std::shared_ptr<void>> _keptUntilResolved;
    std::vector<std::string> _errors;
    std::set<std::string> _reportedOnce;
};
