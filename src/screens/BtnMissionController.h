#pragma once

#include "platform/Component.h"
#include "platform/FieldTable.h"
#include "platform/Ref.h"

#include <string>

class Campaign;
class Image;

// A button of the mission choice panel: a click on an unlocked mission starts it as a new game.
class BtnMissionController : public Component {
public:
    static constexpr const char* TYPE_NAME = "BtnMissionController";
    static constexpr const char* CANNOT_OPEN_KEY = "This mission cannot be opened";

    int MissionIndex = 0;
    std::string Name;  // the mission's name, a language key
    std::string MissionSceneName;
    bool Locked = false;
    Ref<Image> Icon;
    Ref<::Campaign> Campaign;

    // The button of this object runs Click.
    void Awake() override;
    // A locked button, or one without a scene name, does nothing. Otherwise the campaign plays
    // from MissionIndex and the mission scene loads (the campaign list's loading panel shows); a
    // scene that cannot be read leaves the start menu as it was, with CANNOT_OPEN_KEY on its
    // message line.
    void Click();

    static void DescribeFields(FieldTable<BtnMissionController>& table);
};
