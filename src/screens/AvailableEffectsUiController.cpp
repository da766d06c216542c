/*
 * Lists the skills a hero can still learn and spends points on them. TryOpen stores the squad and
 * runs Init, which destroys the old lines, builds one line per offered skill and hides those
 * already learned. A tap reaches SelectSavesLine, which fills SelectedLine, and
 * CheckSelectedEffect then learns that skill and hides its line. The methods share SelectedSquad,
 * the skill list kept by HasPointsFromLevel, Lines and SelectedLine. A line's Index is its place
 * in the offered list, so learning a skill hides the line instead of renumbering the others.
 */
#include "screens/AvailableEffectsUiController.h"

#include "items/AvailableEffectsLevelOfHero.h"
#include "items/BonusEffect.h"
#include "map/DrawPath.h"
#include "map/MapPresenter.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/Widget.h"
#include "platform/World.h"
#include "screens/AvailableEffectsLine.h"
#include "screens/ScrollRect.h"
#include "turns/MainController.h"
#include "turns/PlayerController.h"
#include "units/UniteProperties.h"
#include "units/UniteSquad.h"

#include <algorithm>

namespace {
std::string L(const std::string& key) { return MainController::LocalString(key); }

void SetText(const Ref<Text>& text, const std::string& value) {
    if (Text* shown = text.Get()) shown->Value = value;
}
}  // namespace

AvailableEffectsUiController* AvailableEffectsUiController::Current() {
    World* world = World::Current();
    return world ? world->FindFirst<AvailableEffectsUiController>(true) : nullptr;
}

// Gives the squad's hero only when that unit is marked IsHero. HasPointsFromLevel does not ask for
// the mark, so Init checks both and builds no lines for an unmarked unit, even with points.
UniteProperties* AvailableEffectsUiController::Hero() const {
    UniteSquad* squad = SelectedSquad.Get();
    UniteProperties* hero = squad ? squad->Hero.Get() : nullptr;
    return hero && hero->IsHero ? hero : nullptr;
}

int AvailableEffectsUiController::HasPointsFromLevel(UniteSquad* uniteSquad) {
    // The remembered skill list is replaced before the early return, so a null squad also clears
    // the one kept from the last squad. Before "::" the name means the class, although a member
    // has the same name.
    AvailableEffectsLevelOfHero = uniteSquad ? AvailableEffectsLevelOfHero::Of(*uniteSquad) : nullptr;
    ::AvailableEffectsLevelOfHero* skills = AvailableEffectsLevelOfHero.Get();
    UniteProperties* hero = uniteSquad ? uniteSquad->Hero.Get() : nullptr;
    if (!skills || !hero) return 0;
    // A negative balance counts as none: -1 becomes 0, which keeps Init from building lines.
    return std::max(skills->GetAvailablePoints(hero->Level), 0);
}

void AvailableEffectsUiController::Init() {
    UniteSquad* squad = SelectedSquad.Get();
    if (!squad) return;
    // This must come before the lines are destroyed, because it removes the highlight through
    // Lines and empties SelectedLine, which would otherwise still refer to an old line.
    ClearSelection();
    for (const Ref<AvailableEffectsLine>& line : Lines) {
        if (!line) continue;
        line->Object().SetActive(false);
        GetWorld().Destroy(&line->Object());
    }
    Lines.clear();
    // This call also refreshes the remembered skill list, so it has to run before the list is read
    // on the next line.
    int points = HasPointsFromLevel(squad);
    ::AvailableEffectsLevelOfHero* skills = AvailableEffectsLevelOfHero.Get();
    UniteProperties* hero = Hero();
    Widget* container = LinesContainer.Get();
    // Without points nothing is listed at all, so VisibleLines stays empty and TryOpen refuses to
    // open.
    if (points > 0 && skills && hero && container && LinePrefab.IsSet()) {
        std::vector<const BonusEffect*> offered = skills->GetAvailable(hero->Level);
        skills->EnsureCheckedEffects();
        for (std::size_t i = 0; i < offered.size(); ++i) {
            Result<SceneObject*> made = GetWorld().Instantiate(LinePrefab.Path, &container->Object());
            AvailableEffectsLine* line = made ? (*made)->GetComponent<AvailableEffectsLine>() : nullptr;
            if (!line) {
                Log::Warning("skill screen: the line \"" + LinePrefab.Path + "\" cannot be shown" +
                             (made ? std::string(" (no AvailableEffectsLine in it)") : ": " + made.Error()));
                // An object built without the line component never enters Lines, so it is
                // destroyed here or nothing would clear it later. The loop stops because every
                // line uses the same template.
                if (made) GetWorld().Destroy(*made);
                break;
            }
            bool learned = i < skills->CheckedEffects.size() && skills->CheckedEffects[i];
            line->Object().SetActive(!learned);
            line->Index = static_cast<int>(i);
            line->AvailableEffectsUiController = this;
            line->SetHighlighted(false);
            if (::Text* name = line->Text.Get()) name->Value = offered[i] ? L(offered[i]->Name) : "";
            Lines.emplace_back(line);
        }
    }
    LayoutLines();
    // The text must be set after ClearSelection, which blanks the description.
    if (VisibleLines().empty()) SetText(DescriptionText, L(NO_SKILLS_TEXT));
    ShowPoints(points);
    if (::ScrollRect* list = ScrollRect.Get()) list->SetVerticalNormalizedPosition(1.0f);
}

bool AvailableEffectsUiController::TryOpen(UniteSquad* squad) {
    SelectedSquad = squad;
    // Init runs while the screen may still be hidden, since its result decides whether to open.
    // With a null squad it returns at once and Close below removes any lines left over.
    Init();
    if (!squad || VisibleLines().empty()) {
        Close();
        return false;
    }
    Object().SetActive(true);
    ActionSoundPlay();
    return true;
}

void AvailableEffectsUiController::OpenSelectedHero() {
    PlayerController* human = MainController::CurrentUserPlayer();
    DrawPath* hero = human ? human->TargetMapHero.Get() : nullptr;
    UniteSquad* squad = hero ? hero->CurrentUniteSquad() : nullptr;
    // With no hero selected the button does nothing. The message below is kept for a hero that has
    // nothing to learn.
    if (!squad) return;
    if (!TryOpen(squad)) MainController::UserLog(L(NO_SKILLS_KEY));
}

void AvailableEffectsUiController::ShowPoints(int points) {
    SetText(PointsText, L(POINTS_KEY) + ": " + std::to_string(std::max(points, 0)));
}

// Tests each line's own active flag, not whether its parents show, so TryOpen gets a correct
// answer before the screen itself is activated.
std::vector<AvailableEffectsLine*> AvailableEffectsUiController::VisibleLines() const {
    std::vector<AvailableEffectsLine*> shown;
    for (const Ref<AvailableEffectsLine>& line : Lines)
        if (line && line->Object().ActiveSelf()) shown.push_back(line.Get());
    return shown;
}

// Stacks only the lines still showing, so it must run after a line is hidden for the gap to close.
void AvailableEffectsUiController::LayoutLines() {
    std::vector<Widget*> boxes;
    for (AvailableEffectsLine* line : VisibleLines()) boxes.push_back(line->GetComponent<Widget>());
    if (::ScrollRect* list = ScrollRect.Get()) list->StackLines(boxes, LINE_SPACING);
}

void AvailableEffectsUiController::ClearSelection() {
    for (const Ref<AvailableEffectsLine>& line : Lines)
        if (line) line->SetHighlighted(false);
    SelectedLine.Reset();
    SetText(DescriptionText, "");
}

void AvailableEffectsUiController::SelectSavesLine(AvailableEffectsLine* savesLine) {
    // Has to be read before ClearSelection, which resets SelectedLine. A second tap on the same
    // line thus ends with nothing selected.
    bool wasSelected = savesLine && SelectedLine == savesLine;
    ClearSelection();
    if (!savesLine || wasSelected) return;
    SelectedLine = savesLine;
    savesLine->SetHighlighted(true);
    ::AvailableEffectsLevelOfHero* skills = AvailableEffectsLevelOfHero.Get();
    UniteProperties* hero = Hero();
    if (!skills || !hero) return;
    std::vector<const BonusEffect*> offered = skills->GetAvailable(hero->Level);
    // A negative Index turns into a huge unsigned number and fails the range check below, leaving
    // the description empty.
    std::size_t index = static_cast<std::size_t>(savesLine->Index);
    if (index < offered.size() && offered[index]) SetText(DescriptionText, L(offered[index]->Description));
}

void AvailableEffectsUiController::CheckSelectedEffect() {
    AvailableEffectsLine* line = SelectedLine.Get();
    UniteSquad* squad = SelectedSquad.Get();
    if (!squad) return;
    UniteProperties* hero = Hero();
    ::AvailableEffectsLevelOfHero* skills = AvailableEffectsLevelOfHero.Get();
    if (!hero || !skills) {
        ClearSelection();
        return;
    }
    using Refusals = ::AvailableEffectsLevelOfHero::LearnRefusals;
    // With nothing selected the index is -1. LearnSkill has to refuse it, because the success
    // branch uses the line without another check.
    const Refusals refusal = skills->LearnSkill(line ? line->Index : -1, hero->Level, squad);
    if (refusal == Refusals::None) {
        // The line goes once the skill is really learned.
        line->Object().SetActive(false);
        LayoutLines();
        ActionSoundPlay2();
    }
    // The points are read again after LearnSkill, so the label shows what is left on success and
    // the unchanged balance on refusal.
    ShowPoints(skills->GetAvailablePoints(hero->Level));
    // Clearing empties the description, so the refusal text is written after it. If no lines
    // remain, the last check overwrites that text on the screen, while the user log keeps the
    // refusal.
    ClearSelection();
    if (refusal != Refusals::None) {
        const std::string message = L(::AvailableEffectsLevelOfHero::TextKey(refusal));
        SetText(DescriptionText, message);
        MainController::UserLog(message);
    }
    if (VisibleLines().empty()) SetText(DescriptionText, L(NO_SKILLS_KEY));
}

void AvailableEffectsUiController::Close() {
    for (const Ref<AvailableEffectsLine>& line : Lines) {
        if (!line) continue;
        line->Object().SetActive(false);
        GetWorld().Destroy(&line->Object());
    }
    Lines.clear();
    SelectedLine.Reset();
    // The points are counted afresh, as skills may have been learned since Init. The button is
    // only ever hidden here; with points left it stays as it is.
    if (HasPointsFromLevel(SelectedSquad.Get()) <= 0)
        if (MapPresenter* presenter = MainController::CurrentPresenter()) presenter->ShowPlusButton(false);
    BaseUnitePanel::Close();
}

bool AvailableEffectsUiController::IsShown() const { return Object().ActiveSelf(); }

void AvailableEffectsUiController::DescribeFields(FieldTable<AvailableEffectsUiController>& table) {
    BaseUnitePanel::DescribeFields(table);
    table.Field("ScrollRect", &AvailableEffectsUiController::ScrollRect)
        .Field("LinesContainer", &AvailableEffectsUiController::LinesContainer)
        .Field("LinePrefab", &AvailableEffectsUiController::LinePrefab)
        .Field("DescriptionText", &AvailableEffectsUiController::DescriptionText)
        .Field("PointsText", &AvailableEffectsUiController::PointsText)
        .Action("CheckSelectedEffect", &AvailableEffectsUiController::CheckSelectedEffect)
        .Action("OpenSelectedHero", &AvailableEffectsUiController::OpenSelectedHero);
}
