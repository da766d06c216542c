/*
 * Previews a squad as a grid of cells beside the details of one unit, with a win chance against
 * the user's hero. Init stores the squad and Reload rebuilds the grid; Show then reveals the
 * screen and starts the win chance from the stored squad, so Init comes first. The authored cell
 * rectangles, the units in the cells and UniteCells share one index, line times line length plus
 * position. The details follow the selected unit, or the squad's hero when none is selected.
 */
#include "screens/MapHeroPanelController.h"

#include "map/DrawPath.h"
#include "map/presentation/MapSquadInfoController.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/Widget.h"
#include "platform/World.h"
#include "screens/UnitePanelController.h"
#include "turns/MainController.h"
#include "turns/PlayerController.h"
#include "units/UniteProperties.h"
#include "units/UniteSquad.h"

namespace {
// Darkens the portrait of a unit with no hit points left while keeping it fully opaque.
const glm::vec4 DEAD_TINT{0.4f, 0.4f, 0.4f, 1.0f};

// Returns null for a missing cell, child or component, so callers need a single test and a layout
// may omit parts.
template <class T>
T* CellPart(Button* cell, const char* name) {
    SceneObject* part = cell ? cell->Object().FindChild(name) : nullptr;
    return part ? part->GetComponent<T>() : nullptr;
}

// Names and values of the properties list, kept line by line in step.
struct PropertyLines {
    std::string Names;
    std::string Values;
    int Count = 0;
    void Add(const std::string& key, const std::string& value) {
        // The break goes before every entry but the first, so there is no trailing empty line:
        // adding "Level" and "Hp" gives two lines with one break, and Count is 2.
        Names += (Count ? "\n" : "") + MainController::LocalString(key);
        Values += (Count ? "\n" : "") + value;
        ++Count;
    }
};

// The text's rectangle grows down from its top to hold the lines (the painter sets lines one font
// size apart and centres the block), so that both columns start at their top edge.
void ShowLines(Text* text, const std::string& value, int count) {
    if (!text) return;
    text->Value = value;
    // Only with equal vertical anchors do the offsets alone set the height; a stretched text keeps
    // its authored size. With OffsetMin.y 10, font size 20 and 8 lines, OffsetMax.y becomes 170.
    if (text->AnchorMin.y == text->AnchorMax.y)
        text->OffsetMax.y = text->OffsetMin.y + text->FontSize * static_cast<float>(count);
}
}  // namespace

MapHeroPanelController* MapHeroPanelController::Current() {
    World* world = World::Current();
    return world ? world->FindFirst<MapHeroPanelController>(true) : nullptr;
}

// Falls back to the component's own object when no separate screen is linked, so showing, hiding
// and IsShown refer to the same object either way.
SceneObject& MapHeroPanelController::ScreenObject() const {
    SceneObject* screen = Screen.Get();
    return screen ? *screen : Object();
}

void MapHeroPanelController::Init(UniteSquad* heroUniteSquad) {
    _heroUniteSquad = heroUniteSquad;
    Reload();
}

void MapHeroPanelController::PrepareCells() {
    // Runs once. A second pass would record rectangles that FillCell may have stretched for a
    // giant, and the authored layout would be lost.
    if (!_cellRects.empty() || UniteCells.empty()) return;
    Ref<MapHeroPanelController> self = this;
    for (std::size_t i = 0; i < UniteCells.size(); ++i) {
        Button* cell = UniteCells[i].Get();
        // A missing cell still gets a zero rectangle, which keeps the later indices in step with
        // UniteCells.
        _cellRects.emplace_back(cell ? cell->OffsetMin : glm::vec2(0.0f), cell ? cell->OffsetMax : glm::vec2(0.0f));
        if (!cell) continue;
        int index = static_cast<int>(i);
        cell->OnClick = [self, index] {
            if (MapHeroPanelController* panel = self.Get()) panel->SelectCell(index);
        };
    }
    _cellUnites.resize(UniteCells.size());
}

// Undoes everything FillCell may have done, including the stretched rectangle of a giant and the
// hidden cell behind it. It walks _cellRects, so it relies on UniteCells not shrinking after
// PrepareCells.
void MapHeroPanelController::ClearCells() {
    for (std::size_t i = 0; i < _cellRects.size(); ++i) {
        _cellUnites[i].Reset();
        Button* cell = UniteCells[i].Get();
        if (!cell) continue;
        cell->OffsetMin = _cellRects[i].first;
        cell->OffsetMax = _cellRects[i].second;
        cell->Object().SetActive(true);
        if (Image* portrait = CellPart<Image>(cell, CELL_PORTRAIT)) {
            portrait->Sprite.clear();
            portrait->Tint = glm::vec4(1.0f);
            portrait->Object().SetActive(false);
        }
        if (Text* name = CellPart<Text>(cell, CELL_NAME)) name->Value.clear();
        if (Text* hp = CellPart<Text>(cell, CELL_HP)) hp->Value.clear();
        SetHighlighted(static_cast<int>(i), false);
    }
}

// The caller must pass a valid index with an existing cell. A coveredIndex of -1, or one without a
// cell, means that the unit takes only its own cell.
void MapHeroPanelController::FillCell(int index, UniteProperties& unite, int coveredIndex) {
    Button* cell = UniteCells[index].Get();
    _cellUnites[index] = &unite;
    if (Image* portrait = CellPart<Image>(cell, CELL_PORTRAIT)) {
        portrait->Sprite = unite.UniteSpritePath;
        portrait->Tint = unite.Hp > 0 ? glm::vec4(1.0f) : DEAD_TINT;
        portrait->Object().SetActive(true);
    }
    if (Text* name = CellPart<Text>(cell, CELL_NAME)) name->Value = MainController::LocalString(unite.Name);
    if (Text* hp = CellPart<Text>(cell, CELL_HP))
        hp->Value = std::to_string(unite.Hp) + " / " + std::to_string(unite.MaxHp);
    bool covers = coveredIndex >= 0 && coveredIndex < static_cast<int>(UniteCells.size());
    Button* covered = covers ? UniteCells[coveredIndex].Get() : nullptr;
    if (!covered) return;
    // The smallest rectangle around both authored cells: offsets (0,0)-(100,100) and
    // (0,110)-(100,210) give (0,0)-(100,210). The recorded rectangles are used, not the current
    // ones.
    cell->OffsetMin = glm::min(_cellRects[index].first, _cellRects[coveredIndex].first);
    cell->OffsetMax = glm::max(_cellRects[index].second, _cellRects[coveredIndex].second);
    // The hidden cell cannot be clicked through the stretched one; ClearCells shows it again on
    // the next reload.
    covered->Object().SetActive(false);
}

void MapHeroPanelController::Reload() {
    // The order matters: the authored rectangles must be recorded before ClearCells can restore
    // them, and the cells must be clean before units are placed.
    PrepareCells();
    ClearCells();
    _heroUnite.Reset();
    _targetUnite.Reset();
    UniteSquad* squad = _heroUniteSquad.Get();
    if (squad) {
        constexpr int IN_LINE = UniteSquad::MAX_COUNT_UNITES_IN_LINE;
        for (int line = 0; line < UniteSquad::COUNT_LINES; ++line) {
            for (int position = 0; position < IN_LINE; ++position) {
                UniteProperties* unite = squad->Lines[line][position].Get();
                if (!unite) continue;
                int index = line * IN_LINE + position;
                std::string where = "line " + std::to_string(line) + " position " + std::to_string(position);
                UniteProperties* giantInFront = line == 1 ? UniteInCell(position) : nullptr;
                if (giantInFront && giantInFront->IsGiant) {
                    Log::Warning("squad preview: " + unite->Name + " at " + where + " stands behind the giant " +
                                 giantInFront->Name + " and is not shown");
                    continue;
                }
                // A giant without a cell of its own is not recorded in _cellUnites, so it does not
                // block the unit behind it.
                if (index >= static_cast<int>(UniteCells.size()) || !UniteCells[index]) {
                    Log::Warning("squad preview: no cell for " + where + "; " + unite->Name + " is not shown");
                    continue;
                }
                FillCell(index, *unite, unite->IsGiant && line == 0 ? index + IN_LINE : -1);
            }
        }
        // The hero is sought in Unites and not in the grid, so the details show it even when it
        // has no cell.
        for (const Ref<UniteProperties>& unite : squad->Unites) {
            if (unite && unite->IsHero) {
                _heroUnite = unite;
                break;
            }
        }
    }
    ShowUnite(_heroUnite.Get());
}

// Null is a valid argument and gives the empty state: portrait and details button hidden, the
// no-unit notice shown, and both property columns cleared with a count of 0.
void MapHeroPanelController::ShowUnite(UniteProperties* unite) {
    if (Image* portrait = TargetUniteImage.Get()) {
        portrait->Sprite = unite ? unite->UniteSpritePath : "";
        portrait->Object().SetActive(unite != nullptr);
    }
    if (SceneObject* none = NoUniteInfo.Get()) none->SetActive(unite == nullptr);
    if (SceneObject* details = UniteInfoButton.Get()) details->SetActive(unite != nullptr);
    if (Text* name = UniteNameText.Get()) name->Value = unite ? MainController::LocalString(unite->Name) : "";
    if (Text* description = UniteDescriptionText.Get())
        description->Value =
            unite && !unite->Description.empty() ? MainController::LocalString(unite->Description) : "";
    PropertyLines lines;
    if (unite) {
        lines.Add("Level", std::to_string(unite->Level));
        lines.Add("Hp", std::to_string(unite->Hp) + " / " + std::to_string(unite->MaxHp));
        lines.Add("Attack", unite->GetAttackInfo());
        lines.Add("Defense", unite->GetDefenceInfo() + "%");
        lines.Add("Accuracy", unite->GetAccuracyInfo() + "%");
        lines.Add("Evasiveness", unite->GetEvasivenessInfo() + "%");
        lines.Add("Initiative", unite->GetInitiativeInfo() + "%");
        // Only a hero gets this extra line, so the list has 8 lines for a hero and 7 for others.
        if (unite->IsHero) lines.Add(MAX_COUNT_UNITES_KEY, std::to_string(unite->GetMaxCountUnites()));
    }
    ShowLines(UnitePropertiesPanel.Get(), lines.Names, lines.Count);
    ShowLines(UnitePropertiesValues.Get(), lines.Values, lines.Count);
}

void MapHeroPanelController::SetHighlighted(int index, bool highlighted) {
    Button* cell = index >= 0 && index < static_cast<int>(UniteCells.size()) ? UniteCells[index].Get() : nullptr;
    SceneObject* highlight = cell ? cell->Object().FindChild(CELL_SELECTED) : nullptr;
    if (highlight) highlight->SetActive(highlighted);
}

UniteProperties* MapHeroPanelController::UniteInCell(int index) const {
    // Also covers the time before PrepareCells, when _cellUnites is empty and any index gives
    // null.
    if (index < 0 || index >= static_cast<int>(_cellUnites.size())) return nullptr;
    return _cellUnites[index].Get();
}

void MapHeroPanelController::ResetSelection() {
    for (int i = 0; i < static_cast<int>(_cellUnites.size()); ++i) SetHighlighted(i, false);
    _targetUnite.Reset();
}

void MapHeroPanelController::SelectCell(int index) {
    UniteProperties* unite = UniteInCell(index);
    // A click on an empty cell keeps the current selection.
    if (!unite) return;
    // Taken before ResetSelection clears _targetUnite. Clicking the selected unit again deselects
    // it, and the details return to the hero.
    bool wasSelected = _targetUnite == unite;
    ResetSelection();
    if (!wasSelected) {
        _targetUnite = unite;
        SetHighlighted(index, true);
    }
    ShowUnite(_targetUnite ? _targetUnite.Get() : _heroUnite.Get());
}

void MapHeroPanelController::GetUniteInfo() {
    // The same choice as in SelectCell, so the full information panel opens for the unit whose
    // details are on screen.
    UniteProperties* shown = _targetUnite ? _targetUnite.Get() : _heroUnite.Get();
    UnitePanelController* panel = shown ? UnitePanel() : nullptr;
    if (panel) panel->Init(shown, nullptr);
}

void MapHeroPanelController::Show() {
    ScreenObject().SetActive(true);
    MainController* main = MainController::CurrentMainController.Get();
    PlayerController* player = main ? main->UserPlayerController.Get() : nullptr;
    DrawPath* hero = player ? player->TargetMapHero.Get() : nullptr;
    // The user's targeted map hero supplies one side and the previewed squad the other; with no
    // such hero, null is passed for the first.
    _winChance.Start(hero ? hero->CurrentUniteSquad() : nullptr, _heroUniteSquad.Get());
    // Fills the text at once instead of leaving it until the next Tick.
    _winChance.Update(WinChanceText.Get());
}

void MapHeroPanelController::Tick(float dt) {
    BaseUnitePanel::Tick(dt);
    // The text is refreshed only while the screen is active, though the base class ticks
    // regardless.
    if (ScreenObject().ActiveSelf()) _winChance.Update(WinChanceText.Get());
}

// Covers destruction without a preceding Close, which is the other place that stops the
// calculation.
void MapHeroPanelController::OnDestroy() { _winChance.Stop(); }

bool MapHeroPanelController::IsShown() const { return ScreenObject().ActiveSelf(); }

void MapHeroPanelController::Close() {
    // The information panel opened from here is closed too, so it does not outlive the preview.
    if (UnitePanelController* panel = UnitePanel()) panel->Close();
    // Puts the details back on the hero, so a later Show without Init does not start with an old
    // selection. The squad itself is kept.
    if (_targetUnite) {
        ResetSelection();
        ShowUnite(_heroUnite.Get());
    }
    ScreenObject().SetActive(false);
    _winChance.Stop();
    if (MapSquadInfoController* label = MapSquadInfoController::Current()) label->Activate();
}

void MapHeroPanelController::DescribeFields(FieldTable<MapHeroPanelController>& table) {
    // Registers the inherited fields in the same table before this class adds its own.
    BaseUnitePanel::DescribeFields(table);
    table.Field("Screen", &MapHeroPanelController::Screen)
        .Field("UniteCells", &MapHeroPanelController::UniteCells)
        .Field("TargetUniteImage", &MapHeroPanelController::TargetUniteImage)
        .Field("UniteNameText", &MapHeroPanelController::UniteNameText)
        .Field("UniteDescriptionText", &MapHeroPanelController::UniteDescriptionText)
        .Field("UnitePropertiesPanel", &MapHeroPanelController::UnitePropertiesPanel)
        .Field("UnitePropertiesValues", &MapHeroPanelController::UnitePropertiesValues)
        .Field("NoUniteInfo", &MapHeroPanelController::NoUniteInfo)
        .Field("UniteInfoButton", &MapHeroPanelController::UniteInfoButton)
        .Field("WinChanceText", &MapHeroPanelController::WinChanceText)
        .Action("GetUniteInfo", &MapHeroPanelController::GetUniteInfo);
}
