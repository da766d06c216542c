/*
 * Plays small scenes headless and reads the hero's hit points back from the written report, to
 * show that a healing effect works exactly once per day change, with or without a second player in
 * the game. Each case writes its scene into a fresh scratch content folder, runs it for its number
 * of days, and only after an exit code of 0 searches the report text.
 */
#include "app/HeadlessRun.h"

#include "map/MapScenes.h"
#include "units/BonusEffectScenes.h"

#include "platform/Files.h"

#include <gtest/gtest.h>

#include <string>

// A headless run ends each of the human player's turns at once: the computer player, who has
// nobody to walk, hands the turn back a frame later, so day changes follow each other closely.
TEST(DayHealingRun, EveryHeadlessDayHealsOnceUpToTheReport) {
    using namespace map_scenes;
    // The hero starts at 50 and gains 1 a day; MaxHp 100 stays well above the highest expected
    // value, 60, so the cap cannot hide a day healed twice.
    std::string hero = R"(
      <Object name="knight" id="knight" position="10 0 10"><DrawPath/><NavAgent/><Inventory/>)" +
                       bonus_effect_scenes::Effect("Heal", 1, "ForAllUnites") + R"(
        <Object name="knight-squad"><UniteSquad MaxCountUnites="6"/>
          <Object name="knight-leader"><UniteProperties IsHero="true" Name="Knight" Hp="50" MaxHp="100"/></Object>
        </Object></Object>)";
    const struct {
        const char* Players;
        int Days;
    } cases[] = {
        {R"(<Object name="human" id="human"><PlayerController IsMine="true" MapHeroes="#knight"/></Object>)", 10},
        {R"(<Object name="human" id="human"><PlayerController IsMine="true" MapHeroes="#knight"/></Object>
            <Object name="red"><PlayerController/></Object>)",
         10},
        {R"(<Object name="human" id="human"><PlayerController IsMine="true" MapHeroes="#knight"/></Object>
            <Object name="red"><PlayerController/></Object>)",
         3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.Days) + " days of " + c.Players);
        std::string body = std::string(MAIN_CONTROLLER) + SCREEN + FIELD + c.Players + hero;
        HeadlessRun run{"banneret-day-healing"};
        run.Write("content/Scenes/Healing.xml", "<Scene name=\"Healing\">" + body + "</Scene>");
        std::string report = run.PathOf("report.json");
        ASSERT_EQ(run.Run({"--headless", "--scene", "Healing", "--days", std::to_string(c.Days), "--report", report}),
                  0)
            << run.Errors();
        auto text = Files::ReadText(report);
        ASSERT_TRUE(text) << text.Error();
        // Ten days give 50 + 10 = 60 and three give 53; healing twice a day would give 70 and 56.
        std::string hp = "\"hp\": " + std::to_string(50 + c.Days);
        EXPECT_NE(text->find(hp), std::string::npos) << "looked for " << hp << " in\n" << *text;
    }
}
