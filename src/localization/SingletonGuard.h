#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"

#include <functional>
#include <vector>

class SceneObject;

// Sits beside a manager that Singleton<T> created and reports when that object goes away,
// with the other root objects of its world at that moment. While any of them lives, the world
// goes on without its manager; once they are all gone, so is the world.
class SingletonGuard : public Component {
public:
    static constexpr const char* TYPE_NAME = "SingletonGuard";

    std::function<void(std::vector<Ref<SceneObject>> survivors)> Gone;

    void OnDestroy() override;
};
