/*
 * Fills in one unit's panel: the hit point display and two rows of icons. Both rows grow through
 * AddIcon, which instantiates a template under the row's object, keeps a reference to it and has
 * LayOut place the whole row again. Status icons stay until they are taken off, while the effect
 * row is emptied and rebuilt from the unit on each InitUniteEffectsPanel call.
 * InitUniteStatusesPanel has to come before the effect icons and the removals, since it stores the
 * side from which they lay out their rows.
 */
#include "battle/presentation/UiUniteBattlePanel.h"

#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/Widget.h"
#include "platform/World.h"
#include "units/Attack.h"
#include "units/UniteProperties.h"

#include <algorithm>
#include <cstdio>

void UiUniteBattlePanel::SetHpText(int hp, int maxHp) {
    if (auto* text = HpText.Get()) text->Value = std::to_string(hp) + " / " + std::to_string(maxHp);
    // The lost share drives both the overlay and the bar: 30 of 120 hit points gives 1 - 0.25 =
    // 0.75. A maximum of zero counts as everything lost, which avoids the division, and the clamp
    // covers hit points below zero or above the maximum.
    float lost = maxHp > 0 ? 1.0f - static_cast<float>(hp) / static_cast<float>(maxHp) : 1.0f;
    lost = std::clamp(lost, 0.0f, 1.0f);
    if (auto* bar = HpImage.Get()) {
        // OffsetMin.y stays fixed and OffsetMax.y moves, so a loss of 0.75 puts the two 0.75 * 50
        // = 37.5 pixels apart.
        bar->OffsetMax.y = bar->OffsetMin.y + lost * HP_IMAGE_MAX_HEIGTH;
        bar->Sprite = hp <= 0 ? DEATH_SPRITE_PATH : "";
    }
    if (auto* fill = HpBar.Get()) {
        // The right anchor follows the share that is left, so the fill shrinks towards its left
        // anchor.
        fill->AnchorMax.x = std::max(0.0f, 1.0f - lost);
        // Green while healthy, yellow when wounded, red when close to death.
        float left = 1.0f - lost;
        fill->Color = left > 0.6f   ? glm::vec4(0.30f, 0.72f, 0.28f, 1)
                      : left > 0.3f ? glm::vec4(0.86f, 0.70f, 0.18f, 1)
                                    : glm::vec4(0.82f, 0.20f, 0.14f, 1);
    }
}

SceneObject* UiUniteBattlePanel::AddIcon(SceneObject* row, const TemplateRef& prefab,
                                         std::vector<Ref<SceneObject>>& icons, bool fromRight) {
    // A missing row or an unset template is accepted silently; only a failed instantiation is
    // logged.
    if (!row || !prefab.IsSet()) return nullptr;
    auto made = GetWorld().Instantiate(prefab.Path, row);
    if (!made) {
        Log::Warning("battle icon " + prefab.Path + ": " + made.Error());
        return nullptr;
    }
    icons.push_back(*made);
    LayOut(icons, fromRight);
    return *made;
}

// Icons stand in a row from the panel's outer side: left for Team1, right for the mirrored Team2.
void UiUniteBattlePanel::LayOut(std::vector<Ref<SceneObject>>& icons, bool fromRight) {
    // Icons that are gone or being destroyed are dropped first, so the remaining ones close up
    // over their places.
    icons.erase(std::remove_if(icons.begin(), icons.end(),
                               [](const Ref<SceneObject>& icon) { return !icon || icon->IsDestroying(); }),
                icons.end());
    float x = 0.0f;
    for (auto& icon : icons) {
        if (auto* widget = icon->GetComponent<Widget>()) {
            float anchor = fromRight ? 1.0f : 0.0f;
            widget->AnchorMin = glm::vec2(anchor, 0.0f);
            widget->AnchorMax = glm::vec2(anchor, 0.0f);
            // With icons 18 wide and a gap of 2, the second icon spans 20 to 38 from the left
            // edge, or -38 to -20 from the right one.
            widget->OffsetMin = glm::vec2(fromRight ? -x - ICON_SIZE : x, 0.0f);
            widget->OffsetMax = glm::vec2(fromRight ? -x : x + ICON_SIZE, ICON_SIZE);
        }
        // An icon without a Widget cannot be placed but still uses up its slot.
        x += ICON_SIZE + ICON_GAP;
    }
}

void UiUniteBattlePanel::AddUniteStatusesPanelImage(const TemplateRef& imagePrefab, bool reverse) {
    SceneObject* icon = AddIcon(UniteStatusesPanel.Get(), imagePrefab, _uniteStatusesPanelImages, reverse);
    if (!icon) return;
    // The kind of icon is told by its template path, case-sensitively, so renaming a template can
    // stop RemoveBlock or RemovePass from finding its icon.
    if (imagePrefab.Path.find("Block") != std::string::npos) _block = icon;
    if (imagePrefab.Path.find("Pass") != std::string::npos) _pass = icon;
}

void UiUniteBattlePanel::RemoveBlock() {
    if (auto* icon = _block.Get()) GetWorld().Destroy(icon);
    // Resetting the reference makes HasBlockIcon false at once, without waiting for the object to
    // go. When there was no block icon, the call only lays out the row again.
    _block.Reset();
    LayOut(_uniteStatusesPanelImages, _reverse);
}

void UiUniteBattlePanel::RemovePass() {
    if (auto* icon = _pass.Get()) GetWorld().Destroy(icon);
    _pass.Reset();
    LayOut(_uniteStatusesPanelImages, _reverse);
}

void UiUniteBattlePanel::AddUniteEffectsPanelImage(const TemplateRef& imagePrefab) {
    AddIcon(UniteEffectsPanel.Get(), imagePrefab, _uniteEffectsPanelImages, _reverse);
}

void UiUniteBattlePanel::InitUniteStatusesPanel(UniteProperties& unite, bool reverse) {
    _reverse = reverse;
    if (unite.IsHero) AddUniteStatusesPanelImage(HeroIconPrefab, reverse);
    // A unit without a main attack gets no class icon.
    if (::Attack* main = unite.MainAttack()) {
        switch (main->UniteType) {
            case ::Attack::UniteTypes::Warrior: AddUniteStatusesPanelImage(WarriorIconPrefab, reverse); break;
            case ::Attack::UniteTypes::Archer: AddUniteStatusesPanelImage(ArcherIconPrefab, reverse); break;
            case ::Attack::UniteTypes::Mage: AddUniteStatusesPanelImage(MageIconPrefab, reverse); break;
            case ::Attack::UniteTypes::Hiller: AddUniteStatusesPanelImage(PriestIconPrefab, reverse); break;
        }
    }
    if (unite.IsGiant) AddUniteStatusesPanelImage(GiantIconPrefab, reverse);
    // Shown when exactly one point of experience is missing, for example at 99 when the next level
    // needs 100.
    if (unite.Experience + 1 == unite.GetExperianceForNextLevel())
        AddUniteStatusesPanelImage(LevelUpIconPrefab, reverse);
}

void UiUniteBattlePanel::InitUniteEffectsPanel(UniteProperties& unite) {
    // The old icons go first, so repeated calls do not pile up duplicates. Null effects and
    // effects without an icon template are skipped below.
    for (auto& icon : _uniteEffectsPanelImages)
        if (auto* object = icon.Get()) GetWorld().Destroy(object);
    _uniteEffectsPanelImages.clear();
    for (const auto& effect : unite.GettedAttacks) {
        if (effect && effect->IconPrefab.IsSet()) AddUniteEffectsPanelImage(effect->IconPrefab);
    }
}

int UiUniteBattlePanel::StatusIconCount() const {
    // Only live icons count, because the list can hold references to destroyed ones until the next
    // LayOut.
    return static_cast<int>(std::count_if(_uniteStatusesPanelImages.begin(), _uniteStatusesPanelImages.end(),
                                          [](const Ref<SceneObject>& icon) { return icon && !icon->IsDestroying(); }));
}

int UiUniteBattlePanel::EffectIconCount() const {
    return static_cast<int>(std::count_if(_uniteEffectsPanelImages.begin(), _uniteEffectsPanelImages.end(),
                                          [](const Ref<SceneObject>& icon) { return icon && !icon->IsDestroying(); }));
}

void UiUniteBattlePanel::DescribeFields(FieldTable<UiUniteBattlePanel>& table) {
    // Unite and UiUniteIndication are not in this table; InitUnite of the indication sets them
    // once the panel has been instantiated.
    table.Field("HpText", &UiUniteBattlePanel::HpText)
        .Field("NameText", &UiUniteBattlePanel::NameText)
        .Field("UniteImage", &UiUniteBattlePanel::UniteImage)
        .Field("HpImage", &UiUniteBattlePanel::HpImage)
        .Field("HpBar", &UiUniteBattlePanel::HpBar)
        .Field("UniteDamageImage", &UiUniteBattlePanel::UniteDamageImage)
        .Field("DamageText", &UiUniteBattlePanel::DamageText)
        .Field("UniteStatusesPanel", &UiUniteBattlePanel::UniteStatusesPanel)
        .Field("UniteEffectsPanel", &UiUniteBattlePanel::UniteEffectsPanel)
        .Field("BordersPanel", &UiUniteBattlePanel::BordersPanel)
        .Field("HeroIconPrefab", &UiUniteBattlePanel::HeroIconPrefab)
        .Field("GiantIconPrefab", &UiUniteBattlePanel::GiantIconPrefab)
        .Field("LevelUpIconPrefab", &UiUniteBattlePanel::LevelUpIconPrefab)
        .Field("WarriorIconPrefab", &UiUniteBattlePanel::WarriorIconPrefab)
        .Field("ArcherIconPrefab", &UiUniteBattlePanel::ArcherIconPrefab)
        .Field("MageIconPrefab", &UiUniteBattlePanel::MageIconPrefab)
        .Field("PriestIconPrefab", &UiUniteBattlePanel::PriestIconPrefab)
        .Field("BlockIconPrefab", &UiUniteBattlePanel::BlockIconPrefab)
        .Field("FlagIconPrefab", &UiUniteBattlePanel::FlagIconPrefab)
        .Field("PassIconPrefab", &UiUniteBattlePanel::PassIconPrefab);
}
