/*
 * Keeps the ids, postponed references and errors of a content load. Ids are looked up from the
 * innermost scope outwards; references wait in a list until ResolveDeferred runs them and records
 * the error texts they return.
 */
#include "platform/LoadContext.h"

LoadContext::Scope* LoadContext::NewScope(Scope* outer) {
    // Adding to the end of a deque leaves existing elements in place, so scope pointers handed out
    // earlier stay valid.
    _scopes.emplace_back();
    _scopes.back().Outer = outer;
    return &_scopes.back();
}

SceneObject* LoadContext::FindId(const Scope* scope, const std::string& id) const {
    std::size_t slash = id.find('/');
    if (slash != std::string::npos) {
        // For "a/b/c", "a" is searched through the whole chain, then "b/c" inside that instance
        // alone.
        SceneObject* instance = FindId(scope, id.substr(0, slash));
        auto inner = _instanceScopes.find(instance);
        if (!instance || inner == _instanceScopes.end()) return nullptr;
        // Only the instance's own ids, not the ones around it.
        Scope own = *inner->second;
        // Cuts the chain on the copy; the stored scope keeps its outer link.
        own.Outer = nullptr;
        return FindId(&own, id.substr(slash + 1));
    }
    for (; scope; scope = scope->Outer) {
        auto it = scope->Ids.find(id);
        if (it != scope->Ids.end()) return it->second;
    }
    return nullptr;
}

void LoadContext::Defer(std::function<std::string()> resolve, const ContentNode& where, const std::string& field) {
    _pending.push_back({std::move(resolve), where.Where(), field});
}

void LoadContext::ResolveDeferred() {
    // Taken out first, so a resolver that defers something new does not change the list being
    // walked.
    auto pending = std::move(_pending);
    _pending.clear();
    for (auto& item : pending) {
        std::string error = item.Resolve();
        if (!error.empty()) _errors.push_back(item.Where + ": " + item.Field + ": " + error);
    }
    _keptUntilResolved.clear();
}

void LoadContext::Error(const ContentNode& where, const std::string& field, const std::string& what) {
    _errors.push_back(where.Where() + ": " + (field.empty() ? std::string() : field + ": ") + what);
}

void LoadContext::ErrorOnce(const ContentNode& where, const std::string& field, const std::string& what) {
    if (_reportedOnce.insert(what).second) Error(where, field, what);
}
