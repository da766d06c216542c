/*
 * Passes a tap on a save line to its screen and keeps the highlight's state in the image object
 * itself.
 */
#include "screens/SavesLine.h"

#include "platform/SceneObject.h"
#include "platform/Widget.h"
#include "screens/SavesUiController.h"

void SavesLine::Select() {
    if (::SavesUiController* screen = SavesUiController.Get()) screen->SelectSavesLine(this);
}

void SavesLine::SetHighlighted(bool highlighted) {
    if (::Image* image = Image.Get()) image->Object().SetActive(highlighted);
}

bool SavesLine::IsHighlighted() const {
    const ::Image* image = Image.Get();
    return image && image->Object().ActiveSelf();
}

void SavesLine::Awake() {
    // A handler already set on the button is kept.
    if (auto* button = GetComponent<Button>(); button && !button->OnClick) {
        // The button's handler may outlive this component, so it checks a Ref before use.
        Ref<SavesLine> self = this;
        button->OnClick = [self] {
            if (SavesLine* line = self.Get()) line->Select();
        };
    }
}

void SavesLine::DescribeFields(FieldTable<SavesLine>& table) {
    table.Field("Text", &SavesLine::Text).Field("Image", &SavesLine::Image).Action("Select", &SavesLine::Select);
}
