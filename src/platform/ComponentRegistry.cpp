#include "platform/ComponentRegistry.h"

std::map<std::string, ComponentRegistry::TypeInfo>& ComponentRegistry::Types() {
    static std::map<std::string, TypeInfo> types;
    return types;
}

const ComponentRegistry::TypeInfo* ComponentRegistry::Find(const std::string& name) {
    auto it = Types().find(name);
    return it == Types().end() ? nullptr : &it->second;
}
