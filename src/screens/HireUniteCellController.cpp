/*
 * Fills one cell of the hire panel from a unit template and passes its presses on to the castle
 * screen. Init must run first: it stores the panel and the template path that both button actions
 * depend on. Those actions walk from the panel to its castle screen on every press, and a missing
 * link ends them without effect.
 */
#include "screens/HireUniteCellController.h"

#include "platform/AudioSource.h"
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

void HireUniteCellController::Init(const std::string& unitePrefabPath, HireUnitePanelController* panel) {
    _hireUnitePanelController = panel;
    _unitePrefabPath = unitePrefabPath;
    TemplateCopy copy(GetWorld(), unitePrefabPath);
    // A path that yields no root object and a root without UniteProperties end the same way: the
    // cell is hidden, with no price read and no click handler set.
    UniteProperties* unite = copy.Root() ? copy.Root()->GetComponent<UniteProperties>() : nullptr;
    if (!unite) {
        Object().SetActive(false);
        return;
    }
    // Name and price are kept as plain values, so UniteName and Price need no template after Init
    // returns.
    _uniteName = unite->Name;
    _price = unite->MoneyCostToHireUnite;
    if (Image* image = UniteImage.Get()) image->Sprite = unite->UniteSpritePath;
    if (Text* name = UniteNameText.Get()) name->Value = MainController::LocalString(unite->Name);
    if (Text* money = MoneyText.Get()) money->Value = std::to_string(unite->MoneyCostToHireUnite);
    if (Button* hire = HireButton.Get()) {
        // The handler holds a Ref and tests it on each click, because the panel destroys its cells
        // on clearing and a raw this could dangle.
        Ref<HireUniteCellController> self = this;
        hire->OnClick = [self] {
            if (HireUniteCellController* cell = self.Get()) cell->HireUnite();
        };
    }
}

void HireUniteCellController::HireUnite() {
    HireUnitePanelController* panel = _hireUnitePanelController.Get();
    CastlePanelController* screen = panel ? panel->CastlePanelController.Get() : nullptr;
    // A refused hire returns here, with no sound and the gold text unchanged.
    if (!screen || !screen->TryHireUnite(_unitePrefabPath)) return;
    screen->ActionSoundPlay2();
    panel->ShowGold();  // the panel stays open for the next hire
}

void HireUniteCellController::GetUniteInfo() {
    HireUnitePanelController* panel = _hireUnitePanelController.Get();
    CastlePanelController* screen = panel ? panel->CastlePanelController.Get() : nullptr;
    UnitePanelController* info = screen ? screen->UnitePanel() : nullptr;
    UniteProperties* unite = info ? UniteTemplateRecords::Record(GetWorld(), _unitePrefabPath) : nullptr;
    if (unite) info->Init(unite, MainController::CurrentUserPlayer());
}

void HireUniteCellController::DescribeFields(FieldTable<HireUniteCellController>& table) {
    table.Field("MoneyText", &HireUniteCellController::MoneyText)
        .Field("UniteNameText", &HireUniteCellController::UniteNameText)
        .Field("UniteImage", &HireUniteCellController::UniteImage)
        .Field("HireButton", &HireUniteCellController::HireButton)
        .Action("HireUnite", &HireUniteCellController::HireUnite)
        .Action("GetUniteInfo", &HireUniteCellController::GetUniteInfo);
}
