#pragma once

#include "platform/Ref.h"

#include <functional>
#include <string>

class Component;
class SceneObject;
class World;

// The buttons of a list screen (the campaigns, a campaign's missions), one under the other in
// their container.
namespace ButtonColumn {
constexpr float SPACING = 14.0f;  // reference pixels between two buttons

// Builds the template under the container as the `index`-th button (0 on top), keeping the height
// the template gives its widget; none (reported) when the template cannot be built.
SceneObject* Add(World& world, const std::string& templatePath, SceneObject& container, int index);
// The height of `count` buttons of the template's height, in reference pixels.
float Height(const SceneObject& button, int count);
// The first text of the button shows the language key.
void ShowName(SceneObject& button, const std::string& key);
// The Button of the controller's object runs `click` (nothing without a Button).
void SetClick(Component& controller, std::function<void()> click);
// The Button of the controller's object runs the controller's Click while the controller lives.
template <class T>
void ClickRuns(T& controller) {
    SetClick(controller, [self = Ref<T>(&controller)] {
        if (T* alive = self.Get()) alive->Click();
    });
}
}  // namespace ButtonColumn
