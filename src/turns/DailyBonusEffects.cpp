#include "turns/DailyBonusEffects.h"

#include "platform/Ref.h"
#include "turns/MainController.h"
#include "units/UniteProperties.h"
#include "units/UniteSquad.h"

#include <vector>

namespace {
// Each mark is replaced once, at its first place; a text that lacks a mark keeps its other words
// unchanged.
std::string Fill(std::string text, const std::string& first, const std::string& second) {
    auto replace = [&text](const std::string& mark, const std::string& value) {
        std::size_t at = text.find(mark);
        if (at != std::string::npos) text.replace(at, mark.size(), value);
    };
    replace("{0}", first);
    replace("{1}", second);
    return text;
}
}  // namespace

void DailyBonusEffects::Renew(UniteSquad& squad, bool nextDay, const std::string& who, bool garrison) {
    std::vector<Ref<UniteProperties>> units;
    for (UniteProperties* unit : squad.GetAllAliveUnites()) {
        unit->DestroyOneDayBonusEffects();
        units.emplace_back(unit);
    }
    // The recomputation comes at once: the dropped effects are already out of the gathering (their
    // objects are marked for the frame's end), and a night healed later could be overtaken by the
    // next day change, by the end of a headless run or by a save.
    long long healed = 0;
    for (const Ref<UniteProperties>& entry : units) {
        UniteProperties* unit = entry.Get();
        if (!unit) continue;
        int before = unit->Hp;
        unit->InitBonusEffects(nextDay);
        healed += static_cast<long long>(unit->Hp) - before;
    }
    if (healed <= 0) return;
    std::string name = MainController::LocalString(who);
    MainController::DebugLog("day healing: " + std::string(garrison ? "garrison of " : "squad of ") + name + " +" +
                             std::to_string(healed) + " hp");
    if (!squad.IsMine()) return;
    const char* key = garrison ? "The garrison of {0} recovered {1} hit points overnight"
                               : "The squad of {0} recovered {1} hit points overnight";
    MainController::UserLog(Fill(MainController::LocalString(key), name, std::to_string(healed)));
}
