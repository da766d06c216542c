#pragma once

#include "missions/BaseAction.h"

#include <optional>

class MainController;
class PlayerController;

// The objective of a skirmish: won by taking every enemy capital or beating every enemy hero;
// lost when the human player has neither a castle nor a hero left.
class SkirmishAction : public BaseAction {
public:
    static constexpr const char* TYPE_NAME = "SkirmishAction";

    // The player has neither a castle nor a hero.
    static bool IsOut(const PlayerController& player);
    // The player has won: it is still in the game, and no other player holds a capital or no
    // other player has a hero.
    static bool HasWon(const MainController& game, const PlayerController& player);
    // The first player of the game's list that has won, none while the skirmish goes on.
    static std::optional<int> Winner(const MainController& game);

    // The human player has won.
    bool IsTriggerToNextSequentialAction() override;
    // Asked at every evaluation pass: true (the skirmish is lost) once the human player is out.
    bool IsTriggerByDay() override;

    static void DescribeFields(FieldTable<SkirmishAction>& table);
};
