#pragma once

#include "platform/Component.h"
#include "platform/FieldTable.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

// Every component type registers once, by its element name in content files:
//   BANNERET_COMPONENT(DrawPath)
// in its .cpp file, with `static constexpr const char* TYPE_NAME = "DrawPath";` and
// `static void DescribeFields(FieldTable<DrawPath>& table);` in the class.
class ComponentRegistry {
public:
    struct TypeInfo {
        std::string Name;
        std::function<std::unique_ptr<Component>()> Create;
        std::function<void(Component&, const ContentNode&, LoadContext&)> LoadFields;
        std::function<bool(Component&, const std::string&)> RunAction;  // false when there is no such action
        std::function<bool(const Component&)> IsInstance;
    };

    template <class T>
    static bool Register() {
        auto table = std::make_shared<FieldTable<T>>();
        T::DescribeFields(*table);
        TypeInfo info;
        info.Name = T::TYPE_NAME;
        info.Create = [] { return std::make_unique<T>(); };
        info.LoadFields = [table](Component& component, const ContentNode& element, LoadContext& context) {
            table->LoadAll(static_cast<T&>(component), element, context);
        };
        info.RunAction = [table](Component& component, const std::string& action) {
            const auto* entry = table->FindAction(action);
            if (!entry) return false;
            entry->Run(static_cast<T&>(component));
            return true;
        };
        info.IsInstance = [](const Component& component) { return dynamic_cast<const T*>(&component) != nullptr; };
        Types()[info.Name] = std::move(info);
        return true;
    }

    static const TypeInfo* Find(const std::string& name);
    static const std::map<std::string, TypeInfo>& All() { return Types(); }

private:
    static std::map<std::string, TypeInfo>& Types();
};

#define BANNERET_COMPONENT(Type) \
    static const bool banneret_registered_##Type [[maybe_unused]] = ComponentRegistry::Register<Type>()
