#pragma once

#include "platform/Component.h"
#include "platform/FieldTable.h"
#include "platform/Ref.h"

#include <string>

// Shows or hides its target object each time the key is pressed (F1 opens the debug log).
class KeyToggle : public Component {
public:
    static constexpr const char* TYPE_NAME = "KeyToggle";
    std::string Key = "F1";  // a key name of InputState
    Ref<SceneObject> Target;

    void Tick(float dt) override;
    static void DescribeFields(FieldTable<KeyToggle>& table);
};
