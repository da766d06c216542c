// Every test runs with the engine's and the game's component types registered, as the game
// registers them at start-up.

#include "GameComponents.h"

#include <gtest/gtest.h>

namespace {
class GameComponentsEnvironment : public ::testing::Environment {
public:
    void SetUp() override { RegisterGameComponents(); }
};

::testing::Environment* const GAME_COMPONENTS [[maybe_unused]] =
    ::testing::AddGlobalTestEnvironment(new GameComponentsEnvironment);
}  // namespace
