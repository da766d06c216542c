/*
 * Builds unit templates on demand and keeps the resulting units under one inactive holder object,
 * which also carries the cache. Record creates the holder on first use, then answers from the
 * known records or the known failures before it instantiates anything.
 */
#include "screens/UniteTemplateRecords.h"

#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/World.h"
#include "units/UniteProperties.h"

UniteProperties* UniteTemplateRecords::Record(World& world, const std::string& unitePrefabPath) {
    if (unitePrefabPath.empty()) return nullptr;
    // The holder is inactive between calls, so the search has to include hidden objects; otherwise
    // a second holder would be made.
    UniteTemplateRecords* records = world.FindFirst<UniteTemplateRecords>(true);
    if (!records) {
        SceneObject* holder = world.CreateObject(TYPE_NAME);
        records = holder->AddComponent<UniteTemplateRecords>();
    }
    auto known = records->_records.find(unitePrefabPath);
    // A reference whose unit is gone does not count as known, and the template is built again.
    if (known != records->_records.end() && known->second) return known->second.Get();
    if (records->_failed[unitePrefabPath]) return nullptr;
    // Built while the holder is active, so that the unit wakes (collects its attacks); hidden after.
    SceneObject& holder = records->Object();
    holder.SetActive(true);
    Result<SceneObject*> made = world.Instantiate(unitePrefabPath, &holder);
    UniteProperties* unite = made ? (*made)->GetComponent<UniteProperties>() : nullptr;
    // Done before the result is looked at, so the holder is hidden after a failed build too.
    holder.SetActive(false);
    if (!unite) {
        records->_failed[unitePrefabPath] = true;
        Log::Warning("unit template \"" + unitePrefabPath + "\" cannot be shown" +
                     (made ? std::string(": it holds no unit") : ": " + made.Error()));
        if (made) world.Destroy(*made);
        return nullptr;
    }
    records->_records[unitePrefabPath] = unite;
    return unite;
}

void UniteTemplateRecords::DescribeFields(FieldTable<UniteTemplateRecords>&) {}
