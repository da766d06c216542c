/*
 * Lets a button stand for one skill in a list: a tap is passed to the owning screen, which decides
 * what is selected and calls back to switch the highlight. The line keeps no selection flag of its
 * own, since the highlight object's active state is the only record.
 */
#include "screens/AvailableEffectsLine.h"

#include "platform/SceneObject.h"
#include "platform/Widget.h"
#include "screens/AvailableEffectsUiController.h"

void AvailableEffectsLine::Select() {
    if (::AvailableEffectsUiController* screen = AvailableEffectsUiController.Get()) screen->SelectSavesLine(this);
}

void AvailableEffectsLine::SetHighlighted(bool highlighted) {
    if (::Image* image = Image.Get()) image->Object().SetActive(highlighted);
}

bool AvailableEffectsLine::IsHighlighted() const {
    const ::Image* image = Image.Get();
    return image && image->Object().ActiveSelf();
}

void AvailableEffectsLine::Awake() {
    // A handler that is already set is left alone. The lambda holds a Ref instead of a bare
    // pointer and checks it on each tap, so a tap after the line is gone does nothing.
    if (auto* button = GetComponent<Button>(); button && !button->OnClick) {
        Ref<AvailableEffectsLine> self = this;
        button->OnClick = [self] {
            if (AvailableEffectsLine* line = self.Get()) line->Select();
        };
    }
}

void AvailableEffectsLine::DescribeFields(FieldTable<AvailableEffectsLine>& table) {
    table.Field("Text", &AvailableEffectsLine::Text)
        .Field("Image", &AvailableEffectsLine::Image)
        .Field("Index", &AvailableEffectsLine::Index, field_ranges::NON_NEGATIVE_INT)
        .Action("Select", &AvailableEffectsLine::Select);
}
