#include "battle/presentation/BattleCanvasController.h"

#include "battle/BattleController.h"
#include "battle/presentation/BattleTexts.h"
#include "battle/presentation/UiUniteBattlePanel.h"
#include "battle/presentation/UiUniteIndication.h"
#include "items/ItemInventory.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/Widget.h"
#include "platform/World.h"
#include "screens/SimpleInventoryPanelController.h"
#include "units/Attack.h"
#include "units/AttackTypes.h"
#include "units/UniteProperties.h"

namespace {
const char* AREA_NAMES[] = {"NearTarget", "All"};

constexpr float SHEET_LINE_HEIGHT = 16.0f;  // pixels per stat line at the reference height

// A stat sheet column: the labels in one text, the values in the one beside it.
struct Sheet {
    std::string Labels;
    std::string Values;
    int Lines = 0;
    void Add(const std::string& label, const std::string& value) {
        Labels += battle_texts::Get(label) + "\n";
        Values += value + "\n";
        ++Lines;
    }
    void Show(Text* labels, Text* values) const {
        for (Text* text : {labels, values}) {
            if (!text) continue;
            text->Value = text == labels ? Labels : Values;
            text->OffsetMax.y = text->OffsetMin.y + SHEET_LINE_HEIGHT * static_cast<float>(Lines);
        }
    }
};

std::string TypeList(const std::vector<AttackTypes>& types) {
    std::string out;
    for (AttackTypes type : types) out += (out.empty() ? "" : " / ") + battle_texts::Get(attack_types::Name(type));
    return out;
}
}  // namespace

BattleController* BattleCanvasController::Battle() {
    if (!_battleController) _battleController = GetWorld().FindFirst<BattleController>(true);
    return _battleController.Get();
}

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
    SceneObject* panel = UnitePanel.Get();
    if (!panel) return;
    panel->SetActive(true);
    if (auto* image = UnitePanelImage.Get()) image->Sprite = unite.UniteSpritePath;
    if (auto* name = UnitePanelName.Get()) name->Value = battle_texts::Get(unite.Name);
    if (auto* description = UnitePanelDescription.Get()) description->Value = battle_texts::Get(unite.Description);
    Sheet first;
    first.Add("Level", std::to_string(unite.Level));
    first.Add("Hp", std::to_string(unite.Hp) + " / " + std::to_string(unite.MaxHp));
    std::string weapons, attack, kinds;
    for (std::size_t i = 0; i < unite.Attacks.size(); ++i) {
        ::Attack* own = unite.Attacks[i].Get();
        if (!own) continue;
        own->SetOwner(&unite);
        bool twice = own->EffectType == ::Attack::EffectTypes::DoubleAttack;
        weapons += (i ? " / " : "") + battle_texts::Get(own->Name) + (i == 0 && twice ? " x2" : "");
        kinds += (i ? " / " : "") + battle_texts::Get(attack_types::Name(own->AttackTypesList));
        if (i == 0) {
            attack = own->GetInstantAttackDamageInfo();
            if (twice) attack += " / " + attack;
        } else if (own->GetInstantAttackDamage() > 0) {
            attack += " / " + own->GetInstantAttackDamageInfo();
        } else if (own->EffectType == ::Attack::EffectTypes::PeriodicDamage) {
            attack += " / " + std::to_string(own->GetPeriodicAttackDamage());
        }
    }
    first.Add("WeaponType", weapons);
    first.Add("Attack", attack);
    first.Add("AttackType", kinds);
    first.Add("Area", battle_texts::Get(AREA_NAMES[static_cast<int>(unite.DamageAreaType)]));
    first.Add("TargetCount",
              battle_texts::Get(unite.TargetCount == UniteProperties::TargetCountTypes::All ? "All" : "One"));
    first.Add("TargetType",
              battle_texts::Get(unite.TargetType == UniteProperties::TargetTypes::MyOwn ? "MyOwn" : "Foreign"));
    first.Add("Accuracy", unite.GetAccuracyInfo() + "%");
    first.Add("Initiative", unite.GetInitiativeInfo() + "%");
    Sheet second;
    second.Add("Exp", std::to_string(unite.Experience) + " / " + std::to_string(unite.GetExperianceForNextLevel()));
    second.Add("Defense", unite.GetDefenceInfo() + "%");
    second.Add("Evasiveness", unite.GetEvasivenessInfo() + "%");
    second.Add("Block", std::to_string(unite.Block) + "%");
    if (!unite.Immunity.empty()) second.Add("Immunity", TypeList(unite.Immunity));
    if (!unite.Shield.empty()) second.Add("Shield", TypeList(unite.Shield));
    first.Show(UnitePanelColumn1.Get(), UnitePanelValues1.Get());
    second.Show(UnitePanelColumn2.Get(), UnitePanelValues2.Get());
}

void BattleCanvasController::CloseUnitePanel() {
    if (auto* panel = UnitePanel.Get()) panel->SetActive(false);
}

void BattleCanvasController::ShowResult(const std::string& text, bool isWin,
                                        const std::vector<Ref<ItemInventory>>& loot) {
    _loot = loot;
    ShowCommands(false);
    if (auto* button = AutoBattleButton.Get()) button->SetActive(false);
    if (auto* label = OkText.Get()) {
        label->Value = text;
        label->TextColor = isWin ? glm::vec4(0.98f, 0.84f, 0.36f, 1) : glm::vec4(0.92f, 0.36f, 0.28f, 1);
    }
    if (auto* panel = OkPanel.Get()) panel->SetActive(true);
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
void BattleCanvasController::InfoOnOff() { SetInfoOnOff(); }

void BattleCanvasController::ResultOk() {
    if (auto* panel = OkPanel.Get()) panel->SetActive(false);
    if (!_loot.empty() && LootPanel) {
        std::string names;
        for (const auto& item : _loot) {
            if (!item) continue;
            names += (names.empty() ? "" : ", ") + battle_texts::Get(item->Name);
        }
        if (auto* text = LootText.Get()) text->Value = names;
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

void BattleCanvasController::DescribeFields(FieldTable<BattleCanvasController>& table) {
    table.Field("OkPanel", &BattleCanvasController::OkPanel)
        .Field("OkText", &BattleCanvasController::OkText)
        .Field("LootPanel", &BattleCanvasController::LootPanel)
        .Field("LootText", &BattleCanvasController::LootText)
        .Field("LootList", &BattleCanvasController::LootList)
        .Field("AutoBattleImage", &BattleCanvasController::AutoBattleImage)
        .Field("InfoImage", &BattleCanvasController::InfoImage)
        .Field("GridButtonImage", &BattleCanvasController::GridButtonImage)
        .Field("ButtonsPanel", &BattleCanvasController::ButtonsPanel)
        .Field("AutoBattleButton", &BattleCanvasController::AutoBattleButton)
        .Field("TurnText", &BattleCanvasController::TurnText)
        .Field("SelectedImagePrefab", &BattleCanvasController::SelectedImagePrefab)
        .Field("TargetImagePrefab", &BattleCanvasController::TargetImagePrefab)
        .Field("UnitePanel", &BattleCanvasController::UnitePanel)
        .Field("UnitePanelImage", &BattleCanvasController::UnitePanelImage)
        .Field("UnitePanelName", &BattleCanvasController::UnitePanelName)
        .Field("UnitePanelDescription", &BattleCanvasController::UnitePanelDescription)
        .Field("UnitePanelColumn1", &BattleCanvasController::UnitePanelColumn1)
        .Field("UnitePanelColumn2", &BattleCanvasController::UnitePanelColumn2)
        .Field("UnitePanelValues1", &BattleCanvasController::UnitePanelValues1)
        .Field("UnitePanelValues2", &BattleCanvasController::UnitePanelValues2)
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
