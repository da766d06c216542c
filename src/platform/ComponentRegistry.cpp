/*
 * Keeps the table that maps element names to component types.
 */
#include "platform/ComponentRegistry.h"

#include "platform/Log.h"

std::map<std::string, ComponentRegistry::TypeInfo>& ComponentRegistry::Types() {
    // Built on first use, so registration does not depend on the initialisation order of globals.
    static std::map<std::string, TypeInfo> types;
    return types;
}

const ComponentRegistry::TypeInfo* ComponentRegistry::Find(const std::string& name) {
    auto it = Types().find(name);
    return it == Types().end() ? nullptr : &it->second;
}

bool ComponentRegistry::IsTaken(const std::string& name, std::type_index type) {
    auto it = Types().find(name);
    if (it == Types().end()) return false;
    // The same type registering again is silently accepted; only a clash is logged.
    if (it->second.Type != type)
        Log::Error("component <" + name + ">: a second type under this name is not registered");
    return true;
}
