#pragma once

#include "platform/Component.h"
#include "platform/FieldTable.h"
#include "platform/Ref.h"

class AudioSource;
class PlayerController;
class Text;

// The start-of-day panel of the human player: day number, daily income, castles and mines owned.
// The panel is this component's object.
class DayInfoPanelController : public Component {
public:
    static constexpr const char* TYPE_NAME = "DayInfoPanelController";
    Ref<Text> DayNumber;
    Ref<Text> GoldProfit;
    Ref<Text> CastlesCount;
    Ref<Text> MinesCount;
    Ref<AudioSource> ClickSound;  // the sound source on the panel when left empty

    // Fills the texts for the human player and shows the panel; nothing for a computer player.
    void Open(PlayerController* player);
    void Close();
    void ActionSoundPlay();

    static void DescribeFields(FieldTable<DayInfoPanelController>& table);
};
