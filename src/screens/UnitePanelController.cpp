/*
 * Fills the unit information panel from one unit record and starts its promotion preview. Init
 * remembers the unit and the player, shows the panel and fills portrait, stat sheet, name and
 * description, treating the image and the texts as optional. InitCarrier then finds the unit's
 * career stage, takes the next profession from it and hands that profession's template record to
 * the preview. Close empties the preview before the base class closes the panel. DescriptionKey
 * and FindCareerStage are static and use no panel state, so they can be called without an open
 * panel.
 */
#include "screens/UnitePanelController.h"

#include "platform/SceneObject.h"
#include "platform/Widget.h"
#include "platform/World.h"
#include "screens/CarrierPanelController.h"
#include "screens/UniteTemplateRecords.h"
#include "turns/MainController.h"
#include "turns/PlayerController.h"
#include "units/CareerUniteStage.h"
#include "units/RaceOfUnites.h"
#include "units/SquadHero.h"
#include "units/UniteProperties.h"
#include "units/UniteSquad.h"

// The keys must equal UniteProperties::Name letter for letter, odd spellings included, because
// DescriptionKey looks them up exactly. The values are themselves keys that Init passes to
// MainController::LocalString, so rewording one also changes which translation is asked for.
const std::map<std::string, std::string> UnitePanelController::UnitesDescriptions = {
    {"Tief", "Most cunning of thieves, smears his daggers with poison"},
    {"Bandit", "His lot is thefts and robberies"},
    {"Peasant", "Lost everything he had and took up pitchfork"},
    {"Archer", "Continuous training with bow taught them to hit any target on battlefield"},
    {"Ghost", "Her cry paralyzes travelers"},
    {"Fire Imp", "Forbidden ritual freed these creatures"},
    {"Imp Renegade", "Lesser demon who escaped from underworld"},
    {"Peasant Zombie", "Dead peasant raised from grave by dark magic"},
    {"Skeleton", "Living skeleton of fallen warrior"},
    {"Werewolf", "Invulnerable to attacks with conventional weapons cursed man"},
    {"Troll Shaman", "With his mad dances he strengthens his fellow tribesmen with spirits of wind and fire"},
    {"Bone Shaman", "Inspires spirits of wind and fire weakening enemy soldiers"},
    {"Gold Shaman", "Experienced summoner of spirits of wind and fire, which strengthens fellow"},
    {"Goblin", "Small green-skinned creatures"},
    {"Goblin Archer", "Small green-skinned creatures"},
    {"Wild Orc", "Feral green-skinned brutes"},
    {"Axe Warrior", "For skill with axe he earned right to fight on the front line"},
    {"Orc Monk", "Dedicated servants of cult of beast. They fight with brass knuckles made from animal bones"},
    {"Goblin Bomber", "Most resourceful members of family have mastered secret of gunpowder"},
    {"Goblin Scout", "Agile and accurate scouts of tribe"},
};

namespace {
// No race and an unknown key both give null, which lets FindCareerStage try one race after the
// other without checks of its own.
CareerUniteStage* StageIn(RaceOfUnites* race, const std::string& key) {
    if (!race) return nullptr;
    const auto& stages = race->AllCareerUniteStages();
    auto found = stages.find(key);
    return found == stages.end() ? nullptr : found->second.Get();
}
}  // namespace

std::string UnitePanelController::DescriptionKey(const UniteProperties& unite) {
    if (!unite.Description.empty()) return unite.Description;
    auto found = UnitesDescriptions.find(unite.Name);
    return found == UnitesDescriptions.end() ? unite.Description : found->second;
}

// A unit in a hero's squad is looked up in that hero's race first, whoever playerController is.
// The fallback also runs when that race has no stage under the unit's prefab path.
CareerUniteStage* UnitePanelController::FindCareerStage(UniteProperties& unite, PlayerController* playerController) {
    UniteSquad* squad = unite.CurrentUniteSquad();
    SquadHero* hero = squad ? squad->DrawPath() : nullptr;
    if (CareerUniteStage* stage = StageIn(hero ? hero->Race() : nullptr, unite.MainUnitePrefabPath)) return stage;
    return StageIn(playerController ? playerController->RaceOfUnites() : nullptr, unite.MainUnitePrefabPath);
}

// The references are stored before the null check, so Init without a unit makes TargetUnite return
// none while the panel keeps the visibility and the content it had.
void UnitePanelController::Init(UniteProperties* targetUnite, PlayerController* playerController) {
    _targetUnite = targetUnite;
    _playerController = playerController;
    if (!targetUnite) return;
    Object().SetActive(true);
    ActionSoundPlay();
    if (Image* portrait = TargetUniteImage.Get()) portrait->Sprite = targetUnite->UniteSpritePath;
    InitUnitePropertiesPanel(UnitePropertiesPanel1.Get(), UnitePropertiesPanel2.Get(), targetUnite);
    if (Text* name = UniteNameText.Get()) name->Value = MainController::LocalString(targetUnite->Name);
    if (Text* description = UniteDescriptionText.Get()) {
        std::string key = DescriptionKey(*targetUnite);
        // An empty key means that neither the unit nor the table has a description; the text is
        // then blanked so that the previous unit's does not stay.
        description->Value = key.empty() ? "" : MainController::LocalString(key);
    }
    if (CarrierPanelController) InitCarrier(*targetUnite, playerController);
}

void UnitePanelController::InitCarrier(UniteProperties& unite, PlayerController* playerController) {
    ::CarrierPanelController* preview = CarrierPanelController.Get();
    // The preview shows only what this unit's career says; a previous unit's preview goes first.
    preview->Clear();
    CareerUniteStage* stage = FindCareerStage(unite, playerController);
    // Leaving here keeps the preview cleared, which is how a unit outside the career trees shows
    // no promotion.
    if (!stage) return;
    // Starts null so that, if the call sets no stage, no template is read and the preview gets a
    // null unit together with the hasCarrier answer.
    CareerUniteStage* next = nullptr;
    bool hasCarrier = stage->TryGetNextLevelCareerInfo(next);
    UniteProperties* nextUnite = next ? UniteTemplateRecords::Record(GetWorld(), next->UnitePrefabPath) : nullptr;
    preview->Init(TargetUniteImage.Get(), nextUnite, hasCarrier);
}

void UnitePanelController::Close() {
    if (::CarrierPanelController* preview = CarrierPanelController.Get()) preview->Clear();
    BaseUnitePanel::Close();
}

void UnitePanelController::DescribeFields(FieldTable<UnitePanelController>& table) {
    BaseUnitePanel::DescribeFields(table);
    table.Field("UnitePropertiesPanel1", &UnitePanelController::UnitePropertiesPanel1)
        .Field("UnitePropertiesPanel2", &UnitePanelController::UnitePropertiesPanel2)
        .Field("TargetUniteImage", &UnitePanelController::TargetUniteImage)
        .Field("UniteNameText", &UnitePanelController::UniteNameText)
        .Field("UniteDescriptionText", &UnitePanelController::UniteDescriptionText)
        .Field("CarrierPanelController", &UnitePanelController::CarrierPanelController);
}
