/*
 * Keeps the index of a squad's units on a two-line grid and answers the questions battles, hiring
 * and experience ask of it. Init rebuilds that index from the scene's child objects, and the
 * queries read only what it last stored, so a unit added, moved or taken out counts only after
 * another Init. Removal destroys objects and schedules the rebuild for later, while hiring
 * rebuilds at once. Unites holds references that can turn empty between rebuilds, which is why the
 * loops test each one before use.
 */
#include "units/UniteSquad.h"

#include "items/Inventory.h"
#include "platform/Log.h"
#include "platform/Saturating.h"
#include "platform/SceneObject.h"
#include "platform/World.h"
#include "units/SquadCastle.h"
#include "units/SquadHero.h"

#include <algorithm>

void UniteSquad::Awake() {
    Id = Guid::NewGuid();
    Init();
    // More units than cells: those without one stay out of the grid (warned about one by one).
    if (Unites.size() > static_cast<std::size_t>(MAX_COUNT_UNITES)) {
        // Unites cannot be empty here, since its size has just been found greater than the cell
        // count.
        const UniteProperties* first = Unites.front().Get();
        const std::string where = first && !first->Source().empty() ? first->Source() + ": " : "";
        Log::Error(where + "squad \"" + Object().Name + "\": " + std::to_string(Unites.size()) +
                   " units, more than the " + std::to_string(MAX_COUNT_UNITES) +
                   " cells of its grid; those without a cell are left out");
    }
}

// Hero is not reset with the rest, so a rebuild that meets no hero keeps the earlier reference. If
// several units are flagged as heroes, the last one in the search order is kept.
void UniteSquad::Init() {
    for (auto& line : Lines)
        for (auto& cell : line) cell.Reset();
    Unites.clear();
    auto warn = [this](const std::string& text) {
        // Compares the whole text, so the same unit on the same bad cell is reported once, while a
        // changed position or name gives a new warning.
        if (std::find(_placementWarnings.begin(), _placementWarnings.end(), text) != _placementWarnings.end()) return;
        _placementWarnings.push_back(text);
        Log::Warning(text);
    };
    for (UniteProperties* unit : Object().GetComponentsInChildren<UniteProperties>(false)) {
        // An object already marked for destruction can still turn up in the search; indexing it
        // would let it occupy a cell again.
        if (unit->Object().IsDestroying()) continue;
        Unites.emplace_back(unit);
        const std::string where = unit->Source().empty() ? "" : unit->Source() + ": ";
        if (unit->Line >= 0 && unit->Line < COUNT_LINES && unit->Position >= 0 &&
            unit->Position < MAX_COUNT_UNITES_IN_LINE) {
            Ref<UniteProperties>& cell = Lines[unit->Line][unit->Position];
            if (UniteProperties* earlier = cell.Get())
                warn(where + "squad \"" + Object().Name + "\": unit \"" + unit->Object().Name + "\" shares line " +
                     std::to_string(unit->Line) + ", position " + std::to_string(unit->Position) + " with unit \"" +
                     earlier->Object().Name + "\" and takes its place; \"" + earlier->Object().Name +
                     "\" stays out of battles");
            cell = unit;
        } else {
            warn(where + "squad \"" + Object().Name + "\": unit \"" + unit->Object().Name + "\" stands at line " +
                 std::to_string(unit->Line) + ", position " + std::to_string(unit->Position) +
                 ", outside the 2 x 3 grid; it is left out of the grid and stays out of battles");
        }
        if (unit->IsHero) Hero = unit;
        unit->SetCurrentUniteSquad(this);
    }
    // Runs after the loop because it walks Unites through GetAllAliveUnites, which must be
    // complete by then.
    InitBonusEffects();
}

void UniteSquad::Init(double delay) {
    GetWorld().After(*this, delay, [this] { Init(); });
}

void UniteSquad::InitBonusEffects() {
    for (UniteProperties* unit : GetAllAliveUnites()) unit->InitBonusEffects(false);
}

SquadHero* UniteSquad::DrawPath() {
    // Searches again while nothing is cached or once the cached component is gone. The raw pointer
    // is handed out only while its paired reference is still set.
    if (!_drawPathComponent) {
        _drawPath = GetComponentInParent<SquadHero>();
        _drawPathComponent = dynamic_cast<Component*>(_drawPath);
    }
    return _drawPathComponent ? _drawPath : nullptr;
}

SquadCastle* UniteSquad::Castle() const { return GetComponentInParent<SquadCastle>(); }

::Inventory* UniteSquad::Inventory() {
    if (!_inventory) _inventory = GetComponentInParent<::Inventory>();
    return _inventory.Get();
}

// A map hero above the squad decides alone; the castle is asked only when there is none. With
// neither, the answer is false.
bool UniteSquad::IsMine() {
    if (SquadHero* hero = DrawPath()) return hero->IsHumanOwned();
    SquadCastle* castle = Castle();
    return castle && castle->IsMine();
}

bool UniteSquad::IsAlive(bool really) const {
    for (const auto& unit : Unites)
        if (unit && unit->IsAlive(really)) return true;
    return false;
}

bool UniteSquad::HasFullHp() const {
    for (const auto& unit : Unites)
        if (unit && unit->Hp != unit->MaxHp) return false;
    return true;
}

std::vector<UniteProperties*> UniteSquad::GetAllAliveUnites() const {
    std::vector<UniteProperties*> alive;
    GetAllAliveUnites(alive);
    return alive;
}

std::vector<UniteProperties*> UniteSquad::GetAllDeadUnites() const {
    std::vector<UniteProperties*> dead;
    GetAllDeadUnites(dead);
    return dead;
}

// Appends without clearing, unlike LineHasAliveUnites, so a caller that reuses a buffer empties it
// first.
void UniteSquad::GetAllAliveUnites(std::vector<UniteProperties*>& into) const {
    for (const auto& unit : Unites)
        if (unit && unit->IsAlive(false)) into.push_back(unit.Get());
}

void UniteSquad::GetAllDeadUnites(std::vector<UniteProperties*>& into) const {
    for (const auto& unit : Unites)
        if (unit && !unit->IsAlive(false)) into.push_back(unit.Get());
}

UniteProperties* UniteSquad::FirstAliveInLine(int line) const {
    if (line < 0 || line >= COUNT_LINES) return nullptr;
    for (const auto& cell : Lines[line])
        if (UniteProperties* unit = cell.Get(); unit && unit->IsAlive(false)) return unit;
    return nullptr;
}

bool UniteSquad::LineHasAliveUnites(int line, std::vector<UniteProperties*>& aliveUnites) const {
    aliveUnites.clear();
    if (UniteProperties* unit = FirstAliveInLine(line)) aliveUnites.push_back(unit);
    return !aliveUnites.empty();
}

int UniteSquad::GetExpForKilling() const {
    int points = 0;
    for (const auto& unit : Unites)
        if (unit && !unit->IsAlive(false)) points = saturating::Add(points, unit->GetExpForKilling());
    return points;
}

// Receivers are gathered before any points are given, so a level gained on the way cannot change
// the shares. With 100 points and three receivers each gets 33; units at the highest level do not
// thin the shares.
void UniteSquad::SetExperiance(int points, bool iconReverse) {
    std::vector<UniteProperties*> receivers;
    int maxLevel = UniteProperties::MaxLevel();
    for (UniteProperties* unit : GetAllAliveUnites())
        if (unit->Level < maxLevel) receivers.push_back(unit);
    // Also keeps the division below from dividing by zero.
    if (receivers.empty()) return;
    int share = points / static_cast<int>(receivers.size());
    for (UniteProperties* unit : receivers) unit->SetExperiance(share, iconReverse);
}

void UniteSquad::ClearGettedAttacks() {
    for (UniteProperties* unit : GetAllAliveUnites()) {
        // Newest first, so that the oldest snapshot of a stat is written back last.
        for (auto it = unit->GettedAttacks.rbegin(); it != unit->GettedAttacks.rend(); ++it)
            if (*it) (*it)->DestroyBufDebuf(*unit);
        unit->GettedAttacks.clear();
        unit->ClearUsedShields();
    }
}

bool UniteSquad::StandsInGrid(const UniteProperties& unit) const {
    if (unit.Line < 0 || unit.Line >= COUNT_LINES || unit.Position < 0 || unit.Position >= MAX_COUNT_UNITES_IN_LINE)
        return false;
    // Compares identity, because a replaced unit still has valid coordinates but finds another
    // unit in that cell.
    return Lines[unit.Line][unit.Position].Get() == &unit;
}

int UniteSquad::TakeOutUnitesOffTheGrid() {
    int taken = 0;
    for (const auto& ref : Unites) {
        UniteProperties* unit = ref.Get();
        if (!unit || StandsInGrid(*unit)) continue;
        unit->Object().SetActive(false);
        ++taken;
    }
    // Waits until the loop is over, since Init clears the very vector being walked. The
    // deactivated units then drop out, as Init looks only for active ones.
    if (taken > 0) Init();
    return taken;
}

void UniteSquad::RemoveUnite(UniteProperties* unit) {
    if (!unit) return;
    GetWorld().Destroy(&unit->Object());
    Init(0.0);
}

void UniteSquad::Clear() {
    for (const auto& ref : Unites) {
        UniteProperties* unit = ref.Get();
        if (!unit) continue;
        GetWorld().Destroy(&unit->Object());
    }
    if (Object().ActiveInHierarchy()) Init(0.1);
}

// The copy is created before the checks because its size and price are read from its own
// component. On refusal it has to be taken away again.
int UniteSquad::HireUniteForMoney(int money, const std::string& unitTemplatePath, UniteProperties*& newUnit) {
    newUnit = nullptr;
    if (unitTemplatePath.empty()) return money;
    auto created = GetWorld().Instantiate(unitTemplatePath, &Object());
    if (!created) {
        Log::Warning("squad \"" + Object().Name + "\": cannot hire \"" + unitTemplatePath + "\": " + created.Error());
        return money;
    }
    SceneObject* object = *created;
    UniteProperties* unit = object->GetComponent<UniteProperties>();
    int line = -1, position = -1;
    if (!unit || !TryGetFreePosition(line, position, unit->IsGiant) || money < unit->MoneyCostToHireUnite) {
        if (!unit) Log::Warning("squad \"" + Object().Name + "\": \"" + unitTemplatePath + "\" is not a unit");
        // Deactivated as well as destroyed, so that a rebuild passes over it.
        object->SetActive(false);
        GetWorld().Destroy(object);
        return money;
    }
    // Line and position must be set before Init, which places the unit by them.
    unit->Line = line;
    unit->Position = position;
    newUnit = unit;
    Init();
    return saturating::Sub(money, unit->MoneyCostToHireUnite);
}

// Position must be 0 to 2; it is not checked here, and the callers' loops keep to that range.
bool UniteSquad::IsGiantAt(int position) const {
    UniteProperties* front = Lines[0][position].Get();
    return front && front->IsGiant;
}

bool UniteSquad::TryGetFreePosition(int& line, int& position, bool forGiant) const {
    if (forGiant) {
        line = 0;
        for (int p = 0; p < MAX_COUNT_UNITES_IN_LINE; ++p) {
            if (!Lines[0][p] && !Lines[1][p]) {
                position = p;
                return true;
            }
        }
        position = -1;
        return false;
    }
    for (int l = 0; l < COUNT_LINES; ++l) {
        for (int p = 0; p < MAX_COUNT_UNITES_IN_LINE; ++p) {
            if (Lines[l][p]) continue;
            if (l == 1 && IsGiantAt(p)) continue;
            line = l;
            position = p;
            return true;
        }
    }
    line = -1;
    position = -1;
    return false;
}

std::vector<int> UniteSquad::GetFreePositionsInLine(int line, bool forGiant) const {
    std::vector<int> free;
    if (line < 0 || line >= COUNT_LINES) return free;
    for (int p = 0; p < MAX_COUNT_UNITES_IN_LINE; ++p) {
        if (Lines[line][p]) continue;
        if (forGiant ? static_cast<bool>(Lines[1][p]) : (line == 1 && IsGiantAt(p))) continue;
        free.push_back(p);
    }
    return free;
}

// Stores the hero's limit back into MaxCountUnites, so the last value stays in force if the hero
// reference later becomes empty.
int UniteSquad::GetMaxCountUnites() {
    UniteProperties* hero = Hero.Get();
    if (!hero) return MaxCountUnites;
    MaxCountUnites = hero->IsHero ? hero->GetMaxCountUnites() : 0;
    return MaxCountUnites;
}

// A giant and two soldiers give 4, although Unites holds three entries.
int UniteSquad::GetCountEmployedPositions() const {
    int count = 0;
    for (const auto& unit : Unites)
        if (unit) count += unit->IsGiant ? 2 : 1;
    return count;
}

UniteSquad* UniteSquad::GetCurrentUniteSquad(const SceneObject* object) {
    return object ? object->GetComponentInChildren<UniteSquad>(true) : nullptr;
}

// Id and the index are not listed, as Awake and Init fill them at run time.
void UniteSquad::DescribeFields(FieldTable<UniteSquad>& table) {
    table.Field("InCastle", &UniteSquad::InCastle)
        .Enum("Race", &UniteSquad::Race, RaceNames())
        .Field("MaxCountUnites", &UniteSquad::MaxCountUnites, {0, MAX_COUNT_UNITES});
}
