#include "screens/CastlePanelController.h"

#include "battle/presentation/BattleTexts.h"
#include "battle/presentation/UiUniteIndication.h"
#include "items/Inventory.h"
#include "items/ItemInventory.h"
#include "map/DrawPath.h"
#include "map/FogOfWar.h"
#include "map/FogOfWarObject.h"
#include "map/MapCastle.h"
#include "platform/AudioSource.h"
#include "platform/Collider.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/Widget.h"
#include "platform/World.h"
#include "screens/HireUnitePanelController.h"
#include "screens/InventoryPanelController.h"
#include "screens/MapHeroPanelController.h"
#include "screens/ResourcesPanelController.h"
#include "screens/TeamUnitesPanelController.h"
#include "screens/TemplateCopy.h"
#include "screens/UnitePanelController.h"
#include "turns/MainController.h"
#include "turns/PlayerController.h"
#include "units/SquadArrangement.h"
#include "units/UniteProperties.h"
#include "units/UniteSquad.h"

#include <algorithm>

namespace {
// What the player reads, as language keys.
constexpr const char* HIRED_KEY = "{0} joins the garrison for {1} gold";
constexpr const char* GARRISON_FULL_KEY = "The garrison has no room for {0}";
constexpr const char* NO_CELL_KEY = "No free place in the garrison fits {0}";
constexpr const char* NO_MONEY_KEY = "Not enough gold: {0} costs {1}";
constexpr const char* NO_OWNER_KEY = "Nobody owns this castle";
constexpr const char* HERO_HIRED_KEY = "{0} is hired for {1} gold and stands in the garrison";
constexpr const char* HERO_IN_CASTLE_KEY = "A hero already stands in this castle";
constexpr const char* HERO_NO_MONEY_KEY = "Not enough gold to hire {0}: the squad costs {1}";
constexpr const char* UNNAMED_HERO_KEY = "a new hero";
constexpr const char* SELECT_UNITE_KEY = "Select a unit first";
constexpr const char* HEALED_KEY = "{0} is healed for {1} gold";
constexpr const char* HEAL_DEAD_KEY = "{0} has fallen: resurrect it first";
constexpr const char* FULL_HP_KEY = "{0} is already at full health";
constexpr const char* HEAL_NO_MONEY_KEY = "Not enough gold to heal {0}";
constexpr const char* RESURRECTED_KEY = "{0} is resurrected for {1} gold";
constexpr const char* NOT_DEAD_KEY = "{0} is alive and needs no resurrection";
constexpr const char* NO_PAYER_KEY = "Nobody can pay for {0}";
constexpr const char* DISMISSED_KEY = "{0} leaves the squad";
constexpr const char* HERO_STAYS_KEY = "The hero cannot be dismissed";
constexpr const char* SELECT_ITEM_KEY = "Select an item first";
constexpr const char* NO_SQUAD_THERE_KEY = "No hero stands in the castle to lead that unit";
constexpr const char* ITEM_MOVED_KEY = "{0} is moved";
constexpr const char* ITEM_NOT_MOVED_KEY = "{0} cannot be moved there";
constexpr const char* TWO_HEROES_KEY = "Two heroes meet";
constexpr const char* GARRISON_KEY = "Garrison";
constexpr const char* CASTLE_STORE_KEY = "Castle store";
constexpr const char* SECOND_SQUAD_KEY = "Second hero's squad";
constexpr const char* SECOND_BAG_KEY = "Second hero's bag";

std::string Local(const std::string& key) { return MainController::LocalString(key); }

std::string Says(const char* key, const std::string& a0 = "", const std::string& a1 = "") {
    return battle_texts::Format(Local(key), a0, a1);
}

// The unit record of a template: whether it is a giant, its name and its price.
struct UniteTemplate {
    bool Found = false;
    bool IsGiant = false;
    std::string Name;
    int Price = 0;
};

UniteTemplate ReadUnite(World& world, const std::string& path) {
    UniteTemplate read;
    TemplateCopy copy(world, path);
    UniteProperties* unite = copy.Root() ? copy.Root()->GetComponent<UniteProperties>() : nullptr;
    if (!unite) return read;
    read.Found = true;
    read.IsGiant = unite->IsGiant;
    read.Name = unite->Name;
    read.Price = unite->MoneyCostToHireUnite;
    return read;
}

UniteTemplate ReadHero(World& world, const std::string& path) {
    UniteTemplate read;
    TemplateCopy copy(world, path);
    UniteSquad* squad = UniteSquad::GetCurrentUniteSquad(copy.Root());
    if (!squad) return read;
    for (UniteProperties* unite : squad->Object().GetComponentsInChildren<UniteProperties>(true)) {
        if (!unite->IsHero) continue;
        DrawPath* mapHero = copy.Root()->GetComponentInChildren<DrawPath>(true);
        read.Found = true;
        read.Name = mapHero && !mapHero->Name.empty() ? mapHero->Name : unite->Name;
        read.Price = unite->MoneyCostToHireUnite;
        break;
    }
    return read;
}
}  // namespace

CastlePanelController* CastlePanelController::Current(bool twoHeroes) {
    World* world = World::Current();
    if (!world) return nullptr;
    CastlePanelController* found = nullptr;
    world->Visit([&](SceneObject& object) {
        if (found) return;
        auto* screen = object.GetComponent<CastlePanelController>();
        if (screen && screen->TwoHeroes == twoHeroes) found = screen;
    });
    return found;
}

SceneObject& CastlePanelController::ScreenObject() const {
    SceneObject* screen = Screen.Get();
    return screen ? *screen : Object();
}

bool CastlePanelController::IsShown() const { return ScreenObject().ActiveSelf(); }

void CastlePanelController::Show() {
    if (HireUnitePanelController* panel = _hireUnitePanelController.Get()) panel->Close();
    if (Text* status = StatusText.Get()) status->Value.clear();
    ScreenObject().SetActive(true);
}

void CastlePanelController::Init(::MapCastle* mapCastle) {
    if (!mapCastle) return;
    _mapCastle = mapCastle;
    _heroUniteSquad = mapCastle->HeroUniteSquad.Get();
    _castleUniteSquad = mapCastle->CastleGarrisonUniteSquad.Get();
    _castleInventory = mapCastle->Inventory.Get();
    if (Text* title = TitleText.Get()) title->Value = Local(mapCastle->Name);
    if (Text* label = RightSquadLabel.Get()) label->Value = Local(GARRISON_KEY);
    if (Text* label = RightBagLabel.Get()) label->Value = Local(CASTLE_STORE_KEY);
    if (SceneObject* buttons = CastleButtons.Get()) buttons->SetActive(true);
    Show();
    Reload();
}

void CastlePanelController::Init(DrawPath* hero1, DrawPath* hero2) {
    if (!hero1 || !hero2) return;
    _mapCastle.Reset();
    _heroUniteSquad = hero1->CurrentUniteSquad();
    _castleUniteSquad = hero2->CurrentUniteSquad();
    UniteSquad* second = _castleUniteSquad.Get();
    _castleInventory = second ? second->Inventory() : hero2->GetComponent<Inventory>();
    if (Text* title = TitleText.Get()) title->Value = Local(TWO_HEROES_KEY);
    if (Text* label = RightSquadLabel.Get()) label->Value = Local(SECOND_SQUAD_KEY);
    if (Text* label = RightBagLabel.Get()) label->Value = Local(SECOND_BAG_KEY);
    if (SceneObject* buttons = CastleButtons.Get()) buttons->SetActive(false);
    Show();
    Reload();
}

void CastlePanelController::Reload() {
    UniteSquad* left = _heroUniteSquad.Get();
    if (TeamUnitesPanelController* grid = HeroTeamUnitesPanelController.Get()) grid->Init(left);
    if (InventoryPanelController* bag = HeroInventoryPanelController.Get())
        bag->Init(left ? left->Inventory() : nullptr);
    if (TeamUnitesPanelController* grid = CastleTeamUnitesPanelController.Get()) grid->Init(_castleUniteSquad.Get());
    if (InventoryPanelController* store = CastleInventoryPanelController.Get()) store->Init(_castleInventory.Get());
    if (::ResourcesPanelController* resources = ResourcesPanelController.Get()) resources->Reload();
}

void CastlePanelController::WaitAndReload(double seconds) {
    Ref<CastlePanelController> self = this;
    GetWorld().After(*this, seconds, [self] {
        if (CastlePanelController* screen = self.Get(); screen && screen->IsShown()) screen->Reload();
    });
}

void CastlePanelController::Close() {
    if (TeamUnitesPanelController* grid = HeroTeamUnitesPanelController.Get()) grid->Clear();
    if (TeamUnitesPanelController* grid = CastleTeamUnitesPanelController.Get()) grid->Clear();
    for (const Ref<InventoryPanelController>& bag : {HeroInventoryPanelController, CastleInventoryPanelController}) {
        if (!bag) continue;
        bag->Clear();
        bag->ResetSelectedItemInventory();
    }
    if (HireUnitePanelController* panel = _hireUnitePanelController.Get()) panel->Close();
    if (UnitePanelShown()) UnitePanel()->Close();
    ScreenObject().SetActive(false);
}

HireUnitePanelController* CastlePanelController::HireUnitePanel() {
    if (HireUnitePanelController* panel = _hireUnitePanelController.Get()) return panel;
    if (!HireUnitePanelControllerPrefab.IsSet()) return nullptr;
    auto created = GetWorld().Instantiate(HireUnitePanelControllerPrefab.Path, &ScreenObject());
    if (!created) {
        Log::Warning("castle screen: cannot create the hire panel: " + created.Error());
        return nullptr;
    }
    HireUnitePanelController* panel = (*created)->GetComponentInChildren<HireUnitePanelController>(true);
    if (!panel) {
        Log::Warning("castle screen: \"" + HireUnitePanelControllerPrefab.Path + "\" has no HireUnitePanelController");
        return nullptr;
    }
    panel->CastlePanelController = this;
    panel->Object().SetActive(false);
    _hireUnitePanelController = panel;
    return panel;
}

bool CastlePanelController::IsMyAction() {
    MainController* main = MainController::CurrentMainController.Get();
    PlayerController* acting = main ? main->TargetPlayerController.Get() : nullptr;
    if (acting && acting->IsMine) return true;
    std::string text = battle_texts::Format("{0}.", Local(ACTIONS_BLOCKED_KEY));
    MainController::UserLog(text);
    if (CastlePanelController* screen = Current(false); screen && screen->IsShown())
        if (Text* status = screen->StatusText.Get()) status->Value = text;
    if (CastlePanelController* screen = Current(true); screen && screen->IsShown())
        if (Text* status = screen->StatusText.Get()) status->Value = text;
    return false;
}

void CastlePanelController::Say(const std::string& text) {
    MainController::UserLog(text);
    if (Text* status = StatusText.Get()) status->Value = text;
    if (HireUnitePanelController* panel = _hireUnitePanelController.Get(); panel && panel->IsShown())
        if (Text* status = panel->StatusText.Get()) status->Value = text;
}

void CastlePanelController::OpenHireUnitePanel() {
    if (!IsMyAction()) return;
    if (HireUnitePanelController* panel = HireUnitePanel()) panel->Init(_mapCastle.Get());
}

void CastlePanelController::OpenHireHeroSquadPanel() {
    if (!IsMyAction()) return;
    if (HireUnitePanelController* panel = HireUnitePanel()) panel->InitToHeroes(_mapCastle.Get());
}

bool CastlePanelController::TryHireUnite(const std::string& unitePrefab) {
    ::MapCastle* castle = _mapCastle.Get();
    UniteSquad* garrison = castle ? castle->CastleGarrisonUniteSquad.Get() : nullptr;
    if (!garrison) return false;
    UniteTemplate unite = ReadUnite(GetWorld(), unitePrefab);
    std::string name = Local(unite.Name);
    if (garrison->GetCountEmployedPositions() >= garrison->MaxCountUnites - (unite.IsGiant ? 1 : 0)) {
        Log::Info(GARRISON_FULL_TEXT);
        Say(Says(GARRISON_FULL_KEY, name));
        return false;
    }
    PlayerController* owner = castle->Owner.Get();
    if (!owner) {
        Say(Local(NO_OWNER_KEY));
        return false;
    }
    int gold = owner->Gold();
    UniteProperties* hired = nullptr;
    int left = garrison->HireUniteForMoney(gold, unitePrefab, hired);
    owner->ChangeGoldTo(left);
    // A unit that costs nothing is hired too, though the gold stays as it was.
    if (hired) {
        MainController::DebugLog("castle \"" + castle->Name + "\": hired \"" + unitePrefab + "\" for " +
                                 std::to_string(gold - left) + " gold, " + std::to_string(left) + " left");
        Say(Says(HIRED_KEY, Local(hired ? hired->Name : unite.Name), std::to_string(gold - left)));
        Reload();
        return true;
    }
    Log::Info(UNITE_NO_MONEY_TEXT);
    MainController::DebugLog("castle \"" + castle->Name + "\": \"" + unitePrefab + "\" not hired");
    if (unite.Found && gold >= unite.Price)
        Say(Says(NO_CELL_KEY, name));
    else
        Say(Says(NO_MONEY_KEY, name, std::to_string(unite.Price)));
    return false;
}

bool CastlePanelController::TryHireHero(const std::string& uniteSquadPrefab) {
    ::MapCastle* castle = _mapCastle.Get();
    if (!castle) return false;
    if (castle->HeroUniteSquad) {
        Log::Info(HERO_IN_CASTLE_TEXT);
        Say(Local(HERO_IN_CASTLE_KEY));
        return false;
    }
    PlayerController* owner = castle->Owner.Get();
    if (!owner) {
        Say(Local(NO_OWNER_KEY));
        return false;
    }
    UniteTemplate hero = ReadHero(GetWorld(), uniteSquadPrefab);
    int gold = owner->Gold();
    UniteSquad* squad = nullptr;
    int left = castle->HireUniteForMoney(gold, uniteSquadPrefab, squad);
    owner->ChangeGoldTo(left);
    DrawPath* mapHero = squad ? squad->GetComponentInParent<DrawPath>() : nullptr;
    if (squad && !mapHero) {
        // A squad without a map hero cannot stand in the castle: it leaves again and the gold comes back.
        Log::Warning("castle \"" + castle->Name + "\": \"" + uniteSquadPrefab + "\" has no map hero; nothing hired");
        owner->ChangeGoldTo(gold);
        left = gold;
        SceneObject* root = &squad->Object();
        while (root->Parent()) root = root->Parent();
        root->SetActive(false);
        GetWorld().Destroy(root);
        squad = nullptr;
    }
    // A squad that costs nothing is hired too, though the gold stays as it was.
    if (!squad) {
        Log::Info(HERO_NO_MONEY_TEXT);
        MainController::DebugLog("castle \"" + castle->Name + "\": hero squad \"" + uniteSquadPrefab + "\" not hired");
        Say(Says(HERO_NO_MONEY_KEY, Local(hero.Name.empty() ? UNNAMED_HERO_KEY : hero.Name),
                 std::to_string(hero.Price)));
        return false;
    }
    castle->HeroUniteSquad = squad;
    _heroUniteSquad = squad;
    mapHero->PlayerController = owner;
    mapHero->ShowFlag(owner->Color);
    // The acting player's heroes keep their contact spheres off (only standing heroes report).
    if (::SphereCollider* sphere = mapHero->SphereCollider.Get()) sphere->SetEnabled(false);
    if (FogOfWar* fog = FogOfWar::Instance.Get())
        if (FogOfWarObject* light = mapHero->GetComponentInChildren<FogOfWarObject>()) fog->AddNewLight(light);
    mapHero->HeroToGarrison(castle);
    owner->MapHeroes.emplace_back(mapHero);
    owner->SetTargetMapHero(mapHero);
    MainController::DebugLog("castle \"" + castle->Name + "\": hired the hero squad \"" + uniteSquadPrefab + "\" for " +
                             std::to_string(gold - left) + " gold, " + std::to_string(left) + " left");
    UniteProperties* leader = squad->Hero.Get();
    Say(Says(HERO_HIRED_KEY, Local(leader ? leader->Name : hero.Name), std::to_string(gold - left)));
    Reload();
    return true;
}

UniteProperties* CastlePanelController::SelectedUnite() const {
    if (TeamUnitesPanelController* left = HeroTeamUnitesPanelController.Get())
        if (UniteProperties* unite = left->SelectedUnite.Get()) return unite;
    TeamUnitesPanelController* right = CastleTeamUnitesPanelController.Get();
    return right ? right->SelectedUnite.Get() : nullptr;
}

PlayerController* CastlePanelController::PayingPlayer(UniteProperties& unite) {
    UniteSquad* squad = unite.GetComponentInParent<UniteSquad>();
    if (!squad) return nullptr;
    if (DrawPath* hero = squad->GetComponentInParent<DrawPath>()) return hero->PlayerController.Get();
    ::MapCastle* castle = squad->GetComponentInParent<::MapCastle>();
    return castle ? castle->Owner.Get() : nullptr;
}

void CastlePanelController::HealUnite() { Service(false); }

void CastlePanelController::ResurrectUnite() { Service(true); }

void CastlePanelController::Service(bool resurrect) {
    if (!IsMyAction()) return;
    UniteProperties* unite = SelectedUnite();
    if (!unite) {
        Say(Local(SELECT_UNITE_KEY));
        return;
    }
    std::string name = Local(unite->Name);
    PlayerController* player = PayingPlayer(*unite);
    if (!player) {
        Say(Says(NO_PAYER_KEY, name));
        return;
    }
    int gold = player->Gold();
    int left = resurrect ? unite->ResurrectForMoney(gold) : unite->HealForMoney(gold);
    player->ChangeGoldTo(left);
    Reload();
    if (left < gold) {
        ActionSoundPlay2();
        MainController::DebugLog("\"" + unite->Object().Name + "\" " + (resurrect ? "resurrected" : "healed") +
                                 " for " + std::to_string(gold - left) + " gold");
        Say(Says(resurrect ? RESURRECTED_KEY : HEALED_KEY, name, std::to_string(gold - left)));
    } else if (resurrect) {
        Say(unite->Hp > 0 ? Says(NOT_DEAD_KEY, name)
                          : Says(NO_MONEY_KEY, name, std::to_string(unite->GetMoneyCostForResurrection())));
    } else if (unite->Hp <= 0) {
        Say(Says(HEAL_DEAD_KEY, name));
    } else if (unite->Hp >= unite->MaxHp) {
        Say(Says(FULL_HP_KEY, name));
    } else {
        Say(Says(HEAL_NO_MONEY_KEY, name));
    }
}

void CastlePanelController::RemoveUnite() {
    if (!IsMyAction()) return;
    UniteProperties* unite = SelectedUnite();
    if (!unite) {
        Say(Local(SELECT_UNITE_KEY));
        return;
    }
    if (unite->IsHero) {
        Say(Local(HERO_STAYS_KEY));
        return;
    }
    UniteSquad* squad = unite->GetComponentInParent<UniteSquad>();
    if (!squad) return;
    std::string name = Local(unite->Name);
    MainController::DebugLog("\"" + unite->Object().Name + "\" dismissed from \"" + squad->Object().Name + "\"");
    squad->RemoveUnite(unite);
    for (const Ref<TeamUnitesPanelController>& grid : {HeroTeamUnitesPanelController, CastleTeamUnitesPanelController})
        if (grid) grid->ResetSelectedUnite(true);
    ActionSoundPlay();
    Say(Says(DISMISSED_KEY, name));
    WaitAndReload(0.0);
}

void CastlePanelController::InitSelectedUniteInfo() {
    TeamUnitesPanelController* right = CastleTeamUnitesPanelController.Get();
    TeamUnitesPanelController* left = HeroTeamUnitesPanelController.Get();
    TeamUnitesPanelController* grid = right && right->SelectedUnite ? right : nullptr;
    PlayerController* player = nullptr;
    if (!grid && left && left->SelectedUnite) {
        grid = left;
        // The left squad's units read their careers in the castle owner's trees (or, for two
        // heroes, in those of the second hero's player).
        ::MapCastle* castle = _mapCastle.Get();
        player = castle ? castle->Owner.Get() : nullptr;
        UniteSquad* rightSquad = _castleUniteSquad.Get();
        DrawPath* rightHero = rightSquad ? rightSquad->GetComponentInParent<DrawPath>() : nullptr;
        if (!player && rightHero) player = rightHero->PlayerController.Get();
    }
    if (!grid) {
        Say(Local(SELECT_UNITE_KEY));
        return;
    }
    if (UnitePanelController* panel = UnitePanel()) panel->Init(grid->SelectedUnite.Get(), player);
    grid->ResetSelectedUnite(true);
}

void CastlePanelController::OnUnitCellTapped(UiUniteIndication& cell) {
    TeamUnitesPanelController* own = cell.GetComponentInParent<TeamUnitesPanelController>();
    TeamUnitesPanelController* left = HeroTeamUnitesPanelController.Get();
    TeamUnitesPanelController* right = CastleTeamUnitesPanelController.Get();
    if (!own) return;
    TeamUnitesPanelController* sourceGrid = right && right->SelectedUiUniteIndication ? right : nullptr;
    if (!sourceGrid && left && left->SelectedUiUniteIndication) sourceGrid = left;
    if (!sourceGrid) {
        own->InitSelectedImage(&cell);
        if (cell.Unite) own->SelectNewUnite(&cell);
        return;
    }
    UiUniteIndication* source = sourceGrid->SelectedUiUniteIndication.Get();
    if (source == &cell) {
        own->ResetSelectedUnite(true);
        return;
    }
    UniteProperties* moved = source->Unite.Get();
    // The empty side of a castle without a stationed hero holds no squad to move into.
    if (!own->UniteSquad) {
        Say(Local(NO_SQUAD_THERE_KEY));
        for (TeamUnitesPanelController* grid : {left, right})
            if (grid) grid->ResetSelectedUnite(true);
        return;
    }
    if (sourceGrid->SwapUnitePositions(&cell, own->UniteSquad.Get(), source)) {
        ActionSoundPlay();
        // The move answers on the grids; an earlier refusal no longer stands.
        if (Text* status = StatusText.Get()) status->Value.clear();
        MainController::DebugLog("\"" + (moved ? moved->Object().Name : std::string()) + "\" moved to line " +
                                 std::to_string(cell.Line) + ", position " + std::to_string(cell.Position));
        Reload();
        return;
    }
    Say(Local(SquadArrangement::TextKey(sourceGrid->LastRefusal())));
    for (TeamUnitesPanelController* grid : {left, right})
        if (grid) grid->ResetSelectedUnite(true);
}

void CastlePanelController::OnPotionDropped(UiItemInventory& icon, UiUniteIndication& cell) {
    if (Inventory::PotionRefusals refusal = TeamUnitesPanelController::UsePotion(icon, cell);
        refusal != Inventory::PotionRefusals::None) {
        Say(Local(Inventory::TextKey(refusal)));
        return;
    }
    ActionSoundPlay2();
}

void CastlePanelController::DragItemFromHeroToCastle() { MoveItem(true); }

void CastlePanelController::DragItemFromCastleToHero() { MoveItem(false); }

void CastlePanelController::MoveItem(bool toCastle) {
    UniteSquad* left = _heroUniteSquad.Get();
    Inventory* hero = left ? left->Inventory() : nullptr;
    Inventory* castle = _castleInventory.Get();
    InventoryPanelController* from = (toCastle ? HeroInventoryPanelController : CastleInventoryPanelController).Get();
    ItemInventory* item = from ? from->GetSelectedItemInventory() : nullptr;
    if (!item) {
        Say(Local(SELECT_ITEM_KEY));
    } else if (hero && castle && Inventory::DragItem(item, toCastle ? hero : castle, toCastle ? castle : hero)) {
        ActionSoundPlay();
        Say(Says(ITEM_MOVED_KEY, Local(item->Name)));
    } else {
        Say(Says(ITEM_NOT_MOVED_KEY, Local(item->Name)));
    }
    for (const Ref<InventoryPanelController>& bag : {HeroInventoryPanelController, CastleInventoryPanelController})
        if (bag) bag->ResetSelectedItemInventory();
    Reload();
}

void CastlePanelController::ActionSoundPlay() {
    if (AudioSource* sound = ActionSound.Get()) sound->Play();
}

void CastlePanelController::ActionSoundPlay2() {
    if (AudioSource* sound = ActionSound2.Get()) sound->Play();
}

void CastlePanelController::Tick(float /*dt*/) {
    // The unit information panel closes itself on Escape, before or after this screen's turn.
    bool panelShown = UnitePanelShown();
    bool panelTakesEscape = panelShown || _unitePanelWasShown;
    _unitePanelWasShown = panelShown;
    if (panelTakesEscape || !IsShown() || !GetWorld().Input().KeyPressed("Escape")) return;
    // The squad preview opened by the information button stands above the screen.
    if (MapHeroPanelController* preview = MapHeroPanelController::Current(); preview && preview->IsShown())
        preview->Close();
    else if (HireUnitePanelController* panel = _hireUnitePanelController.Get(); panel && panel->IsShown())
        panel->Close();
    else
        Close();
}

void CastlePanelController::DescribeFields(FieldTable<CastlePanelController>& table) {
    // The screen plays its own sound sources; of the shared panel fields it takes the templates.
    table.Field("TextPrefab", &CastlePanelController::TextPrefab)
        .Field("UnitePropertiesPanelPrefab", &CastlePanelController::UnitePropertiesPanelPrefab)
        .Field("ItemPropertiesPanelPrefab", &CastlePanelController::ItemPropertiesPanelPrefab)
        .Field("Screen", &CastlePanelController::Screen)
        .Field("HeroInventoryPanelController", &CastlePanelController::HeroInventoryPanelController)
        .Field("HeroTeamUnitesPanelController", &CastlePanelController::HeroTeamUnitesPanelController)
        .Field("CastleInventoryPanelController", &CastlePanelController::CastleInventoryPanelController)
        .Field("CastleTeamUnitesPanelController", &CastlePanelController::CastleTeamUnitesPanelController)
        .Field("ResourcesPanelController", &CastlePanelController::ResourcesPanelController)
        .Field("HireUnitePanelControllerPrefab", &CastlePanelController::HireUnitePanelControllerPrefab)
        .Field("TitleText", &CastlePanelController::TitleText)
        .Field("RightSquadLabel", &CastlePanelController::RightSquadLabel)
        .Field("RightBagLabel", &CastlePanelController::RightBagLabel)
        .Field("StatusText", &CastlePanelController::StatusText)
        .Field("CastleButtons", &CastlePanelController::CastleButtons)
        .Field("ActionSound", &CastlePanelController::ActionSound)
        .Field("ActionSound2", &CastlePanelController::ActionSound2)
        .Field("TwoHeroes", &CastlePanelController::TwoHeroes)
        .Action("OpenHireUnitePanel", &CastlePanelController::OpenHireUnitePanel)
        .Action("OpenHireHeroSquadPanel", &CastlePanelController::OpenHireHeroSquadPanel)
        .Action("HealUnite", &CastlePanelController::HealUnite)
        .Action("ResurrectUnite", &CastlePanelController::ResurrectUnite)
        .Action("RemoveUnite", &CastlePanelController::RemoveUnite)
        .Action("InitSelectedUniteInfo", &CastlePanelController::InitSelectedUniteInfo)
        .Action("DragItemFromHeroToCastle", &CastlePanelController::DragItemFromHeroToCastle)
        .Action("DragItemFromCastleToHero", &CastlePanelController::DragItemFromCastleToHero)
        .Action("Reload", &CastlePanelController::Reload)
        .Action("Close", &CastlePanelController::Close);
}
