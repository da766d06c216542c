#pragma once

#include "platform/Component.h"
#include "platform/ContentTypes.h"
#include "platform/FieldTable.h"
#include "platform/Ref.h"

#include <string>
#include <vector>

class Image;
class SceneObject;
class Text;
class UiUniteIndication;
class UniteProperties;
class Widget;

// The content of one unit indication: picture, hit points with their bar, the hit text plate,
// the status icon row and the effect icon row.
class UiUniteBattlePanel : public Component {
public:
    static constexpr const char* TYPE_NAME = "UiUniteBattlePanel";
    static constexpr float HP_IMAGE_MAX_HEIGTH = 50.0f;  // pixels of the bar at 0 hit points
    static constexpr const char* DEATH_SPRITE_PATH = "Icons/death1_2";
    static constexpr float ICON_SIZE = 18.0f;  // pixels of a status or effect icon
    static constexpr float ICON_GAP = 2.0f;

    Ref<Text> HpText;
    Ref<Text> NameText;
    Ref<Image> UniteImage;
    Ref<Image> HpImage;            // over the picture; its height grows with the lost share of hit points
    Ref<Widget> HpBar;             // the filled part of the hit point bar under the text
    Ref<Widget> UniteDamageImage;  // the coloured plate of a hit text
    Ref<Text> DamageText;
    Ref<SceneObject> UniteStatusesPanel;
    Ref<SceneObject> UniteEffectsPanel;
    Ref<SceneObject> BordersPanel;  // frames of the acting unit and of targets go here
    TemplateRef HeroIconPrefab, GiantIconPrefab, LevelUpIconPrefab, WarriorIconPrefab, ArcherIconPrefab, MageIconPrefab,
        PriestIconPrefab, BlockIconPrefab, FlagIconPrefab, PassIconPrefab;

    Ref<UniteProperties> Unite;
    Ref<::UiUniteIndication> UiUniteIndication;

    void SetHpText(int hp, int maxHp);
    // Adds a status icon (nothing without a template); a "Block" or "Pass" icon is remembered so
    // that it can be taken off again.
    void AddUniteStatusesPanelImage(const TemplateRef& imagePrefab, bool reverse);
    void RemoveBlock();
    void RemovePass();
    void AddUniteEffectsPanelImage(const TemplateRef& imagePrefab);
    // Hero, class, giant and level-up icons of the unit.
    void InitUniteStatusesPanel(UniteProperties& unite, bool reverse);
    // The icons of the effects the unit carries, in order.
    void InitUniteEffectsPanel(UniteProperties& unite);
    int StatusIconCount() const;
    int EffectIconCount() const;
    bool HasBlockIcon() const { return static_cast<bool>(_block); }
    bool HasPassIcon() const { return static_cast<bool>(_pass); }

    static void DescribeFields(FieldTable<UiUniteBattlePanel>& table);

private:
    SceneObject* AddIcon(SceneObject* row, const TemplateRef& prefab, std::vector<Ref<SceneObject>>& icons,
                         bool fromRight);
    void LayOut(std::vector<Ref<SceneObject>>& icons, bool fromRight);

    std::vector<Ref<SceneObject>> _uniteStatusesPanelImages;
    std::vector<Ref<SceneObject>> _uniteEffectsPanelImages;
    Ref<SceneObject> _block;
    Ref<SceneObject> _pass;
    bool _reverse = false;
};
