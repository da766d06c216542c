/*
 * Builds and places the buttons of a list screen, and gives them their names and click actions.
 * Add and Height use the same spacing rule and must change together.
 */
#include "screens/ButtonColumn.h"

#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/Widget.h"
#include "platform/World.h"
#include "screens/ShowTextKey.h"

#include <utility>

namespace {
float HeightOf(const Widget& box) { return box.OffsetMax.y - box.OffsetMin.y; }
}  // namespace

SceneObject* ButtonColumn::Add(World& world, const std::string& templatePath, SceneObject& container, int index) {
    auto made = world.Instantiate(templatePath, &container);
    if (!made) {
        Log::Error("the list button \"" + templatePath + "\" cannot be built: " + made.Error());
        return nullptr;
    }
    SceneObject* button = *made;
    if (auto* box = button->GetComponent<Widget>()) {
        // Read before the offsets are overwritten. With height 50, index 2 starts at 2 * (50 + 14)
        // = 128 and ends at 178.
        const float height = HeightOf(*box);
        box->AnchorMin.y = box->AnchorMax.y = 0.0f;
        box->OffsetMin.y = static_cast<float>(index) * (height + SPACING);
        box->OffsetMax.y = box->OffsetMin.y + height;
    }
    return button;
}

float ButtonColumn::Height(const SceneObject& button, int count) {
    const auto* box = button.GetComponent<Widget>();
    if (!box || count <= 0) return 0.0f;
    // The last button has no gap after it: three of height 50 take 3 * 64 - 14 = 178.
    return static_cast<float>(count) * (HeightOf(*box) + SPACING) - SPACING;
}

void ButtonColumn::ShowName(SceneObject& button, const std::string& key) {
    ShowTextKey(button.GetComponentInChildren<Text>(true), key);
}

void ButtonColumn::SetClick(Component& controller, std::function<void()> click) {
    // Replaces whatever click action the button had before.
    if (auto* button = controller.GetComponent<Button>()) button->OnClick = std::move(click);
}
