/*
 * Builds stat sheets as columns of text lines and creates two information panels on demand. A
 * sheet is made by emptying its column and then adding lines one by one; each line takes its
 * position from the number of live lines already there, so the clearing has to come first.
 * LiveLines gives clearing, adding and reading the same view of a column. The information panels
 * are instantiated as hidden children, and a failed attempt is remembered so that later calls do
 * not repeat it or its warning.
 */
#include "screens/BaseUnitePanel.h"

#include "items/BonusEffect.h"
#include "platform/AudioSource.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/Widget.h"
#include "platform/World.h"
#include "screens/ItemPanelController.h"
#include "screens/UnitePanelController.h"
#include "turns/MainController.h"
#include "units/Attack.h"
#include "units/AttackTypes.h"
#include "units/UniteProperties.h"

namespace {
constexpr float DEFAULT_LINE_HEIGHT = 26.0f;  // pixels at the reference height

std::string L(const std::string& key) { return MainController::LocalString(key); }

// "{0}\t {1}" and its two-value form "{0}\t {1} / {2}".
std::string Line(const std::string& label, const std::string& value) { return L(label) + "\t " + value; }
std::string Line(const std::string& label, const std::string& value, const std::string& of) {
    return L(label) + "\t " + value + " / " + of;
}

// Joins the translated names: two types give "A / B", one gives just its name, none gives an empty
// string.
std::string TypeList(const std::vector<AttackTypes>& types) {
    std::string out;
    for (std::size_t i = 0; i < types.size(); ++i) out += (i ? " / " : "") + L(attack_types::Name(types[i]));
    return out;
}

const char* AreaName(UniteProperties::DamageAreaTypes area) {
    return area == UniteProperties::DamageAreaTypes::All ? "All" : "NearTarget";
}

// The running controller's limit comes first; the default serves when there is no current
// controller.
int MaxLevel() {
    MainController* main = MainController::CurrentMainController.Get();
    return main ? main->MaxLevel : UniteProperties::DEFAULT_MAX_LEVEL;
}

// The live lines of a column: its children that are not on their way out.
std::vector<SceneObject*> LiveLines(const Widget* column) {
    std::vector<SceneObject*> lines;
    if (!column) return lines;
    // An object being destroyed can still be in the child list, and counting it would push new
    // lines down. Children without a Text are not lines.
    for (const auto& child : column->Object().Children())
        if (!child->IsDestroying() && child->GetComponent<Text>()) lines.push_back(child.get());
    return lines;
}

}  // namespace

// Returns the stored panel, or builds it when there is none. An unset template returns null
// without setting the failure flag, so a template assigned later still works; a failed build sets
// the flag and is not tried again.
UnitePanelController* BaseUnitePanel::UnitePanel() {
    if (_unitePanelController || _unitePanelFailed || !UnitePropertiesPanelPrefab.IsSet())
        return _unitePanelController.Get();
    Result<SceneObject*> made = GetWorld().Instantiate(UnitePropertiesPanelPrefab.Path, &Object());
    UnitePanelController* panel = made ? (*made)->GetComponent<UnitePanelController>() : nullptr;
    if (!panel) {
        _unitePanelFailed = true;
        Log::Warning(Object().Name + ": the unit information panel \"" + UnitePropertiesPanelPrefab.Path +
                     "\" cannot be shown" +
                     (made ? std::string(" (no UnitePanelController in it)") : ": " + made.Error()));
        // The template may load and still lack the component; the useless object must not stay
        // behind as a child.
        if (made) GetWorld().Destroy(*made);
        return nullptr;
    }
    (*made)->SetActive(false);
    _unitePanelController = panel;
    return panel;
}

bool BaseUnitePanel::UnitePanelShown() const {
    UnitePanelController* panel = _unitePanelController.Get();
    return panel && panel->Object().ActiveSelf();
}

// Works like UnitePanel() but with its own reference and flag, so a failure of one panel does not
// block the other.
ItemPanelController* BaseUnitePanel::ItemPanel() {
    if (_itemPanelController || _itemPanelFailed || !ItemPropertiesPanelPrefab.IsSet())
        return _itemPanelController.Get();
    Result<SceneObject*> made = GetWorld().Instantiate(ItemPropertiesPanelPrefab.Path, &Object());
    ItemPanelController* panel = made ? (*made)->GetComponent<ItemPanelController>() : nullptr;
    if (!panel) {
        _itemPanelFailed = true;
        Log::Warning(Object().Name + ": the item information panel \"" + ItemPropertiesPanelPrefab.Path +
                     "\" cannot be shown" +
                     (made ? std::string(" (no ItemPanelController in it)") : ": " + made.Error()));
        if (made) GetWorld().Destroy(*made);
        return nullptr;
    }
    (*made)->SetActive(false);
    _itemPanelController = panel;
    return panel;
}

void BaseUnitePanel::ClearUnitePropertiesPanel(Widget* unitePropertiesPanel) {
    // LiveLines returns a separate vector, so the loop does not walk the child list while its
    // objects are being destroyed.
    for (SceneObject* line : LiveLines(unitePropertiesPanel)) {
        // Hidden first because a destroyed object can linger, and the old line would show under
        // the new one.
        line->SetActive(false);
        GetWorld().Destroy(line);
    }
}

void BaseUnitePanel::AddUnitePropertiesPanelText(Widget* unitePropertiesPanel, const std::string& textString) {
    if (!unitePropertiesPanel || !TextPrefab.IsSet()) return;
    // Counted before Instantiate puts the new line into the column; counted afterwards, the line
    // would include itself and leave a gap above.
    std::size_t index = LiveLines(unitePropertiesPanel).size();
    Result<SceneObject*> made = GetWorld().Instantiate(TextPrefab.Path, &unitePropertiesPanel->Object());
    Text* text = made ? (*made)->GetComponent<Text>() : nullptr;
    if (!text) {
        Log::Warning(Object().Name + ": the sheet line \"" + TextPrefab.Path + "\" cannot be shown" +
                     (made ? std::string(" (no Text in it)") : ": " + made.Error()));
        if (made) GetWorld().Destroy(*made);
        return;
    }
    text->Value = textString;
    // Lines stack from the column's top edge, one template height apart.
    float height = text->OffsetMax.y - text->OffsetMin.y;
    // The offsets give the height only when both vertical anchors are equal. A stretched template,
    // or one without a positive height, gets 26, so its third line (index 2) spans 52 to 78.
    if (text->AnchorMin.y != text->AnchorMax.y || height <= 0.0f) height = DEFAULT_LINE_HEIGHT;
    text->AnchorMin.y = 0.0f;
    text->AnchorMax.y = 0.0f;
    text->OffsetMin.y = height * static_cast<float>(index);
    text->OffsetMax.y = text->OffsetMin.y + height;
}

std::vector<std::string> BaseUnitePanel::UnitePropertiesPanelLines(const Widget* unitePropertiesPanel) {
    std::vector<std::string> texts;
    // The Text needs no null check here because LiveLines keeps only children that have one.
    for (SceneObject* line : LiveLines(unitePropertiesPanel)) texts.push_back(line->GetComponent<Text>()->Value);
    return texts;
}

// The order of the calls below is the order on screen, since each line lands under those already
// in its column.
void BaseUnitePanel::InitUnitePropertiesPanel(Widget* unitePropertiesPanel1, Widget* unitePropertiesPanel2,
                                              UniteProperties* targetUnite) {
    ClearUnitePropertiesPanel(unitePropertiesPanel1);
    // With one shared column, a single clearing is enough, and the second group of lines continues
    // below the first.
    if (unitePropertiesPanel2 != unitePropertiesPanel1) ClearUnitePropertiesPanel(unitePropertiesPanel2);
    if (!targetUnite) return;
    UniteProperties& unite = *targetUnite;
    Widget* first = unitePropertiesPanel1;
    Widget* second = unitePropertiesPanel2;

    AddUnitePropertiesPanelText(first, Line("Level", std::to_string(unite.Level)));
    AddUnitePropertiesPanelText(first, Line("Hp", std::to_string(unite.Hp), std::to_string(unite.MaxHp)));
    // The damage texts use this unit's level and bonus, also for a unit in no squad.
    std::vector<Attack*> attacks;
    for (const Ref<Attack>& attack : unite.Attacks) {
        // Empty references are dropped here, so index 0 in the loop below is the first real
        // attack.
        if (!attack) continue;
        attack->SetOwner(&unite);
        attacks.push_back(attack.Get());
    }
    std::string weapons, damage, kinds;
    for (std::size_t i = 0; i < attacks.size(); ++i) {
        Attack& attack = *attacks[i];
        // The first attack starts the three texts and later ones append to them after " / ". For a
        // DoubleAttack the name gets " x2" and the damage is written twice, so a damage text of 30
        // becomes "30 / 30".
        if (i == 0) {
            bool twice = attack.EffectType == Attack::EffectTypes::DoubleAttack;
            weapons = L(attack.Name) + (twice ? " x2" : "");
            damage = attack.GetInstantAttackDamageInfo();
            if (twice) damage += " / " + damage;
            kinds = L(attack_types::Name(attack.AttackTypesList));
            continue;
        }
        weapons += " / " + L(attack.Name);
        // A further attack without instant damage shows its periodic damage instead. One with
        // neither adds a name and a kind but no number, so the damage text can have fewer parts
        // than the other two.
        if (attack.GetInstantAttackDamage() > 0)
            damage += " / " + attack.GetInstantAttackDamageInfo();
        else if (attack.EffectType == Attack::EffectTypes::PeriodicDamage)
            damage += " / " + std::to_string(attack.GetPeriodicAttackDamage());
        kinds += " / " + L(attack_types::Name(attack.AttackTypesList));
    }
    AddUnitePropertiesPanelText(first, Line("WeaponType", weapons));
    AddUnitePropertiesPanelText(first, Line("Attack", damage));
    AddUnitePropertiesPanelText(first, Line("AttackType", kinds));
    AddUnitePropertiesPanelText(first, Line("Area", L(AreaName(unite.DamageAreaType))));
    AddUnitePropertiesPanelText(
        first, Line("TargetCount", L(unite.TargetCount == UniteProperties::TargetCountTypes::All ? "All" : "One")));
    AddUnitePropertiesPanelText(
        first, Line("TargetType", L(unite.TargetType == UniteProperties::TargetTypes::MyOwn ? "MyOwn" : "Foreign")));
    AddUnitePropertiesPanelText(first, Line("Accuracy", unite.GetAccuracyInfo() + "%"));
    AddUnitePropertiesPanelText(first, Line("Initiative", unite.GetInitiativeInfo() + "%"));

    // At the level limit there is no next level to count towards, so both numbers give way to the
    // translated word for the maximum.
    if (unite.Level < MaxLevel())
        AddUnitePropertiesPanelText(
            second, Line("Exp", std::to_string(unite.Experience), std::to_string(unite.GetExperianceForNextLevel())));
    else
        AddUnitePropertiesPanelText(second, Line("Exp", L(MAXIMUM_KEY), L(MAXIMUM_KEY)));
    AddUnitePropertiesPanelText(second, Line("Defense", unite.GetDefenceInfo() + "%"));
    AddUnitePropertiesPanelText(second, Line("Evasiveness", unite.GetEvasivenessInfo() + "%"));
    AddUnitePropertiesPanelText(second, Line("Block", std::to_string(unite.Block) + "%"));
    // These two lines are left out for empty lists, unlike Block, which shows even at 0%.
    if (!unite.Immunity.empty()) AddUnitePropertiesPanelText(second, Line("Immunity", TypeList(unite.Immunity)));
    if (!unite.Shield.empty()) AddUnitePropertiesPanelText(second, Line("Shield", TypeList(unite.Shield)));
}

void BaseUnitePanel::InitHeroUnitePropertiesPanel(Widget* unitePropertiesPanel, UniteProperties* targetUnite) {
    ClearUnitePropertiesPanel(unitePropertiesPanel);
    if (!targetUnite) return;
    AddUnitePropertiesPanelText(unitePropertiesPanel,
                                Line(MAX_COUNT_UNITES_KEY, std::to_string(targetUnite->GetMaxCountUnites())));
    // The list must hold no null entries, as the name is read without a check. A hero without such
    // effects gets the squad size line alone.
    for (BonusEffect* effect : targetUnite->GetHeroBonusEffects())
        AddUnitePropertiesPanelText(unitePropertiesPanel, L(effect->Name));
}

void BaseUnitePanel::Close() { Object().SetActive(false); }

void BaseUnitePanel::Tick(float /*dt*/) {
    // A nested panel whose CloseOnEscape is off does not hold this one back. The search can return
    // this panel too, hence the comparison with this.
    if (!CloseOnEscape || !GetWorld().Input().KeyPressed("Escape")) return;
    // The innermost open panel closes first; this one waits for a later press.
    for (BaseUnitePanel* inner : Object().GetComponentsInChildren<BaseUnitePanel>(false))
        if (inner != this && inner->CloseOnEscape) return;
    // Close is virtual, so the clean-up of a derived panel also runs on Escape.
    Close();
}

// Plays through the audio device, so the panel needs no AudioSource of its own for its button
// sounds.
void BaseUnitePanel::ActionSoundPlay() {
    if (!ActionSound.empty()) AudioDevice::PlayOnce(ActionSound);
}

void BaseUnitePanel::ActionSoundPlay2() {
    if (!ActionSound2.empty()) AudioDevice::PlayOnce(ActionSound2);
}
