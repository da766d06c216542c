/*
 * Fills the day panel from the running game and the player, then shows it. The numbers are taken
 * once in Open, so an open panel does not follow later changes.
 */
#include "screens/DayInfoPanelController.h"

#include "platform/AudioSource.h"
#include "platform/Widget.h"
#include "turns/MainController.h"
#include "turns/PlayerController.h"

#include <string>

namespace {
void Write(const Ref<Text>& text, int value) {
    if (Text* shown = text.Get()) shown->Value = std::to_string(value);
}
}  // namespace

void DayInfoPanelController::Open(PlayerController* player) {
    if (!player || !player->IsMine) return;
    MainController* main = MainController::CurrentMainController.Get();
    // Without a running game the day text keeps its previous value, while the other numbers are
    // still written.
    if (main) Write(DayNumber, main->Day);
    Write(GoldProfit, player->GoldPerDay());
    int castles = 0;
    // The list may hold empty Refs, which are not counted: three entries with one empty give 2.
    // The mines are counted the same way.
    for (const auto& castle : player->MapCastles) castles += castle ? 1 : 0;
    int mines = 0;
    for (const auto& mine : player->PlayerGoldMines) mines += mine ? 1 : 0;
    Write(CastlesCount, castles);
    Write(MinesCount, mines);
    Object().SetActive(true);
}

void DayInfoPanelController::Close() { Object().SetActive(false); }

void DayInfoPanelController::ActionSoundPlay() {
    // The assigned ClickSound comes first, then a source on this object; with neither, the call is
    // silent.
    AudioSource* sound = ClickSound.Get();
    if (!sound) sound = GetComponent<AudioSource>();
    if (sound) sound->Play();
}

void DayInfoPanelController::DescribeFields(FieldTable<DayInfoPanelController>& table) {
    table.Field("DayNumber", &DayInfoPanelController::DayNumber)
        .Field("GoldProfit", &DayInfoPanelController::GoldProfit)
        .Field("CastlesCount", &DayInfoPanelController::CastlesCount)
        .Field("MinesCount", &DayInfoPanelController::MinesCount)
        .Field("ClickSound", &DayInfoPanelController::ClickSound)
        .Action("Close", &DayInfoPanelController::Close)
        .Action("ActionSoundPlay", &DayInfoPanelController::ActionSoundPlay);
}
