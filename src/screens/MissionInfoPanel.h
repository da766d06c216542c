#pragma once

#include "platform/Component.h"
#include "platform/FieldTable.h"
#include "platform/Ref.h"

#include <string>

class AudioSource;
class Text;

// The task panel of the map screen: the current objective's task text, or the reason the mission
// failed. The panel is this component's object; its close button and Escape hide it, and the task
// button of the map screen shows it again with the current task.
class MissionInfoPanel : public Component {
public:
    static constexpr const char* TYPE_NAME = "MissionInfoPanel";

    Ref<::Text> TaskText;        // shows the looked-up text of the key (through its UiTextLocalization)
    Ref<AudioSource> OpenSound;  // the sound source on the panel when left empty

    // Shows the current sequential action's task; nothing when the running mission has none.
    void Activate();
    // Shows the text of the key `text`, or, for an empty key, the current task. A key whose text is
    // empty leaves the panel as it was.
    void Activate(const std::string& text);
    void Close();
    void ActionSoundPlay();

    bool IsShown() const;
    // The key last shown, empty before any.
    const std::string& ShownKey() const { return _shownKey; }

    void Tick(float dt) override;
    static void DescribeFields(FieldTable<MissionInfoPanel>& table);

private:
    std::string _shownKey;
};
