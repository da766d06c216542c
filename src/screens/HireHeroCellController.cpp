/*
 * Turns a hero squad template into one cell of the hire panel and passes hire and info requests on
 * to the castle screen. Init reads a temporary copy of the template and keeps plain values from
 * it, such as paths, name and price, because the copy does not last. HireHero and GetUniteInfo
 * work from those values and reach the castle screen through the hire panel, so Init has to run
 * first.
 */
#include "screens/HireHeroCellController.h"

#include "map/DrawPath.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/Widget.h"
#include "platform/World.h"
#include "screens/CastlePanelController.h"
#include "screens/HireUnitePanelController.h"
#include "screens/TemplateCopy.h"
#include "screens/UnitePanelController.h"
#include "screens/UniteTemplateRecords.h"
#include "turns/MainController.h"
#include "units/UniteProperties.h"
#include "units/UniteSquad.h"

void HireHeroCellController::Init(const std::string& heroSquadPrefabPath, HireUnitePanelController* panel) {
    _hireUnitePanelController = panel;
    _heroSquadPrefab = heroSquadPrefabPath;
    TemplateCopy copy(GetWorld(), heroSquadPrefabPath);
    UniteSquad* squad = UniteSquad::GetCurrentUniteSquad(copy.Root());
    UniteProperties* hero = nullptr;
    // Inactive units are searched too, and the first one marked as hero wins; later ones are
    // passed over.
    if (squad)
        for (UniteProperties* unite : squad->Object().GetComponentsInChildren<UniteProperties>(true))
            if (unite->IsHero && !hero) hero = unite;
    // A cell that hides here has its template path and panel set, but gets no new name, price or
    // click handler.
    if (!hero) {
        Object().SetActive(false);
        return;
    }
    // The map hero is looked up from the root of the copy, not from the squad's object.
    DrawPath* mapHero = copy.Root()->GetComponentInChildren<DrawPath>(true);
    _uniteName = mapHero && !mapHero->Name.empty() ? mapHero->Name : hero->Name;
    _price = hero->MoneyCostToHireUnite;
    _heroUnitePrefab = hero->MainUnitePrefabPath;
    if (Image* image = UniteImage.Get()) image->Sprite = hero->UniteSpritePath;
    if (Text* name = UniteNameText.Get())
        name->Value = MainController::LocalString(_uniteName.empty() ? UNNAMED_HERO_KEY : _uniteName);
    if (Text* money = MoneyText.Get()) money->Value = std::to_string(_price);
    if (Button* hire = HireButton.Get()) {
        // The handler holds a Ref instead of a bare this and checks it at each click, so a click
        // after the cell is gone does nothing.
        Ref<HireHeroCellController> self = this;
        hire->OnClick = [self] {
            if (HireHeroCellController* cell = self.Get()) cell->HireHero();
        };
    }
}

void HireHeroCellController::HireHero() {
    HireUnitePanelController* panel = _hireUnitePanelController.Get();
    CastlePanelController* screen = panel ? panel->CastlePanelController.Get() : nullptr;
    // A refused hire ends here, with no sound and the gold display untouched.
    if (!screen || !screen->TryHireHero(_heroSquadPrefab)) return;
    screen->ActionSoundPlay2();
    panel->ShowGold();  // the panel stays open for the next hire
}

void HireHeroCellController::GetUniteInfo() {
    HireUnitePanelController* panel = _hireUnitePanelController.Get();
    CastlePanelController* screen = panel ? panel->CastlePanelController.Get() : nullptr;
    UnitePanelController* info = screen ? screen->UnitePanel() : nullptr;
    if (!info) return;
    // Tested after the panel check, so the warning is logged just when there is a panel that could
    // have shown the hero.
    if (_heroUnitePrefab.empty()) {
        Log::Warning("hero squad \"" + _heroSquadPrefab + "\": its hero names no template of its own to show");
        return;
    }
    // The unit read in Init belonged to the temporary copy, so the hero is fetched again by its
    // template path; without a record nothing opens.
    if (UniteProperties* hero = UniteTemplateRecords::Record(GetWorld(), _heroUnitePrefab)) info->Init(hero, nullptr);
}

void HireHeroCellController::DescribeFields(FieldTable<HireHeroCellController>& table) {
    table.Field("MoneyText", &HireHeroCellController::MoneyText)
        .Field("UniteNameText", &HireHeroCellController::UniteNameText)
        .Field("UniteImage", &HireHeroCellController::UniteImage)
        .Field("HireButton", &HireHeroCellController::HireButton)
        .Action("HireHero", &HireHeroCellController::HireHero)
        .Action("GetUniteInfo", &HireHeroCellController::GetUniteInfo);
}
