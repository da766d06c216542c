#pragma once

#include "missions/MissionPlay.h"

#include "battle/WinChance.h"
#include "items/AvailableEffectsLevelOfHero.h"
#include "map/MapCastle.h"
#include "units/CareerUniteStage.h"
#include "units/RaceOfUnites.h"
#include "units/UniteProperties.h"
#include "units/UniteSquad.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

// The stage of the player's career trees that leads to `stage`; none for a root.
inline CareerUniteStage* ParentStage(PlayerController& player, const CareerUniteStage& stage) {
    for (const auto& [path, candidate] : player.RaceOfUnites()->AllCareerUniteStages())
        for (const Ref<CareerUniteStage>& next : candidate->NextCareerUniteStages())
            if (next.Get() == &stage) return candidate.Get();
    return nullptr;
}

// A careful player of Mission1 leading Sir Roland: learns the professions of his soldiers as the
// gold allows (keeping some for the castle), takes Field Medicine when a skill point comes, goes
// back to the nearest own castle to heal and raise the fallen when the squad is worn, and
// attacks only when the win chance the prompt shows is good.
class CarefulPlayer {
public:
    static constexpr int GOOD_CHANCE = 75;   // per cent: below this the player waits or rests
    static constexpr int WORN_PERCENT = 60;  // squad hit points, of the most, that send him to rest
    static constexpr int GOLD_KEPT = 400;    // left over after a last-stage profession
    static constexpr int CHANCE_BATTLES = 300;

    explicit CarefulPlayer(MissionPlay& play) : _play(play) {}

    DrawPath* Roland() { return _play.Hero("HeroHuman1"); }
    bool Alive() {
        DrawPath* roland = Roland();
        return roland && roland->Object().ActiveInHierarchy() && roland->CurrentUniteSquad() &&
               !_play.Mission()->IsFailed();
    }

    // Professions of the realm a company of swordsmen, archers and a priest rises through.
    void LearnCareers() {
        PlayerController* human = _play.Human();
        const auto& stages = human->RaceOfUnites()->AllCareerUniteStages();
        for (const char* name : {"ManAtArms", "Marksman", "Abbot", "Paladin", "MasterArcher", "HighPriest"}) {
            auto it = stages.find(std::string("Prefabs/Unites/Human/") + name);
            if (it == stages.end() || !it->second || it->second->Selected) continue;
            CareerUniteStage* stage = it->second.Get();
            if (stage->Level >= 3 && human->Gold() < stage->MoneyCostToLearnUniteProfession + GOLD_KEPT) return;
            human->LearnProfession(*stage, ParentStage(*human, *stage));
            if (!stage->Selected) return;  // not enough gold yet: the order is kept
        }
    }

    // The skill screen: Field Medicine first, then whatever is offered.
    void LearnSkills() {
        DrawPath* roland = Roland();
        auto* skills = roland->Object().GetComponent<AvailableEffectsLevelOfHero>();
        UniteSquad* squad = roland->CurrentUniteSquad();
        UniteProperties* knight = nullptr;
        for (UniteProperties* unit : squad->GetAllAliveUnites())
            if (unit->IsHero) knight = unit;
        if (!skills || !knight) return;
        for (int index = 0; index < static_cast<int>(skills->BonusEffectsPrefabs.size()); ++index) {
            int choice = index == 0 ? FIELD_MEDICINE : (index == FIELD_MEDICINE ? 0 : index);
            skills->LearnSkill(choice, knight->Level, squad);
        }
    }

    bool Worn() {
        int hp = 0, most = 0;
        for (const Ref<UniteProperties>& unit : Roland()->CurrentUniteSquad()->Unites) {
            if (!unit) continue;
            if (unit->Hp <= 0) return true;
            hp += unit->Hp;
            most += unit->MaxHp;
        }
        return hp * 100 < most * WORN_PERCENT;
    }

    // To the nearer of Westholm and Eastwatch (once it is his), where the squad is healed and
    // the fallen raised for gold; nights pass there while it is still worn.
    void Rest() {
        DrawPath* roland = Roland();
        std::string home = "CastleHuman";
        MapCastle* eastwatch = _play.Object("CastleEastwatch")->GetComponent<MapCastle>();
        glm::vec3 at = roland->GetTransform().Position();
        if (eastwatch->Owner.Get() == _play.Human() &&
            glm::distance(at, eastwatch->GetTransform().Position()) <
                glm::distance(at, _play.Object(home)->GetTransform().Position()))
            home = "CastleEastwatch";
        MapCastle* castle = _play.Object(home)->GetComponent<MapCastle>();
        _play.Reach(
            "HeroHuman1", home,
            [&] {
                DrawPath* hero = Roland();
                return !hero || castle->HeroUniteSquad.Get() == hero->CurrentUniteSquad();
            },
            REST_WALK_DAYS);
        for (int night = 0; night < REST_NIGHTS && Alive(); ++night) {
            std::vector<Ref<UniteProperties>> units(Roland()->CurrentUniteSquad()->Unites);
            for (const Ref<UniteProperties>& unit : units)
                if (unit && unit->Hp <= 0) CastleActions::Resurrect(*unit);
            for (const Ref<UniteProperties>& unit : units)
                if (unit) CastleActions::Heal(*unit);
            LearnCareers();
            if (!Worn() || !_play.EndDay()) return;
        }
    }

    int Chance(const std::string& target) {
        UniteSquad* mine = Roland()->CurrentUniteSquad();
        UniteSquad* other = Defender(target);
        if (!other || !other->IsAlive(true)) return 100;
        // Estimated as the prompt shows it on arrival: out of the castle he may stand in now.
        bool inCastle = mine->InCastle;
        mine->InCastle = false;
        int wins = WinChance::CountWins(*mine, *other, 1, CHANCE_BATTLES);
        mine->InCastle = inCastle;
        return wins * 100 / CHANCE_BATTLES;
    }

    // Goes for the target until `done` holds, resting and waiting as the player would; false
    // when Sir Roland is lost or the attempts run out.
    bool Take(const std::string& target, const std::function<bool()>& done, int days) {
        for (int attempt = 0; attempt < ATTEMPTS && Alive() && !done(); ++attempt) {
            LearnCareers();
            LearnSkills();
            if (Worn()) {
                Rest();
                continue;
            }
            if (Chance(target) < GOOD_CHANCE) {
                if (!_play.EndDay()) return false;
                continue;
            }
            _play.Reach(
                "HeroHuman1", target, [&] { return done() || !Alive() || Worn(); }, days);
        }
        return Alive() && done();
    }

private:
    static constexpr int FIELD_MEDICINE = 1;  // its place in Sir Roland's skill list
    static constexpr int REST_WALK_DAYS = 8;
    static constexpr int REST_NIGHTS = 4;
    static constexpr int ATTEMPTS = 8;

    // The squad a battle at the target would be fought against.
    UniteSquad* Defender(const std::string& target) {
        SceneObject* object = _play.Object(target);
        if (!object) return nullptr;
        if (DrawPath* hero = object->GetComponent<DrawPath>()) return hero->CurrentUniteSquad();
        if (MapCastle* castle = object->GetComponent<MapCastle>()) {
            if (castle->HeroUniteSquad && castle->HeroUniteSquad->IsAlive(true)) return castle->HeroUniteSquad.Get();
            return castle->CastleGarrisonUniteSquad.Get();
        }
        return object->GetComponentInChildren<UniteSquad>();
    }

    MissionPlay& _play;
};

// Mission1 played by the careful player along its story to the win: the garrison's men taken
// along, the camps on the road, the banner, the raider, Eastwatch, the ogres and Grimhold.
inline ::testing::AssertionResult WinMission1AsACarefulPlayer(MissionPlay& play) {
    auto at = [&play](int objective) {
        return [&play, objective] { return play.Mission()->SequentialActionsIndex >= objective; };
    };
    auto beaten = [&play](const std::string& site) {
        return [&play, site] {
            SceneObject* object = play.Object(site);
            UniteSquad* squad = object ? object->GetComponentInChildren<UniteSquad>() : nullptr;
            return !squad || !squad->IsAlive(true);
        };
    };
    constexpr int BANNER = 2, EASTWATCH = 3, GRIMHOLD = 4;  // objective numbers of Mission1
    CarefulPlayer player(play);
    if (auto along = RolandTakesTheGarrisonAlong(play); !along) return along;
    const struct {
        const char* Target;
        std::function<bool()> Done;
        int Days;
    } steps[] = {
        {"BanditCamp", at(BANNER), 3},
        {"RobberCamp", beaten("RobberCamp"), 3},
        {"CatacombsByTheRiver", beaten("CatacombsByTheRiver"), 3},
        {"ChestOfTheBanner", at(EASTWATCH), 3},
        {"HeroSkarg", [&play] { return !play.Hero("HeroSkarg"); }, 2},
        {"CastleEastwatch", at(GRIMHOLD), 6},
        {"OgreCamp", beaten("OgreCamp"), 4},
        {"CastleEnemy",
         [&play] {
             MapCastle* grimhold = play.Object("CastleEnemy")->GetComponent<MapCastle>();
             return grimhold->Owner.Get() == play.Human();
         },
         6},
    };
    for (const auto& step : steps)
        if (!player.Take(step.Target, step.Done, step.Days))
            return ::testing::AssertionFailure() << step.Target << " not taken; " << Trace(play);
    if (!play.EndDay()) return ::testing::AssertionFailure() << play.Error();
    return ::testing::AssertionSuccess();
}
