/*
 * Switches the widgets of the battle screen and passes the player's button presses on to the
 * battle. The battle's view calls the setters; the button actions run the other way, through
 * Battle(), to the BattleController. A result takes up to two steps that share the stored loot:
 * ShowResult keeps it, ResultOk closes the battle's result or opens the loot panel first, and
 * LootOk then closes the result. Frames made around unit indications pile up until
 * DestroyAllBorders, so that has to run before a new set is drawn.
 */
#include "battle/presentation/BattleCanvasController.h"

#include "battle/BattleController.h"
#include "battle/presentation/BattleTexts.h"
#include "battle/presentation/UiUniteBattlePanel.h"
#include "battle/presentation/UiUniteIndication.h"
#include "items/ItemInventory.h"
#include "localization/UiTextLocalization.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/Widget.h"
#include "platform/World.h"
#include "screens/SimpleInventoryPanelController.h"
#include "screens/UnitePanelController.h"
#include "units/Attack.h"
#include "units/AttackTypes.h"
#include "units/UniteProperties.h"

// Looks the battle up on first use and again whenever the kept reference is empty. The result can
// still be null, so the button actions test it before they pass a command on.
BattleController* BattleCanvasController::Battle() {
    if (!_battleController) _battleController = GetWorld().FindFirst<BattleController>(true);
    return _battleController.Get();
}

// A possible target gets TargetImagePrefab, or the acting unit's frame when no target template is
// set; the acting unit gets SelectedImagePrefab. The frame hangs under BordersPanel, or under the
// panel itself where there is none. A template that cannot be made is logged and leaves the unit
// without a frame.
void BattleCanvasController::SetAvailableTargetImageBorder(UiUniteIndication& indication, bool isTarget) {
    UiUniteBattlePanel* panel = indication.Panel();
    if (!panel) return;
    const TemplateRef& frame = isTarget && TargetImagePrefab.IsSet() ? TargetImagePrefab : SelectedImagePrefab;
    if (!frame.IsSet()) return;
    SceneObject* parent = panel->BordersPanel ? panel->BordersPanel.Get() : &panel->Object();
    auto made = GetWorld().Instantiate(frame.Path, parent);
    if (!made) {
        Log::Warning("battle frame " + frame.Path + ": " + made.Error());
        return;
    }
    // Remembered so that DestroyAllBorders can find it. Nothing checks for an earlier frame: two
    // calls for one unit put two frames on it.
    _borders.push_back(*made);
}

void BattleCanvasController::SetAvailableTargetsImagesBorders(const std::vector<UiUniteIndication*>& indications) {
    for (UiUniteIndication* indication : indications)
        if (indication) SetAvailableTargetImageBorder(*indication, true);
}

void BattleCanvasController::DestroyAllBorders() {
    for (auto& border : _borders)
        if (auto* object = border.Get()) GetWorld().Destroy(object);
    _borders.clear();
}

// A frame can also go by another way, such as with its parent, so empty references and frames
// already being destroyed are not counted.
int BattleCanvasController::BorderCount() const {
    int count = 0;
    for (const auto& border : _borders)
        if (border && !border->IsDestroying()) ++count;
    return count;
}

void BattleCanvasController::SetInfoOnOff() { SetInfoOnOff(!_infoOn); }

void BattleCanvasController::SetInfoOnOff(bool infoOn) {
    _infoOn = infoOn;
    if (auto* image = InfoImage.Get()) image->Sprite = infoOn ? _infoOffSprite : _infoOnSprite;
    // The unit panel is part of information mode, so leaving the mode closes it as well.
    if (!infoOn) CloseUnitePanel();
}

UiUniteIndication* BattleCanvasController::FindIndication(int line, int position, Teams team) const {
    for (UiUniteIndication* indication : Indications())
        if (indication->Line == line && indication->Position == position && indication->Team == team) return indication;
    return nullptr;
}

std::vector<UiUniteIndication*> BattleCanvasController::Indications() const {
    return Object().GetComponentsInChildren<UiUniteIndication>(true);
}

void BattleCanvasController::ShowUnitePanel(UniteProperties& unite) {
    if (UnitePanelController* panel = UnitePanel.Get()) panel->Init(&unite, nullptr);
}

void BattleCanvasController::CloseUnitePanel() {
    if (UnitePanelController* panel = UnitePanel.Get()) panel->Close();
}

void BattleCanvasController::ShowResult(const std::string& text, bool isWin,
                                        const std::vector<Ref<ItemInventory>>& loot, const std::string& details) {
    // Loot and outcome are copied because ResultOk and LootOk need them on later taps, after this
    // call has returned.
    _loot = loot;
    _lootIsWin = isWin;
    if (auto* label = OkDetails.Get()) label->Value = details;
    ShowCommands(false);
    if (auto* button = AutoBattleButton.Get()) button->SetActive(false);
    if (auto* label = OkText.Get()) {
        label->Value = text;
        label->TextColor = isWin ? glm::vec4(0.98f, 0.84f, 0.36f, 1) : glm::vec4(0.92f, 0.36f, 0.28f, 1);
    }
    if (auto* panel = OkPanel.Get()) panel->SetActive(true);
}

void BattleCanvasController::ShowResultOnly(bool only) {
    // A second call with true would save the dimmed backdrop as the normal colour, so a repeated
    // value does nothing.
    if (only == _resultOnly) return;
    _resultOnly = only;
    Widget* backdrop = GetComponent<Widget>();
    if (only) {
        Object().SetActive(true);
        for (const auto& child : Object().Children()) {
            SceneObject* part = child.get();
            // Parts that are already hidden stay out of the list; otherwise giving the parts back
            // would show something that was off before. The result and loot panels keep their own
            // state.
            if (part == OkPanel.Get() || part == LootPanel.Get() || !part->ActiveSelf()) continue;
            part->SetActive(false);
            _hiddenForResult.emplace_back(part);
        }
        if (backdrop) {
            _backdropColor = backdrop->Color;
            backdrop->Modal = true;
            backdrop->Color = {0.0f, 0.0f, 0.0f, 0.45f};
        }
        return;
    }
    for (const auto& part : _hiddenForResult)
        if (part) part->SetActive(true);
    _hiddenForResult.clear();
    if (backdrop) {
        backdrop->Modal = false;
        backdrop->Color = _backdropColor;
    }
}

void BattleCanvasController::ShowMessage(const std::string& text) {
    Text* line = MessageText.Get();
    if (!line) return;
    line->Value = text;
    SceneObject* shown = line->Object().Parent() ? line->Object().Parent() : &line->Object();
    shown->SetActive(!text.empty());
    // Each call takes a new number, and a timer hides the line only if its number is still the
    // latest. With notices at 0 s and 2 s, the first timer finds round 2 instead of 1 at 3 s and
    // leaves the line alone; the second hides it at 5 s. An empty text also counts, so it cancels
    // a pending hide.
    const int round = ++_messageRound;
    if (text.empty()) return;
    GetWorld().After(*this, MESSAGE_SECONDS, [this, round, shown = Ref<SceneObject>(shown)] {
        if (round != _messageRound) return;
        if (SceneObject* object = shown.Get()) object->SetActive(false);
    });
}

// Ignored unless the battle is waiting for the player. An old notice is cleared before the attack
// is handed over, so "out of reach" does not stay on the line during the action.
void BattleCanvasController::ChooseUnit(UniteProperties& unit) {
    BattleController* battle = Battle();
    if (!battle || !battle->IsWaitingForPlayer()) return;
    if (battle->CanBeTarget(&unit)) {
        ShowMessage("");
        battle->SetBattlePositionForAction(&unit);
        return;
    }
    // A unit without a name is called by its scene object's name, so the notice is not left with a
    // gap.
    const std::string name = unit.Name.empty() ? unit.Object().Name : unit.Name;
    ShowMessage(battle_texts::Format(battle_texts::Get(OUT_OF_REACH_KEY), battle_texts::Get(name)));
}

void BattleCanvasController::SetAutoBattleImage(bool on) {
    if (auto* image = AutoBattleImage.Get()) image->Sprite = on ? _autoBattleStopSprite : _autoBattleStartSprite;
}

void BattleCanvasController::SetGridImage(bool on) {
    if (auto* image = GridButtonImage.Get()) image->Sprite = on ? _gridNoSprite : _gridSprite;
}

void BattleCanvasController::ShowCommands(bool shown) {
    if (auto* panel = ButtonsPanel.Get()) panel->SetActive(shown);
}

void BattleCanvasController::Defence() {
    if (auto* battle = Battle()) battle->Defence();
}
void BattleCanvasController::Retreat() {
    if (auto* battle = Battle()) battle->Retreat();
}
void BattleCanvasController::Pass() {
    if (auto* battle = Battle()) battle->Pass();
}
void BattleCanvasController::AutoBattle() {
    if (auto* battle = Battle()) battle->AutoBattle();
}
void BattleCanvasController::ActivateGrid() {
    if (auto* battle = Battle()) battle->ActivateGrid();
}
// Gives the toggling overload of SetInfoOnOff a name of its own for the action table.
void BattleCanvasController::InfoOnOff() { SetInfoOnOff(); }

void BattleCanvasController::ResultOk() {
    if (auto* panel = OkPanel.Get()) panel->SetActive(false);
    // With loot and a panel to show it, the battle's result stays open until LootOk; CloseResult
    // is called here only when that second step is skipped.
    if (!_loot.empty() && LootPanel) {
        std::string names;
        for (const auto& item : _loot) {
            if (!item) continue;
            names += (names.empty() ? "" : ", ") + battle_texts::Get(item->Name);
        }
        if (auto* text = LootText.Get()) text->Value = names;
        if (Text* title = LootTitle.Get()) {
            const char* key = _lootIsWin ? LOOT_TITLE_KEY : LOST_TITLE_KEY;
            // A change of language shows the new title too.
            if (auto* localization = title->Object().GetComponent<UiTextLocalization>()) localization->Init(key);
            title->Value = battle_texts::Get(key);
        }
        LootPanel->SetActive(true);
        if (auto* list = LootList.Get()) list->Init(_loot);
        return;
    }
    if (auto* battle = Battle()) battle->CloseResult();
}

void BattleCanvasController::LootOk() {
    _loot.clear();
    if (auto* list = LootList.Get()) list->Close();
    if (auto* panel = LootPanel.Get()) panel->SetActive(false);
    if (auto* battle = Battle()) battle->CloseResult();
}

// A layout may leave references unset: the methods test each widget before using it. Without
// LootPanel, for instance, ResultOk closes the result at once even if there is loot.
void BattleCanvasController::DescribeFields(FieldTable<BattleCanvasController>& table) {
    table.Field("OkPanel", &BattleCanvasController::OkPanel)
        .Field("OkText", &BattleCanvasController::OkText)
        .Field("OkDetails", &BattleCanvasController::OkDetails)
        .Field("LootPanel", &BattleCanvasController::LootPanel)
        .Field("LootTitle", &BattleCanvasController::LootTitle)
        .Field("LootText", &BattleCanvasController::LootText)
        .Field("LootList", &BattleCanvasController::LootList)
        .Field("AutoBattleImage", &BattleCanvasController::AutoBattleImage)
        .Field("InfoImage", &BattleCanvasController::InfoImage)
        .Field("GridButtonImage", &BattleCanvasController::GridButtonImage)
        .Field("ButtonsPanel", &BattleCanvasController::ButtonsPanel)
        .Field("AutoBattleButton", &BattleCanvasController::AutoBattleButton)
        .Field("TurnText", &BattleCanvasController::TurnText)
        .Field("MessageText", &BattleCanvasController::MessageText)
        .Field("SelectedImagePrefab", &BattleCanvasController::SelectedImagePrefab)
        .Field("TargetImagePrefab", &BattleCanvasController::TargetImagePrefab)
        .Field("UnitePanel", &BattleCanvasController::UnitePanel)
        .Action("Defence", &BattleCanvasController::Defence)
        .Action("Retreat", &BattleCanvasController::Retreat)
        .Action("Pass", &BattleCanvasController::Pass)
        .Action("AutoBattle", &BattleCanvasController::AutoBattle)
        .Action("ActivateGrid", &BattleCanvasController::ActivateGrid)
        .Action("InfoOnOff", &BattleCanvasController::InfoOnOff)
        .Action("ResultOk", &BattleCanvasController::ResultOk)
        .Action("LootOk", &BattleCanvasController::LootOk)
        .Action("CloseUnitePanel", &BattleCanvasController::CloseUnitePanel);
}
