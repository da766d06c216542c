#pragma once

#include "platform/Component.h"
#include "platform/FieldTable.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

// Every component type is known to the content loader by its element name in content files. A
// type needs `static constexpr const char* TYPE_NAME = "DrawPath";` and
// `static void DescribeFields(FieldTable<DrawPath>& table);`, and is listed in its folder's
// registration function (`RegisterMapComponents()` calls `ComponentRegistry::Register<DrawPath>()`),
// which the program calls at start-up before it loads any content.
class ComponentRegistry {
public:
    struct TypeInfo {
        std::string Name;
        std::type_index Type = typeid(void);
        std::function<std::unique_ptr<Component>()> Create;
        std::function<void(Component&, const ContentNode&, LoadContext&)> LoadFields;
        std::function<bool(Component&, const std::string&)> RunAction;  // false when there is no such action
        std::function<bool(const Component&)> IsInstance;
        std::function<std::vector<std::string>()> FieldsWithoutRange;  // numeric fields declared without bounds
    };

    // Registering a type again changes nothing. A second type under a name already taken is
    // refused with an error in the diagnostic log; the first keeps the name.
    template <class T>
    static void Register() {
        if (IsTaken(T::TYPE_NAME, typeid(T))) return;
        auto table = std::make_shared<FieldTable<T>>();
        T::DescribeFields(*table);
        TypeInfo info;
        info.Name = T::TYPE_NAME;
        info.Type = typeid(T);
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
        info.FieldsWithoutRange = [table] { return table->FieldsWithoutRange(); };
        Types().emplace(T::TYPE_NAME, std::move(info));
    }

    static const TypeInfo* Find(const std::string& name);
    static const std::map<std::string, TypeInfo>& All() { return Types(); }

private:
    static std::map<std::string, TypeInfo>& Types();
    // True when `name` is registered already: by `type` (nothing to do), or by another type (logged).
    static bool IsTaken(const std::string& name, std::type_index type);
};
