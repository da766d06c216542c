/*
 * Walks a loaded scene and gathers a line of text for each content fault it finds. The Checker
 * reads the language files in its constructor; Run then looks for surplus missions and heroes with
 * two owners, and makes one pass over all components, handing each to the checks of its kind.
 * Those checks go through the helpers Key, Needed and Effect or straight to Fault, which words the
 * line and adds it to the shared list. Nothing in the scene is changed, and the order of the lines
 * is the order in which the checks ran.
 */
#include "missions/MissionCheck.h"

#include "localization/LanguagesController.h"
#include "map/DrawPath.h"
#include "map/MapUnite.h"
#include "missions/ActivateDialog.h"
#include "missions/ActivateFailMission.h"
#include "missions/ActivateGoPoint.h"
#include "missions/ActivateHero.h"
#include "missions/BaseAction.h"
#include "missions/DialogAction.h"
#include "missions/DialogMessage.h"
#include "missions/GoToPlayer.h"
#include "missions/MissionController.h"
#include "missions/MustKillCharactersAction.h"
#include "missions/TriggerForAction.h"
#include "missions/TriggeredAction.h"
#include "missions/TurnHero.h"
#include "platform/Collider.h"
#include "platform/ContentNode.h"
#include "platform/Files.h"
#include "platform/SceneObject.h"
#include "platform/World.h"
#include "turns/PlayerController.h"
#include "units/UniteSquad.h"

#include <map>
#include <set>

namespace {

// The keys of one language file, or why they cannot be had.
struct LanguageFile {
    std::string Name;  // "english.xml"
    std::set<std::string> Keys;
    std::string Error;  // empty when the file was read
};

// Collects the id of each "l" element at whatever depth. On failure Error is set and Keys stays
// empty, so a caller must look at Error first, or each key would seem to be missing from the file.
LanguageFile ReadKeys(World& world, const std::string& name) {
    LanguageFile file{name, {}, {}};
    // The first character of PATH_PART is dropped, so that the rest can be put before the file
    // name for RawDataPath and shown the same way in the error text.
    std::string folder = std::string(LanguagesController::PATH_PART).substr(1);
    std::string path = world.GetContent().RawDataPath(folder + name);
    if (path.empty() || !Files::Exists(path)) {
        file.Error = "no language file \"" + folder + name + "\"";
        return file;
    }
    Result<ContentNode> document = XmlDocument::ParseFile(path, Files::LANGUAGE_FILE);
    if (!document) {
        file.Error = document.Error();
        return file;
    }
    // Depth first without recursion, as the game reads it: entries may nest arbitrarily deep.
    std::vector<const ContentNode*> pending = {&*document};
    // The stack holds pointers into the document, which stays alive and unchanged until the loop
    // ends. Children come off last first, which does not matter since the keys go into a set.
    while (!pending.empty()) {
        const ContentNode* element = pending.back();
        pending.pop_back();
        if (element->Name == "l")
            if (const std::string* key = element->Attribute("id")) file.Keys.insert(*key);
        for (const auto& child : element->Children) pending.push_back(&child);
    }
    return file;
}

// Good for one Run: the fault list is moved out at the end, and the record of languages already
// complained about is never reset.
class Checker {
public:
    explicit Checker(World& world) : _world(world) {
        // A file that could not be read is kept in the list with its Error; Key reports it when a
        // text first needs it.
        for (const auto& [language, name] : LanguagesController::LanguagesFiles())
            _languages.push_back(ReadKeys(world, name));
    }

    std::vector<std::string> Run() {
        std::vector<MissionController*> missions = _world.FindAll<MissionController>(true);
        // Starts at the second mission found, so that a scene with one mission or none gives no
        // fault here.
        for (std::size_t i = 1; i < missions.size(); ++i)
            Fault(missions[i]->Source(), *missions[i], "", "a second mission in the scene; only the first one runs");
        Owners();
        // The first trigger seen with each number. The later ones are all compared with it: of
        // three triggers numbered 4, the second and the third each get a fault that names the
        // first.
        std::map<int, const TriggerForAction*> triggerIds;
        for (Component* component : _world.FindAll<Component>(true)) {
            // The casts also match derived classes, so an objective such as
            // MustKillCharactersAction reaches CheckAction as a BaseAction. The tests are
            // independent of each other rather than a chain.
            if (auto* mission = dynamic_cast<MissionController*>(component)) CheckMission(*mission);
            if (auto* action = dynamic_cast<BaseAction*>(component)) CheckAction(*action);
            if (auto* message = dynamic_cast<DialogMessage*>(component)) CheckMessage(*message);
            if (auto* trigger = dynamic_cast<TriggerForAction*>(component)) {
                // emplace leaves an existing entry as it is, so when nothing was added, first
                // points at the earlier trigger with this number.
                auto [first, added] = triggerIds.emplace(trigger->Id, trigger);
                if (!added)
                    Fault(trigger->Source(), *trigger, "Id",
                          "trigger number " + std::to_string(trigger->Id) + " is taken already by \"" +
                              first->second->Object().Name + "\" (" + first->second->Source().Where() +
                              "); saves tell triggers apart by it");
                CheckTrigger(*trigger);
            }
            if (auto* event = dynamic_cast<TriggeredAction*>(component)) CheckEvent(*event, !missions.empty());
        }
        // The list is a member and not a local variable, so without the move the return would copy
        // it.
        return std::move(_faults);
    }

private:
    // A hero belongs to one player: a second player listing it would move it in both turns.
    void Owners() {
        // Inactive players count too. The first player seen with a hero is taken as its owner and
        // later ones are measured against it; the same player listing a hero twice is no fault
        // here.
        std::map<const DrawPath*, const PlayerController*> owners;
        for (const PlayerController* player : _world.FindAll<PlayerController>(true))
            for (const auto& ref : player->MapHeroes) {
                const DrawPath* hero = ref.Get();
                if (!hero) continue;
                auto [first, added] = owners.emplace(hero, player);
                if (!added && first->second != player)
                    _faults.push_back("scene \"" + _world.ActiveSceneName() + "\": PlayerController \"" +
                                      player->Object().Name + "\": MapHeroes: hero \"" + hero->Object().Name +
                                      "\" is listed by player \"" + first->second->Object().Name +
                                      "\" too; a hero has one owner");
            }
    }

    // Puts a line together as place, kind, object, field and text. A mission on the object "Main"
    // without a name gives: place: MissionController "Main": Name: the mission has no name, and so
    // on. With an empty field the "Name: " part is left out, for faults that concern the whole
    // component.
    template <class T>
    void Fault(const ContentSource& source, const T& component, const std::string& field, const std::string& what) {
        std::string where = source.Where(field);
        // A component without a recorded place is reported under the scene's name, so that the
        // line still says where to look.
        if (where.empty()) where = "scene \"" + _world.ActiveSceneName() + "\"";
        _faults.push_back(where + ": " + component.TypeName() + " \"" + component.Object().Name +
                          "\": " + (field.empty() ? "" : field + ": ") + what);
    }

    // A text key shown to the player: in every language file. Empty keys show nothing.
    template <class T>
    void Key(const ContentSource& source, const T& component, const std::string& field, const std::string& key) {
        if (key.empty()) return;
        // Gathers the files that lack the key, so that one text gives one fault: absent from a.xml
        // and b.xml, it ends in "is missing from a.xml and b.xml". Unreadable files are passed
        // over and never count as lacking it.
        std::string missing;
        for (const LanguageFile& file : _languages) {
            if (!file.Error.empty()) {
                // Said once for the whole scene, at the first key that needed it.
                if (_unreadLanguages.insert(file.Name).second) Fault(source, component, field, file.Error);
                continue;
            }
            if (!file.Keys.count(key)) missing += (missing.empty() ? "" : " and ") + file.Name;
        }
        if (!missing.empty()) Fault(source, component, field, "key \"" + key + "\" is missing from " + missing);
    }

    // A reference the event needs: an empty one the content never wrote is a fault here; one
    // written but left empty was refused by the loader, which said why.
    template <class T, class R>
    void Needed(const T& event, const std::string& field, const R& reference, const std::string& what) {
        if (!reference && !event.Source().Written(field)) Fault(event.Source(), event, field, what);
    }

    // An event's effect is optional, so an unset template is fine. A set one is fetched from the
    // content now, and the reason it could not be had becomes the fault. T must have an
    // EffectPrefab, as ActivateHero, GoToPlayer and TurnHero do.
    template <class T>
    void Effect(const T& event) {
        if (!event.EffectPrefab.IsSet()) return;
        auto loaded = _world.GetContent().Template(event.EffectPrefab.Path);
        if (!loaded) Fault(event.Source(), event, "EffectPrefab", loaded.Error());
    }

    void CheckMission(const MissionController& mission) {
        if (mission.Name.empty())
            Fault(mission.Source(), mission, "Name", "the mission has no name; its save files begin with it");
        // Written with nothing in it (or only names the loader refused), the mission would run for ever too.
        if (mission.SequentialActions.empty())
            Fault(mission.Source(), mission, "SequentialActions",
                  "the mission has no objective, so it can never be won");
        // The default text is the game's own; a mission's own text must be in the languages.
        if (mission.Source().Written("WinMessage")) Key(mission.Source(), mission, "WinMessage", mission.WinMessage);
    }

    // Both texts are lookup keys for the task panel: MissionController shows TaskMessage on day 1
    // and FailReason when the fail test hits. What follows depends on the kind of objective.
    void CheckAction(const BaseAction& action) {
        Key(action.Source(), action, "TaskMessage", action.TaskMessage);
        Key(action.Source(), action, "FailReason", action.FailReason);
        if (const auto* kill = dynamic_cast<const MustKillCharactersAction*>(&action)) {
            for (const Ref<UniteSquad>& entry : kill->MustKillCharacters) {
                const UniteSquad* squad = entry.Get();
                // Empty entries are passed over, and so are squads below a MapUnite or a DrawPath,
                // the two carriers that the objective marks.
                if (!squad || squad->GetComponentInParent<MapUnite>() || squad->GetComponentInParent<DrawPath>())
                    continue;
                Fault(action.Source(), action, "MustKillCharacters",
                      "squad \"" + squad->Object().Name +
                          "\" is neither a hero's nor a neutral squad's on the map, so it is never marked");
            }
        }
        if (const auto* dialog = dynamic_cast<const DialogAction*>(&action)) {
            // The messages as the dialog collects them when it starts: those on active objects.
            bool any = false;
            // A dialog nested in this one's tree has messages of its own, which the search finds
            // as well. The comparison with the parent dialog keeps them from counting for the
            // outer one.
            for (const DialogMessage* message : dialog->Object().GetComponentsInChildren<DialogMessage>(false))
                any = any || message->GetComponentInParent<DialogAction>() == dialog;
            if (!any)
                Fault(dialog->Source(), *dialog, "",
                      "no message (a DialogMessage on an active object of its tree), so it ends as it starts");
        }
    }

    void CheckMessage(const DialogMessage& message) {
        if (!message.GetComponentInParent<DialogAction>())
            Fault(message.Source(), message, "", "belongs to no dialog (no DialogAction on its object or above it)");
        Key(message.Source(), message, "PersonName", message.PersonName);
        Key(message.Source(), message, "Message", message.Message);
        // An empty icon name means no picture and is allowed; only a name that leads to no picture
        // file is a fault.
        if (!message.PersonIcon.empty() && _world.GetContent().ResolvePicture(message.PersonIcon).empty())
            Fault(message.Source(), message, "PersonIcon", "no picture \"" + message.PersonIcon + "\" (.svg or .png)");
    }

    void CheckTrigger(const TriggerForAction& trigger) {
        bool volume = false;
        // Only the trigger's own object is searched, not its children, and a collider without
        // IsTrigger does not count.
        for (const auto& component : trigger.Object().Components())
            if (const auto* collider = dynamic_cast<const Collider*>(component.get()); collider && collider->IsTrigger)
                volume = true;
        if (!volume)
            Fault(trigger.Source(), trigger, "",
                  "no trigger volume (a collider with IsTrigger) on its object, so no hero ever enters it");
        // The queue as the trigger takes it when it starts: the events on active objects of its tree.
        std::vector<TriggeredAction*> events = trigger.Object().GetComponentsInChildren<TriggeredAction>(false);
        if (events.empty())
            Fault(trigger.Source(), trigger, "", "no scripted event in its tree, so firing it does nothing");
        // The latest event that ends the queue. For the events GoToPlayer, TurnHero, ActivateHero,
        // ActivateFailMission, GoToPlayer, the third and fourth are reported as coming after the
        // TurnHero, and the fifth as coming after the ActivateFailMission, which has replaced it
        // by then.
        const TriggeredAction* last = nullptr;
        for (const TriggeredAction* event : events) {
            if (event->GetComponentInParent<TriggerForAction>() != &trigger) continue;  // a trigger of its own inside
            if (last)
                Fault(event->Source(), *event, "",
                      "never runs: it comes after the " + last->TypeName() + " \"" + last->Object().Name +
                          "\", the last event a trigger runs");
            // Set after the test above, so that the closing event is not reported as coming after
            // itself.
            if (dynamic_cast<const TurnHero*>(event) || dynamic_cast<const ActivateFailMission*>(event)) last = event;
        }
    }

    // Each scripted event must sit under a trigger; the chain below then tests what its kind
    // needs. A kind without a branch gets the trigger test alone. hasMission is worked out once in
    // Run, since only ActivateFailMission depends on it.
    void CheckEvent(const TriggeredAction& event, bool hasMission) {
        if (!event.GetComponentInParent<TriggerForAction>())
            Fault(event.Source(), event, "",
                  "belongs to no map trigger (none on its object or above it), so it never runs");
        if (const auto* dialog = dynamic_cast<const ActivateDialog*>(&event)) {
            Needed(*dialog, "DialogAction", dialog->DialogAction, "names no dialog to start");
        } else if (dynamic_cast<const ActivateFailMission*>(&event)) {
            if (!hasMission)
                Fault(event.Source(), event, "", "fails the mission, but the scene has no MissionController");
        } else if (const auto* go = dynamic_cast<const ActivateGoPoint*>(&event)) {
            Needed(*go, "PointToGo", go->PointToGo, "names no point to go to");
            CheckHeroIndex(*go);
        } else if (const auto* activate = dynamic_cast<const ActivateHero*>(&event)) {
            Needed(*activate, "DrawPath", activate->DrawPath, "names no hero to activate");
            Effect(*activate);
        } else if (const auto* hand = dynamic_cast<const GoToPlayer*>(&event)) {
            Needed(*hand, "DrawPath", hand->DrawPath, "names no hero to hand over");
            Needed(*hand, "NewPlayerController", hand->NewPlayerController, "names no player to hand the hero to");
            Effect(*hand);
        } else if (const auto* turn = dynamic_cast<const TurnHero*>(&event)) {
            Needed(*turn, "OldDrawPath", turn->OldDrawPath, "names no hero that leaves");
            Needed(*turn, "NewDrawPath", turn->NewDrawPath, "names no hero that takes its place");
            Effect(*turn);
        }
    }

    // The hero of a go-point event: its DrawPath, or the hero numbered HeroIndex when a
    // PlayerController asks for one to be found.
    void CheckHeroIndex(const ActivateGoPoint& go) {
        const ContentSource& source = go.Source();
        // A DrawPath that was written ends the check even when it came out empty, because the
        // loader has spoken of it already; the PlayerController below is treated likewise.
        if (go.DrawPath || source.Written("DrawPath")) return;
        if (!go.PlayerController) {
            if (!source.Written("PlayerController"))
                Fault(source, go, "DrawPath",
                      "names no hero (neither DrawPath nor a PlayerController to find HeroIndex by)");
            return;
        }
        // Heroes of the whole scene are searched, inactive ones included and whoever owns them.
        // With HeroIndex 2, one DrawPath whose MainControllerIndex is 2 is enough.
        for (const DrawPath* hero : _world.FindAll<DrawPath>(true))
            if (hero->MainControllerIndex == go.HeroIndex) return;
        Fault(source, go, "HeroIndex", "no hero has MainControllerIndex " + std::to_string(go.HeroIndex));
    }

    // Held by reference, so the world must outlive the checker.
    World& _world;
    std::vector<LanguageFile> _languages;
    // Names of the unreadable language files that were reported already.
    std::set<std::string> _unreadLanguages;
    std::vector<std::string> _faults;
};

}  // namespace

// Each call builds a new Checker, so the language files are read again and no fault carries over
// from an earlier call.
std::vector<std::string> MissionCheck::Faults(World& world) { return Checker(world).Run(); }
