#pragma once

#include "persistence/SavesController.h"
#include "platform/Component.h"
#include "platform/FieldTable.h"
#include "platform/Ref.h"

#include <string>

class Image;
class SavesUiController;
class Text;

// One file on the save list: its mission, date and day (or its problem), and the highlight shown
// while it is selected. A tap selects it on its screen. The line is this component's object, a
// button.
class SavesLine : public Component {
public:
    static constexpr const char* TYPE_NAME = "SavesLine";

    Ref<::Text> Text;    // "{mission} {date} day № {day}", then the problem of a damaged file
    Ref<::Image> Image;  // the highlight
    std::string FilePath;
    Ref<::SavesUiController> SavesUiController;
    SaveProblems Problem = SaveProblems::None;  // what keeps the file from loading

    // Tap: the screen selects this line (or deselects it when it is the selected one).
    void Select();
    void SetHighlighted(bool highlighted);
    bool IsHighlighted() const;

    void Awake() override;
    static void DescribeFields(FieldTable<SavesLine>& table);
};
